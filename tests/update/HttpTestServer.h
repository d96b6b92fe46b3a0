#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A small HTTP/1.1 server on 127.0.0.1 for the update tests. It serves the documents it was
// given (any other path: 404 Not Found); a silent server accepts connections and never says a
// word.
class HttpTestServer final : public QObject {
public:
    struct Document {
        int status = 200;
        QByteArray statusText = "OK";
        QByteArray body;
    };

    explicit HttpTestServer(bool silent = false)
        : m_silent(silent) {
        connect(&m_server, &QTcpServer::newConnection, this, &HttpTestServer::accept);
        m_server.listen(QHostAddress::LocalHost);
    }

    [[nodiscard]] QString address() const {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }
    void serve(const QByteArray& path, Document document) { m_documents[path] = document; }
    [[nodiscard]] const QList<QByteArray>& requests() const { return m_requests; }

private:
    void accept() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            if (m_silent)
                continue;
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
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
        socket->write("HTTP/1.1 " + QByteArray::number(document.status) + ' ' +
                      document.statusText + "\r\nContent-Length: " +
                      QByteArray::number(document.body.size()) + "\r\n\r\n" + document.body);
    }

    QTcpServer m_server;
    bool m_silent;
    QHash<QByteArray, Document> m_documents;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QList<QByteArray> m_requests;
};
