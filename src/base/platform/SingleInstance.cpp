#include "platform/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace platform {

namespace {

std::unique_ptr<QLockFile> takeLock(const QString& path) {
    auto lock = std::make_unique<QLockFile>(path);
    // Only a holder that no longer runs makes the lock stale; a copy that has been running
    // for hours keeps it (the default would hand it over after 30 seconds).
    lock->setStaleLockTime(0);
    (void)lock->tryLock(0);
    return lock;
}

// Whether the lock that could not be taken belongs to a copy still running on this computer.
// A copy of another login counts as running: signalling it is refused, not unknown.
bool heldByRunningCopy(const QLockFile& lock) {
    qint64 pid = 0;
    QString host;
    if (!lock.getLockInfo(&pid, &host, nullptr) || pid <= 0)
        return true;
    if (host != QSysInfo::machineHostName())
        return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

SingleInstance::SingleInstance(const QString& executableFileName, const QString& lockFolder) {
    const QDir folder(lockFolder);
    m_lock = takeLock(folder.filePath(executableFileName + QStringLiteral(".lock")));
    m_first = m_lock->isLocked();
    if (m_first || heldByRunningCopy(*m_lock))
        return;
    // The holder is gone, but this login may not remove what it left: another login's lock
    // (root trying the board once, say) in the shared temporary folder, whose sticky bit lets
    // only the owner delete it. Refusing would end the board silently at every start until the
    // next boot, so the copies of this login exclude each other with a lock of their own.
    m_lock = takeLock(folder.filePath(executableFileName + QStringLiteral("-") +
                                      QString::number(::getuid()) + QStringLiteral(".lock")));
    m_first = m_lock->isLocked();
}

SingleInstance::~SingleInstance() = default;

} // namespace platform
