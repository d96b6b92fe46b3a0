#include "app/DisplayScale.h"
#include "app/U_Loading.h"
#include "app/U_OrderMain.h"
#include "db/ClientShutdown.h"
#include "db/Worker.h"
#include "platform/Cp949.h"
#include "platform/Fonts.h"
#include "platform/MessageBoxes.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationRequest.h"
#include "platform/U_IniInfo.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>
#include <QThread>

#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The board is drawn for 1024 x 768. On a larger screen the whole program grows with Qt's own
// scaling, text and dialogs included; its factor has to be set before the application object
// exists, and the screen is known only after. So the program then starts itself once more with
// the factor set. 1 when it runs as it is: at the design size, or already scaled (a factor set
// in the environment, by us or by the user, is left as it is).
double factorForScreen() {
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        return 1.0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    TIniInfo ini(QCoreApplication::applicationDirPath());
    return app::displayScaleFactor(app::readDisplayScale(ini), screen ? screen->size() : QSize());
}

// Returns only when the program could not be started again.
void startAgainScaled(double factor, char* argv[]) {
    qputenv("QT_SCALE_FACTOR", QByteArray::number(factor, 'g', 8));
    // The new start gets none of this one's connections (the window system's among them).
    for (const QString& entry : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files)) {
        if (const int fd = entry.toInt(); fd > 2)
            fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    // The program's own path keeps its name for ps and pkill ("/proc/self/exe" would rename
    // the process "exe"); the link is the way back should the file have gone meanwhile.
    execv(QFile::encodeName(QCoreApplication::applicationFilePath()).constData(), argv);
    execv("/proc/self/exe", argv);
    qunsetenv("QT_SCALE_FACTOR");
}

// Black around a board that does not fill the screen, so that nothing of a desktop shows
// beside it; always below the board and its boxes, and never takes a click's focus.
std::unique_ptr<QWidget> blackBesideBoard() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || (screen->size().width() <= app::boardDesignSize.width() &&
                    screen->size().height() <= app::boardDesignSize.height()))
        return nullptr;
    auto backdrop =
        std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint |
                                               Qt::WindowDoesNotAcceptFocus);
    backdrop->setObjectName(QStringLiteral("Backdrop"));
    backdrop->setStyleSheet(QStringLiteral("background: black;"));
    backdrop->setGeometry(screen->geometry());
    backdrop->show();
    return backdrop;
}

} // namespace

int main(int argc, char* argv[]) {
    // A second copy ends at once, before anything is set up or shown, and leaves the running
    // one alone.
    const auto firstCopy = [name = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()] {
        auto lock = std::make_unique<const platform::SingleInstance>(name, QDir::tempPath());
        return lock->isFirst() ? std::move(lock) : nullptr;
    };
    auto instance = firstCopy();
    if (!instance)
        return 0;

    QApplication app(argc, argv);
    if (const double factor = factorForScreen(); factor != 1.0) {
        // The lock names this process, which the new start still is: it takes the lock anew.
        instance.reset();
        startAgainScaled(factor, argv);
        // Not started again: the board runs at its design size.
        if (!(instance = firstCopy()))
            return 0;
    }

    // Without the code page every text to and from the POS would be lost on the way.
    if (!platform::cp949::isAvailable()) {
        platform::QtMessageSink().error(platform::cp949::unavailableMessage.toString());
        return 1;
    }
    platform::installFontSubstitutes();
    // Before the first database call: see TerminationRequest.
    platform::TerminationRequest termination;

    // The splash stays up, painted, while the main window runs its start-up steps; every
    // dialog or box that a step opens sends it aside while it is up.
    const std::unique_ptr<QWidget> backdrop = blackBesideBoard();
    auto splash = std::make_unique<TfmLoading>();
    const QPointer<TfmLoading> splashWindow(splash.get());
    splash->present();

    platform::QtMessageSink boxes;
    SplashAwareMessages messages(boxes, splashWindow);
    TfmOrderMain board(app::MainWindowSeams{.programFolder = QCoreApplication::applicationDirPath(),
                                            .messages = &messages,
                                            .runModal = [splashWindow](QDialog& dialog) {
                                                const SplashAside aside(splashWindow);
                                                platform::execInFront(dialog);
                                            }});

    // The system asks the program to end: the board closes as its close mark would (the
    // database disconnected, an open transaction rolled back). In the board's own loop the
    // program then ends as after the close mark. Anywhere else (a start-up step, a dialog or a
    // box with a loop of its own) the code waiting for that loop would go on with its next
    // step, so the program ends right here instead; it runs on the event loop, between two
    // steps, so no file is left half written.
    bool running = false;
    QObject::connect(&termination, &platform::TerminationRequest::requested, &board, [&] {
        board.btnCloseClick();
        if (running && QThread::currentThread()->loopLevel() == 1) {
            QCoreApplication::quit();
            return;
        }
        instance.reset();
        platform::TerminationRequest::endProcess(0);
    });

    const bool started = board.FormCreate();
    do
        QApplication::processEvents();
    while (!splash->FormCloseQuery());
    splash.reset();
    if (!started)
        return 0;

    boxes.setParent(&board);
    board.show();
    running = true;
    const int code = QApplication::exec();
    // A database connection given up in a stalled network may still hang in the client
    // library; the program does not wait for it.
    if (db::Worker::strandedThreads() > 0) {
        instance.reset();
        platform::TerminationRequest::endProcess(code);
    }
    db::shutDownClientLibrary(3000);
    return code;
}
