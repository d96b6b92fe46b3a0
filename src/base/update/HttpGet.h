#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

class QIODevice;

// One HTTP (or https) GET, waited on with a local event loop: the windows keep painting
// meanwhile, and the wait ends at its bounds whatever the network does.
namespace update {

struct HttpAnswer {
    int status = 0;                 // the server's status code; 0 when no answer came
    QString statusText;             // "Not Found"
    QByteArray body;                // of a 200 answer, unless it went to a sink
    std::optional<QString> failure; // no answer: refused, unknown host, time-out, too large, ...
    bool tooLarge = false;          // given up at the size bound (failure says so)
};

struct HttpBounds {
    // Given up when nothing arrives for this long (connecting included) ...
    std::chrono::milliseconds silence;
    // ... or when the whole answer has not arrived after this long.
    std::chrono::milliseconds total;
};

struct HttpRequest {
    HttpBounds bounds;
    // Given up as soon as the answer announces or brings more bytes than this.
    qint64 maxBytes;
    // Where the body of a 200 answer is written as it arrives; in HttpAnswer::body when none.
    QIODevice* sink = nullptr;
    // For https: the certificate authorities to trust instead of the system's (when any).
    QList<QSslCertificate> certificateAuthorities{};
};

[[nodiscard]] HttpAnswer httpGet(const QUrl& url, const HttpRequest& request);

} // namespace update
