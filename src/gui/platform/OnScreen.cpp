/*
 * Runs events until a shown window is exposed or a second passes, then paints it at once.
 */
#include "platform/OnScreen.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWidget>
#include <QWindow>

namespace platform {

void presentOnScreen(QWidget& window) {
    const QDeadlineTimer deadline(1000);
    // Each pass runs events for at most 20 milliseconds.
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    window.repaint();
    QCoreApplication::processEvents();
}

} // namespace platform
