#include "app/U_Loading.h"
#include "app/U_OrderMain.h"
#include "platform/Fonts.h"
#include "platform/MessageSink.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationRequest.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>

int main(int argc, char* argv[]) {
    // A second copy ends at once, before anything is set up or shown, and leaves the running
    // one alone.
    const platform::SingleInstance instance(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName(),
                                            QDir::tempPath());
    if (!instance.isFirst())
        return 0;

    QApplication app(argc, argv);
    platform::installFontSubstitutes();
    // Before the first database call: see TerminationRequest.
    platform::TerminationRequest termination;
    bool endRequested = false;

    // The splash stays up, painted, while the main window runs its start-up steps.
    auto splash = std::make_unique<TfmLoading>();
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    platform::QtMessageSink messages;
    TfmOrderMain board(app::MainWindowSeams{.programFolder = QCoreApplication::applicationDirPath(),
                                            .messages = &messages,
                                            .runModal = app::execModal});
    // The system asks the program to end: the board closes as its close mark would.
    QObject::connect(&termination, &platform::TerminationRequest::requested, &board, [&] {
        endRequested = true;
        board.btnCloseClick();
        QCoreApplication::quit();
    });
    const bool started = board.FormCreate();
    do
        QApplication::processEvents();
    while (!splash->FormCloseQuery());
    splash.reset();
    if (!started || endRequested)
        return 0;

    messages.setParent(&board);
    board.show();
    return QApplication::exec();
}
