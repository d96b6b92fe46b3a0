#pragma once

#include <QString>
#include <QStringView>

// The table board's message texts, shared by the windows and the tests.
namespace tables::texts {

inline constexpr QStringView notTableStore = u"Table Tag 사용매장이 아닙니다.";
// The board has no business date yet (the store is not open, or the date could not be read).
inline constexpr QStringView tableBoardWaitsForDate =
    u"영업일자를 아직 읽지 못했습니다.\n개점 확인 후에 테이블 현황을 열 수 있습니다.";
inline constexpr QStringView tableReadFailed = u"[ERROR] TableRead\r\n";
inline constexpr QStringView tableInfoFailed = u"[ERROR] TableInfo\r\n";
inline constexpr QStringView vacateFailed = u"[ERROR] DoubleClick \r\n";
inline constexpr QStringView askVacate = u"[빈좌석] 처리 하시겠습니까?";
inline constexpr QStringView waitFailed = u"[ERROR] WaitLabelDblClick\r\n";
inline constexpr QStringView orderListFailed = u"[ERROR] TblOrderList \r\n";
inline constexpr QStringView bandsFailed = u"[ERROR] LoadTimeBands\r\n";
inline constexpr QStringView gridFailed = u"[ERROR] TableRead\r\n";
// The table setup, the renaming dialog and the elapsed-time colour settings.
inline constexpr QStringView checkTableCount = u"테이블 수량을 확인해 주세요.";
inline constexpr QStringView tablesSaved = u"저장되었습니다.";
inline constexpr QStringView tableSettingAddFailed = u"[ERROR] TableSettingAdd\r\n";
inline constexpr QStringView tablesRenamed = u"처리되었습니다.";
inline constexpr QStringView tableDeleted = u"삭제 처리되었습니다.";
inline constexpr QStringView tableNameListFailed = u"[ERROR] TblNameList \r\n";
inline constexpr QStringView bandsApplied = u"적용되었습니다.";
inline constexpr QStringView bandsSaveFailed = u"[ERROR] btnTimeOkClick\r\n";
// "대기자 [ 12 ]" CR LF "삭제 처리 하시겠습니까?"
inline QString askSeatWaiting(const QString& number) {
    return QStringLiteral("대기자 [ ") + number + QStringLiteral(" ]\r\n삭제 처리 하시겠습니까?");
}

// The guest of a waiting number was seated at a table (or left) after the call.
inline QString alreadySeated(const QString& number) {
    return QStringLiteral("대기자 [ ") + number +
           QStringLiteral(" ]\r\n이미 자리에 앉은 손님입니다.");
}
// Deleting a table whose guests still have open tags.
inline QString askDeleteOccupied(const QString& name, qint64 openTags) {
    return QStringLiteral("[ ") + name + QStringLiteral(" ] 테이블에 사용중인 태그가 ") +
           QString::number(openTags) + QStringLiteral("건 있습니다.\r\n삭제 하시겠습니까?");
}

} // namespace tables::texts
