/*
 * Relays TCP connections from a loopback port to a target host and port on a worker thread. The
 * constructor binds the listener, opens a wake pipe, and only then starts run, because run uses
 * both. The control methods set atomic flags and write a byte to the pipe, so the poll in run
 * returns at once instead of waiting out its one-second timeout. Only the worker thread touches
 * the list of open links.
 */
#include "TcpRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>
#include <vector>

TcpRelay::TcpRelay(QString targetHost, quint16 targetPort)
    : m_targetHost(std::move(targetHost))
    , m_targetPort(targetPort) {
    // The address's port is left at zero, so bind picks a free port; getsockname reads that port
    // back into m_port.
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 8) != 0)
        throw std::runtime_error("relay: cannot listen");
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    if (::pipe(m_wake) != 0)
        throw std::runtime_error("relay: no pipe");
    m_thread = std::thread([this] { run(); });
}

TcpRelay::~TcpRelay() {
    // m_stop is set before the wake byte is written, so the woken loop sees it. join comes before
    // the closes because run still polls these descriptors until it returns.
    m_stop = true;
    (void)::write(m_wake[1], "x", 1);
    m_thread.join();
    ::close(m_listener);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

// This only raises the flag; the links themselves are closed on the relay thread.
void TcpRelay::cut() {
    m_cut = true;
    (void)::write(m_wake[1], "x", 1);
}

void TcpRelay::setRefusing(bool refusing) {
    m_refusing = refusing;
    (void)::write(m_wake[1], "x", 1);
}

void TcpRelay::setStalled(bool stalled) {
    m_stalled = stalled;
    (void)::write(m_wake[1], "x", 1);
}

void TcpRelay::run() {
    std::vector<std::pair<int, int>> links; // client, server
    auto closeAll = [&] {
        for (auto [client, server] : links) {
            ::shutdown(client, SHUT_RDWR);
            ::close(client);
            ::close(server);
        }
        links.clear();
    };

    while (!m_stop) {
        // Layout: index 0 is the listener, 1 is the pipe, then a client/server pair for each link,
        // watched only when not stalled.
        std::vector<pollfd> fds{{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // Stalled: the links are not watched, so nothing is read or forwarded.
        if (!m_stalled) {
            for (auto [client, server] : links) {
                fds.push_back({client, POLLIN, 0});
                fds.push_back({server, POLLIN, 0});
            }
        }
        if (::poll(fds.data(), fds.size(), 1000) <= 0)
            continue;
        // A wake skips accepting and forwarding for this round, so the descriptor list is rebuilt
        // with the new flags. One read drains up to 16 wake bytes at once.
        if (fds[1].revents) {
            char drain[16];
            (void)::read(m_wake[0], drain, sizeof drain);
            // exchange clears the flag, so one cut closes only the links open at that moment.
            if (m_cut.exchange(false))
                closeAll();
            continue;
        }
        if (fds[0].revents & POLLIN) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            // A refused client is accepted and closed at once, so it sees the connection end
            // rather than a refusal.
            if (m_refusing) {
                ::close(client);
                continue;
            }
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in target{};
            target.sin_family = AF_INET;
            target.sin_port = htons(m_targetPort);
            ::inet_pton(AF_INET, m_targetHost.toLatin1().constData(), &target.sin_addr);
            // connect blocks the relay thread, so nothing is forwarded while it runs. On failure
            // both sockets are closed.
            if (::connect(server, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0) {
                links.emplace_back(client, server);
            } else {
                ::close(client);
                ::close(server);
            }
        }
        for (size_t i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents)
                continue;
            // Example: i = 5 gives link (5-2)/2 = 1 and (5-2)%2 = 1, so this is the server side of
            // the second link.
            const size_t link = (i - 2) / 2;
            if (link >= links.size())
                break;
            auto [client, server] = links[link];
            const bool fromClient = (i - 2) % 2 == 0;
            char buffer[65536];
            const ssize_t n = ::read(fromClient ? client : server, buffer, sizeof buffer);
            // End of stream, a read error, or a short write closes both ends of the link.
            if (n <= 0 || ::write(fromClient ? server : client, buffer, n) != n) {
                ::close(client);
                ::close(server);
                links.erase(links.begin() + static_cast<long>(link));
                // The erase shifts later links, so the remaining indexes in fds no longer match.
                break; // the descriptor list is stale now
            }
        }
    }
    // On stop, every remaining link is closed before the thread ends.
    closeAll();
}
