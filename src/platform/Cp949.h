#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Text leaves the program as bytes of Microsoft code page 949 (the Korean ANSI code page): in
// the POS database, in the INI files and on the ticket printer. Inside, text is QString.
namespace platform::cp949 {

QByteArray encode(QStringView text);
QString decode(QByteArrayView bytes);

} // namespace platform::cp949
