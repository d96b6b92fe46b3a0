// A completed-order ticket with random names in code page 949: the item name is split without
// losing a byte and never inside a double-byte character, and the first part fits its line;
// whatever bytes the texts hold, the ticket's control bytes are those of its layout alone.
#include "devices/FinishTicket.h"
#include "platform/Cp949.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

namespace {

QString cp949Text(FuzzedDataProvider& input, size_t maxBytes) {
    const std::string bytes = input.ConsumeRandomLengthString(maxBytes);
    return platform::cp949::decode(
        QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// The bytes below 20h and 7Fh: printer commands and line ends.
QByteArray controlBytes(const QByteArray& bytes) {
    QByteArray controls;
    for (const char byte : bytes) {
        if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7f)
            controls += byte;
    }
    return controls;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    devices::TicketFields fields;
    fields.postpaidStore = input.ConsumeBool();
    fields.waitNumber = input.ConsumeBool();
    fields.billText = cp949Text(input, 40);
    fields.number = cp949Text(input, 16);
    fields.printTime = QDateTime::fromMSecsSinceEpoch(input.ConsumeIntegral<qint64>(), Qt::UTC);
    const std::string raw = input.ConsumeRandomLengthString(200);
    fields.itemName = cp949Text(input, 200);

    // The split on raw bytes (any byte string) and on what the encoder makes of the name.
    for (const QByteArray& name : {QByteArray(raw.data(), static_cast<qsizetype>(raw.size())),
                                   platform::cp949::encode(fields.itemName)}) {
        const auto [first, rest] = devices::splitItemName(name);
        if (first + rest != name || first.size() > 38 || (!rest.isEmpty() && first.size() < 37))
            std::abort();
    }
    const QByteArray ticket = devices::finishTicket(fields);
    if (ticket.isEmpty())
        std::abort();
    // The same layout with plain texts: a name of as many bytes takes as many lines.
    devices::TicketFields plain = fields;
    plain.billText.clear();
    plain.number.clear();
    plain.itemName = QString(platform::cp949::encode(fields.itemName).size(), u'x');
    if (controlBytes(ticket) != controlBytes(devices::finishTicket(plain)))
        std::abort();
    return 0;
}
