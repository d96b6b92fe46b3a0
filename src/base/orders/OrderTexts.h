#pragma once

#include <QStringView>

// Texts of order processing that the code and its tests share.
namespace orders::texts {

inline constexpr QStringView scanPaused = u"데이터 스캔 멈춤";
inline constexpr QStringView historyFailed = u"[ERROR] 완료내역저장오류 ";
inline constexpr QStringView completionFailed = u"[ERROR] 처리완료 ";
inline constexpr QStringView totalsFailed = u"[ERROR]주문합계 내역출력 오류\r\n";
// An action that found its order or lines already completed or deleted by another station.
inline constexpr QStringView orderAlreadyDone = u"이미 완료된 주문입니다.";
inline constexpr QStringView linesAlreadyDone = u"이미 처리된 항목입니다.";
// An action on a sale whose header the POS has deleted meanwhile: nothing was changed.
inline constexpr QStringView orderGone = u"이 주문은 POS에 더 이상 없습니다.";
inline constexpr QStringView completedTitle = u"완 료 내 역";
inline constexpr QStringView boardTitle = u"주 문 현 황";

} // namespace orders::texts
