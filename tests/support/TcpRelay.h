#pragma once

#include <QString>

#include <atomic>
#include <memory>
#include <thread>

// A TCP relay on 127.0.0.1 in front of a real server, so that a test can make the server
// "go away" in the middle of a conversation: cut() closes every relayed connection at once,
// as a pulled network cable or a crashed server would. It runs on its own thread because the
// database client blocks the test's thread while it waits for an answer.
class TcpRelay final {
public:
    TcpRelay(QString targetHost, quint16 targetPort);
    ~TcpRelay();
    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;

    [[nodiscard]] quint16 port() const { return m_port; }
    void cut();
    // A stopped server: new connections are closed as soon as they arrive (cut() closes the
    // open ones).
    void setRefusing(bool refusing);
    // A stalled network: nothing is forwarded either way, but every connection stays open (and
    // new ones are taken and held) until forwarding resumes.
    void setStalled(bool stalled);

private:
    void run();

    QString m_targetHost;
    quint16 m_targetPort;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    quint16 m_port = 0;
    std::atomic<bool> m_cut{false};
    std::atomic<bool> m_refusing{false};
    std::atomic<bool> m_stalled{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
