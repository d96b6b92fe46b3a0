#include "db/PosTime.h"

namespace db {

namespace {

// The number of the digits at [at, at + count), or -1 when one of them is not a digit.
int digits(QStringView text, qsizetype at, qsizetype count) {
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

std::optional<QDateTime> parsePosTime(QStringView text) {
    if (text.size() != 19 || text[4] != u'-' || text[7] != u'-' || text[10] != u' ' ||
        text[13] != u':' || text[16] != u':')
        return std::nullopt;
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    const int hour = digits(text, 11, 2);
    const int minute = digits(text, 14, 2);
    const int second = digits(text, 17, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid() || !QTime::isValid(hour, minute, second))
        return std::nullopt;
    // Wall-clock times, counted as the server counts them: without a zone or a clock change.
    return QDateTime(date, QTime(hour, minute, second), Qt::UTC);
}

std::optional<qint64> wholeMinutesBetween(QStringView from, QStringView to) {
    const std::optional<QDateTime> start = parsePosTime(from);
    const std::optional<QDateTime> end = parsePosTime(to);
    if (!start || !end)
        return std::nullopt;
    return start->secsTo(*end) / 60;
}

} // namespace db
