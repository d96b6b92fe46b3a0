#pragma once

#include <QStringView>

// Texts of the self-update that the code and its tests share: the update log's entries and the
// boxes of the start-up's update step.
namespace update::texts {

// Log entries, followed by the failure's message (the check's non-200 entry by the status code
// and text).
inline constexpr QStringView checkException = u"[ERROR] HTTPMethod Exception ";
inline constexpr QStringView checkStatus = u"[ERROR] 업데이트 체크 ";
inline constexpr QStringView downloadException = u"[ERROR] HTTP Exception 업데이트 진행 불가! ";
// A file from the update server that was not taken, followed by the reason.
inline constexpr QStringView refused = u"[ERROR] Update refused: ";

// Boxes.
inline constexpr QStringView downloadFailed =
    u"[ERROR] HTTP Exception 업데이트 진행 불가!\r\n관리자에게 문의하세요.";
inline constexpr QStringView updaterMissing =
    u"업데이트를 진행 할 수 없습니다.\r\nOstra_Update.exe 파일없음.";

} // namespace update::texts
