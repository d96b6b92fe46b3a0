#pragma once

#include "board/BoardController.h"
#include "board/KeyMap.h"

#include <QDialog>
#include <QList>

class QListWidget;

namespace board {

// "주문 되돌리기": this station's recent completions, newest first, with number, time and
// items. Worked by touch or by the board's keys (line up and down to choose; done, complete or
// recall to take the chosen one back; the completed-view key or Escape to close).
class RecallDialog final : public QDialog {
    Q_OBJECT
public:
    RecallDialog(QList<RecentCompletion> completions, const KeyMap& keys, QWidget* parent);
    Q_DISABLE_COPY_MOVE(RecallDialog)

    [[nodiscard]] QListWidget* list() const { return m_list; }
    // The completion chosen when the dialog was accepted; null otherwise.
    [[nodiscard]] const RecentCompletion* chosen() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The map's keys reach the dialog before the list or a button sees them: the list would
    // take a digit for a search of its own.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Does what the map's key means in the list; false for a key of no action here.
    bool actOnKey(const QKeyEvent& event);

    QList<RecentCompletion> m_completions;
    KeyMap m_keys;
    QListWidget* m_list;
};

} // namespace board
