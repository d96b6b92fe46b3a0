#pragma once

#include <QStringView>

// Texts of the options that the code and its tests share.
namespace options::texts {

inline constexpr QStringView readFailed = u"[ERROR]키오스크 옵션 리딩실패\r\n";
inline constexpr QStringView loadFailed = u"[ERROR] 키오스크 옵션 로딩실패 ";
inline constexpr QStringView saveFailed = u"[ERROR]키오스크 옵션 저장에 실패하였습니다.\r\n";
inline constexpr QStringView saved = u"옵션이 저장되었습니다.";

} // namespace options::texts
