#include "app/U_Loading.h"
#include "app/U_OrderMain.h"
#include "db/Worker.h"
#include "platform/Cp949.h"
#include "platform/Fonts.h"
#include "platform/MessageSink.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationRequest.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThread>

#include <memory>

int main(int argc, char* argv[]) {
    // A second copy ends at once, before anything is set up or shown, and leaves the running
    // one alone.
    auto instance = std::make_unique<const platform::SingleInstance>(
        QFileInfo(QString::fromLocal8Bit(argv[0])).fileName(), QDir::tempPath());
    if (!instance->isFirst())
        return 0;

    QApplication app(argc, argv);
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
    return code;
}
