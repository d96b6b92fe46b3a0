/*
 * Turns termination signals into a Qt signal through a socket pair. The handler writes one byte
 * into one end, and a notifier on the other end reads it in the event loop and emits requested().
 * The destructor restores default handling before it closes the sockets.
 */
#include "platform/TerminationRequest.h"

#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// Shared by the handler and the object: the handler writes into index 0, and the notifier watches
// index 1. Each is -1 when not open.
int wakeSockets[2] = {-1, -1};

extern "C" void onTerminationSignal(int) {
    const char byte = 1;
    // Only async-signal-safe work here: one byte into the socket; the loop does the rest.
    [[maybe_unused]] const ssize_t written = ::write(wakeSockets[0], &byte, 1);
}

} // namespace

TerminationRequest::TerminationRequest(QObject* parent)
    : QObject(parent) {
    // If the pair cannot be made, no handler is installed and requested() is never emitted.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, wakeSockets) != 0)
        return;
    m_notifier = new QSocketNotifier(wakeSockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(wakeSockets[1], &byte, 1);
        Q_EMIT requested();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

// Defaults come back first, so a late signal no longer writes into sockets that are being closed.
TerminationRequest::~TerminationRequest() {
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signal, SIG_DFL);
    delete m_notifier;
    for (int& socket : wakeSockets) {
        if (socket >= 0)
            ::close(socket);
        socket = -1;
    }
}

void TerminationRequest::endProcess(int exitCode) {
    std::fflush(nullptr);
    ::_exit(exitCode);
}

} // namespace platform
