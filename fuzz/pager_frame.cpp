// The pager frame and rate from any text: a frame is the command, an optional minus sign, at
// least four digits and ETX, and nothing else.
#include "devices/PagerFrame.h"

#include <QString>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const auto command : {devices::PagerCommand::Call, devices::PagerCommand::Cancel}) {
        const auto frame = devices::pagerFrame(text, command);
        if (!frame)
            continue;
        const char head = command == devices::PagerCommand::Call ? '#' : '$';
        if (frame->size() < 6 || frame->front() != head || frame->back() != '\x03')
            std::abort();
        QByteArray digits = frame->mid(1, frame->size() - 2);
        if (digits.startsWith('-'))
            digits.remove(0, 1);
        if (digits.size() < 4)
            std::abort();
        for (const char c : std::as_const(digits)) {
            if (c < '0' || c > '9')
                std::abort();
        }
    }
    const qint32 rate = devices::pagerRate(text);
    if (rate < 110 || rate > 256000)
        std::abort();
    return 0;
}
