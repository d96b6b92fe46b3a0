#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace platform {

// One copy of the program per computer: a lock named after the executable's file name, held
// until the program ends. A lock left by a copy that crashed counts as free, also when another
// login left it where this one may not remove it (this login then locks a file of its own).
class SingleInstance final {
public:
    SingleInstance(const QString& executableFileName, const QString& lockFolder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when another running copy holds the lock.
    [[nodiscard]] bool isFirst() const { return m_first; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_first = false;
};

} // namespace platform
