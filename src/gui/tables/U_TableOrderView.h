#pragma once

#include <QDialog>
#include <QString>

class QTableWidget;
namespace db {
class Worker;
}
namespace platform {
class MessageSink;
}

struct TableOrderViewSeams {
    db::Worker* connection = nullptr;
    QString stationName{};
    QString businessDate{};
    platform::MessageSink* messages = nullptr;
};

// What the guests at one table ordered today for this station: every open tag's lines, each
// line before its set components. Created once by the table board and shown again for each
// table; a double-click closes it.
class TfmTableOrderView final : public QDialog {
    Q_OBJECT
public:
    explicit TfmTableOrderView(TableOrderViewSeams seams, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TfmTableOrderView)

    void setTable(const QString& table) { m_table = table; }
    [[nodiscard]] const QString& table() const { return m_table; }
    void TblOrderList();
    [[nodiscard]] QTableWidget* grid() const { return DBAdvGrid1; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TableOrderViewSeams m_seams;
    QString m_table;
    QTableWidget* DBAdvGrid1;
};
