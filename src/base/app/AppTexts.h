#pragma once

#include <QStringView>

// Texts of the program's start-up and settings that the code and its tests share.
namespace app::texts {

inline constexpr QStringView serverUnreachable = u"서버에 접속할 수 없습니다.";
inline constexpr QStringView enterServer = u"서버IP를 입력하세요.";
inline constexpr QStringView connectFailed = u"접속에 실패하였습니다.";
inline constexpr QStringView connectSucceeded = u"접속에 성공하였습니다.";

} // namespace app::texts
