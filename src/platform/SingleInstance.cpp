#include "platform/SingleInstance.h"

#include <QDir>
#include <QLockFile>

namespace platform {

SingleInstance::SingleInstance(const QString& executableFileName, const QString& lockFolder)
    : m_lock(std::make_unique<QLockFile>(
          QDir(lockFolder).filePath(executableFileName + QStringLiteral(".lock")))) {
    // Only a holder that no longer runs makes the lock stale; a copy that has been running
    // for hours keeps it (the default would hand it over after 30 seconds).
    m_lock->setStaleLockTime(0);
    m_first = m_lock->tryLock(0);
}

SingleInstance::~SingleInstance() = default;

} // namespace platform
