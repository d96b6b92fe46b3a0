/*
 * Runs one GET on a QNetworkAccessManager on the stack and blocks in a local QEventLoop until the
 * reply's finished signal quits it. Two single-shot timers bound the wait: silence is restarted by
 * every header or data arrival, and total runs once from the start. Either timer, an oversize
 * answer or a failed sink write goes through giveUp, which records a reason and aborts the reply.
 * Each chunk passes through take, which counts it against maxBytes and keeps it only for a 200
 * answer. After the loop the answer is built in order: a give-up reason wins, then a missing
 * status means no HTTP answer came, then the status and reason phrase.
 */
#include "update/HttpGet.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

#include <memory>

namespace update {

namespace {

// Qt reads no further from the socket while this much waits unread: the body never piles up
// in memory beyond it, whatever the server sends.
constexpr qint64 readBuffer = 256 * 1024;

} // namespace

HttpAnswer httpGet(const QUrl& url, const HttpRequest& options) {
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setRawHeader("Connection", "keep-alive");
    if (!options.certificateAuthorities.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(options.certificateAuthorities);
        request.setSslConfiguration(tls);
    }
    // Declared after the manager, so the reply is deleted first when the function returns.
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    reply->setReadBufferSize(readBuffer);

    HttpAnswer answer;
    QEventLoop loop;
    QTimer silence;
    QTimer total;
    for (QTimer* timer : {&silence, &total}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer); // a bound, not a hint
    }
    std::optional<QString> givenUp;
    const auto giveUp = [&](const QString& why) {
        // Only the first reason is kept, so a later time-out or size bound never overwrites the
        // cause.
        if (!givenUp)
            givenUp = why;
        reply->abort();
    };
    const auto tooLarge = [&] {
        answer.tooLarge = true;
        giveUp(QStringLiteral("the answer is larger than %1 bytes").arg(options.maxBytes));
    };
    const auto timeOut = [&](std::chrono::milliseconds bound) {
        giveUp(QStringLiteral("Read timed out (no answer within %1 ms)").arg(bound.count()));
    };
    QObject::connect(&silence, &QTimer::timeout, &loop, [&] { timeOut(options.bounds.silence); });
    QObject::connect(&total, &QTimer::timeout, &loop, [&] { timeOut(options.bounds.total); });
    const auto alive = [&] { silence.start(options.bounds.silence); };
    const auto isOk = [&] {
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    };
    qint64 received = 0;
    // Headers arrived: a 200 announcing 100000 bytes against a maxBytes of 65536 is given up
    // before any of its body is read.
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        alive();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (isOk() && length.isValid() && length.toLongLong() > options.maxBytes)
            tooLarge();
    });
    const auto take = [&] {
        // Read before the checks so the buffer always drains; with the read buffer bound, unread
        // data would stop Qt from reading the socket.
        const QByteArray chunk = reply->readAll();
        if (givenUp || !isOk())
            return; // the text of an error page is not kept
        received += chunk.size();
        if (received > options.maxBytes)
            return tooLarge();
        if (!options.sink)
            answer.body += chunk;
        else if (options.sink->write(chunk) != chunk.size())
            giveUp(options.sink->errorString());
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        alive();
        take();
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    silence.start(options.bounds.silence);
    total.start(options.bounds.total);
    // A reply that has already finished would not quit the loop again, so exec is skipped.
    if (!reply->isFinished())
        loop.exec();
    if (!givenUp)
        take(); // what arrived with the end

    if (givenUp) {
        answer.body.clear();
        answer.failure = givenUp;
        return answer;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        answer.failure = reply->errorString();
        return answer;
    }
    answer.status = status.toInt();
    answer.statusText = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    if (answer.status != 200)
        answer.body.clear();
    else if (reply->error() != QNetworkReply::NoError)
        answer.failure = reply->errorString(); // cut short
    return answer;
}

} // namespace update
