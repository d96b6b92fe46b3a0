#pragma once

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

// The far end of a serial line: a pseudo-terminal whose device path the program opens as its
// port, while the test reads (or does not read) what arrives at the other end.
class PseudoTerminal final {
public:
    PseudoTerminal() {
        char name[256] = {};
        if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) == 0) {
            m_path = QString::fromLocal8Bit(name);
            ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        }
    }
    ~PseudoTerminal() {
        hangUp();
        if (m_slave >= 0)
            ::close(m_slave);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    [[nodiscard]] bool isOpen() const { return !m_path.isEmpty(); }
    // The device the program opens, /dev/pts/N.
    [[nodiscard]] const QString& path() const { return m_path; }

    // What has arrived: reads until `expected` bytes are in or nothing more came for a while
    // (the terminal layer hands bytes over asynchronously).
    QByteArray take(qsizetype expected = 0) {
        QByteArray bytes;
        pollfd fd{m_master, POLLIN, 0};
        while (expected == 0 || bytes.size() < expected) {
            if (::poll(&fd, 1, expected == 0 ? 200 : 2000) <= 0)
                break;
            char buffer[4096];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            bytes.append(buffer, n);
        }
        return bytes;
    }

    // The device goes away, as an unplugged adapter does.
    void hangUp() {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
};
