#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <optional>

// A small HTTP/1.1 server on 127.0.0.1 for the update tests, or an https one with the given
// certificate. It serves the documents it was given (any other path: 404 Not Found); a silent
// server accepts connections and never says a word.
class HttpTestServer final : public QObject {
public:
    struct Document {
        int status = 200;
        QByteArray statusText = "OK";
        QByteArray body;
        // Without a Content-Length the body ends when the server closes the connection.
        bool announceLength = true;
    };

    explicit HttpTestServer(bool silent = false,
                            const std::optional<QSslConfiguration>& tls = std::nullopt)
        : m_silent(silent) {
        if (tls) {
            auto server = std::make_unique<QSslServer>();
            server->setSslConfiguration(*tls);
            m_server = std::move(server);
        } else {
            m_server = std::make_unique<QTcpServer>();
        }
        connect(m_server.get(), &QTcpServer::newConnection, this, &HttpTestServer::accept);
        // A TLS connection is handed over once its handshake is done.
        connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this,
                &HttpTestServer::accept);
        m_server->listen(QHostAddress::LocalHost);
        m_scheme = tls ? QStringLiteral("https") : QStringLiteral("http");
    }

    [[nodiscard]] QString address() const {
        return QStringLiteral("%1://127.0.0.1:%2").arg(m_scheme).arg(m_server->serverPort());
    }
    void serve(const QByteArray& path, Document document) { m_documents[path] = document; }
    [[nodiscard]] const QList<QByteArray>& requests() const { return m_requests; }

private:
    void accept() {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            socket->setParent(this);
            if (m_silent)
                continue;
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            answer(socket); // a TLS socket may hold the request already
        }
    }

    void answer(QTcpSocket* socket) {
        QByteArray& pending = m_pending[socket];
        pending += socket->readAll();
        const qsizetype end = pending.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = pending.left(end);
        pending.remove(0, end + 4);
        m_requests.append(head);
        const QByteArray path = head.split(' ').value(1);
        const Document document =
            m_documents.value(path, Document{404, "Not Found", "no such document"});
        const QByteArray length =
            document.announceLength ? "Content-Length: " + QByteArray::number(document.body.size())
                                    : QByteArray("Connection: close");
        socket->write("HTTP/1.1 " + QByteArray::number(document.status) + ' ' +
                      document.statusText + "\r\n" + length + "\r\n\r\n" + document.body);
        if (!document.announceLength)
            socket->disconnectFromHost(); // after what was written has gone out
    }

    std::unique_ptr<QTcpServer> m_server;
    QString m_scheme;
    bool m_silent;
    QHash<QByteArray, Document> m_documents;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QList<QByteArray> m_requests;
};
