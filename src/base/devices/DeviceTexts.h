#pragma once

#include <QString>
#include <QStringView>

// Texts of the kitchen devices that the code and its tests share.
namespace devices::texts {

// The pager transmitter's port could not be opened at start.
inline constexpr QStringView pagerOpenFailed = u"호출 송신기 접속에 실패하였습니다..";
// A call or cancel did not reach the transmitter (bad number, no port, write failed).
inline constexpr QStringView pagerCallFailed = u"호출기 호출에 실패하였습니다..";

// A print run that ends with an error; the texts are followed by the port and the detail.
inline constexpr QStringView printerBadRate = u"[ERROR] 프린터 통신 속도가 올바르지 않습니다: ";
inline constexpr QStringView printerOpenFailed = u"[ERROR] 프린터 포트를 열 수 없습니다: ";
inline constexpr QStringView printerWriteFailed = u"[ERROR] 프린터 출력에 실패하였습니다: ";
// A run that never found its printer: no box (the tickets are dropped in silence), but the
// printer's state keeps it, followed by the port and its device.
inline constexpr QStringView printerNotFound = u"[ERROR] 프린터를 찾을 수 없습니다: ";

// A completion with more portions than its tickets may hold: followed by the number of
// portions that got no ticket.
inline constexpr QStringView ticketsOmitted =
    u"완료주문서 출력 한도를 넘었습니다. 출력하지 않은 매수: ";

// The printer's state under the board's clock: a run in progress with its tickets, or the time
// of the last run that failed (so that a cook knows the tickets did not come).
inline const QString printerPrinting = QStringLiteral("주문서 출력 중 (%1장)");
inline const QString printerFailedAt = QStringLiteral("주문서 출력 실패 %1");
// The detail of a write that the far end did not take in time.
inline constexpr QStringView writeTimedOut = u"쓰기 시간 초과";
// The detail of a write with the DTR/DSR handshake whose printer kept DSR low until the bound.
inline constexpr QStringView printerNotReady = u"프린터 준비 안 됨 (DSR)";
// The detail of a write that was cut short because the program is ending.
inline constexpr QStringView writeInterrupted = u"쓰기 중단";

} // namespace devices::texts
