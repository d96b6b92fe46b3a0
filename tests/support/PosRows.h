#pragma once

#include <QString>

namespace db {
class Connection;
}

// Single POS rows for tests that build the exact business day they need. Every insert commits.
namespace posrows {

// os_order_h: the sale header.
struct Sale {
    QString salYmd;
    QString salSeq;
    QString tblNo = QStringLiteral("0001");
    QString buffSw = QStringLiteral("0");
    QString paySw = QStringLiteral("1");
    int serverFlag = 1;
    QString updDt{};
};

// os_order (or the kitchen history): one order line.
struct Line {
    QString salYmd;
    QString salSeq;
    QString seqNo;
    QString prodCd;
    QString name;
    int qty = 1;
    QString tblSalSeq = QStringLiteral("001");
    QString ordGb{};
    QString clrCd{};
    QString billNo{};
    int orderNo = 1;
    QString waitNo{};
    QString updDt{};
    QString ordTime{};
};

void addTable(db::Connection& connection, const QString& tblNo, const QString& name);
void addSale(db::Connection& connection, const Sale& sale);
void addPayment(db::Connection& connection, const QString& salYmd, const QString& salSeq,
                const QString& billNo, const QString& cancelYn = QStringLiteral("N"));
void addMaster(db::Connection& connection, const QString& salYmd, const QString& salSeq,
               const QString& updDt, const QString& clrCd = QString());
// A paid sale as a prepaid store keeps it: header, payment and sale master.
void addPaidSale(db::Connection& connection, const Sale& sale, const QString& billNo);
void addLine(db::Connection& connection, const Line& line);
void addMessage(db::Connection& connection, const QString& salYmd, const QString& salSeq,
                const QString& tblSalSeq, const QString& message);
// The line as completed by a station, with its completion time.
void addHistory(db::Connection& connection, const Line& line, const QString& station,
                const QString& kRegDt);
// A product that the station does not show.
void excludeProduct(db::Connection& connection, const QString& station, const QString& prodCd);

} // namespace posrows
