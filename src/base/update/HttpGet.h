#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

// One HTTP GET, waited on with a local event loop: the windows keep painting meanwhile, and the
// wait ends at its bounds whatever the network does.
namespace update {

struct HttpAnswer {
    int status = 0;                 // the server's status code; 0 when no answer came
    QString statusText;             // "Not Found"
    QByteArray body;                // of a 200 answer
    std::optional<QString> failure; // no answer: refused, unknown host, time-out, ...
};

struct HttpBounds {
    // Given up when nothing arrives for this long (connecting included) ...
    std::chrono::milliseconds silence;
    // ... or when the whole answer has not arrived after this long.
    std::chrono::milliseconds total;
};

[[nodiscard]] HttpAnswer httpGet(const QUrl& url, HttpBounds bounds);

} // namespace update
