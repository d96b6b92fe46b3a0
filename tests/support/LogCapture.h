#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

// The program's log lines (qWarning and the rest) while the object lives, from every thread;
// they are kept from the usual output meanwhile.
class LogCapture final {
public:
    LogCapture() {
        QMutexLocker lock(&mutex());
        current() = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() {
        QMutexLocker lock(&mutex());
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines that contain the text.
    [[nodiscard]] QStringList linesWith(QStringView text) const {
        QMutexLocker lock(&mutex());
        QStringList found;
        for (const QString& line : m_lines)
            if (line.contains(text))
                found.append(line);
        return found;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) {
        QMutexLocker lock(&mutex());
        if (current())
            current()->m_lines.append(message);
    }
    static QMutex& mutex() {
        static QMutex instance;
        return instance;
    }
    static LogCapture*& current() {
        static LogCapture* instance = nullptr;
        return instance;
    }

    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};
