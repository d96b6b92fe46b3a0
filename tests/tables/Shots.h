#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QWidget>

// PLENVO_TABLES_SHOTS=folder keeps a picture of a window for a look: the whole screen when the
// test runs on an X display (-platform xcb), the window alone otherwise.
inline void shoot(QWidget& window, const QString& name) {
    const QString shots = qEnvironmentVariable("PLENVO_TABLES_SHOTS");
    if (shots.isEmpty())
        return;
    window.show();
    window.raise();
    (void)QTest::qWaitForWindowExposed(&window);
    QTest::qWait(200); // a picture only: nothing is asserted on it
    const QString file = shots + u'/' + name;
    if (QGuiApplication::platformName() == u"xcb")
        QGuiApplication::primaryScreen()->grabWindow(0).save(file);
    else
        window.grab().save(file);
}
