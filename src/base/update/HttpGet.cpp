#include "update/HttpGet.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

namespace update {

HttpAnswer httpGet(const QUrl& url, HttpBounds bounds) {
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setRawHeader("Connection", "keep-alive");
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));

    QEventLoop loop;
    QTimer silence;
    QTimer total;
    for (QTimer* timer : {&silence, &total}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer); // a bound, not a hint
    }
    std::optional<QString> timedOut;
    const auto giveUp = [&](std::chrono::milliseconds bound) {
        timedOut = QStringLiteral("Read timed out (no answer within %1 ms)").arg(bound.count());
        reply->abort();
    };
    QObject::connect(&silence, &QTimer::timeout, &loop, [&] { giveUp(bounds.silence); });
    QObject::connect(&total, &QTimer::timeout, &loop, [&] { giveUp(bounds.total); });
    const auto alive = [&] { silence.start(bounds.silence); };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, alive);
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, alive);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    silence.start(bounds.silence);
    total.start(bounds.total);
    if (!reply->isFinished())
        loop.exec();

    HttpAnswer answer;
    if (timedOut) {
        answer.failure = timedOut;
        return answer;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        answer.failure = reply->errorString();
        return answer;
    }
    answer.status = status.toInt();
    answer.statusText = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    if (answer.status == 200)
        answer.body = reply->readAll();
    return answer;
}

} // namespace update
