#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Text leaves the program as bytes of Microsoft code page 949 (the Korean ANSI code page): in
// the POS database, in the INI files and on the ticket printer. Inside, text is QString.
namespace platform::cp949 {

// A character the code page lacks becomes one '?'.
QByteArray encode(QStringView text);
// A byte that begins no character of the code page becomes one replacement character (U+FFFD),
// and the byte after it is read on its own.
QString decode(QByteArrayView bytes);

// Whether this build converts code page 949, its Microsoft extension included. Without it every
// text would leave the program empty (SQL included), so the program checks it at start and
// ends with unavailableMessage.
[[nodiscard]] bool isAvailable();

inline constexpr QStringView unavailableMessage =
    u"한글 코드 페이지 949(windows-949) 변환을 사용할 수 없어 프로그램을 종료합니다.\r\n"
    u"ICU를 지원하는 Qt 6 라이브러리를 설치하세요.";

} // namespace platform::cp949
