#pragma once

#include <QStringView>

// Texts of order processing that the code and its tests share.
namespace orders::texts {

inline constexpr QStringView scanPaused = u"데이터 스캔 멈춤";
inline constexpr QStringView historyFailed = u"[ERROR] 완료내역저장오류 ";
inline constexpr QStringView completionFailed = u"[ERROR] 처리완료 ";
inline constexpr QStringView totalsFailed = u"[ERROR]주문합계 내역출력 오류\r\n";
inline constexpr QStringView completedTitle = u"완 료 내 역";
inline constexpr QStringView boardTitle = u"주 문 현 황";

} // namespace orders::texts
