#include "app/BusinessDate.h"
#include "app/ServerConnection.h"
#include "app/U_IniInfo.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "platform/MessageSink.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

// Until the order board exists, the program shows what the foundation can tell: the server
// from Config.Ini, whether the POS database answers, and the business date.
int main(int argc, char* argv[]) {
    // A second copy ends at once, before anything is set up or shown, and leaves the running
    // one alone.
    const platform::SingleInstance instance(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName(),
                                            QDir::tempPath());
    if (!instance.isFirst())
        return 0;
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Plenvo"));

    TIniInfo mainConfig(QCoreApplication::applicationDirPath());
    mainConfig.useConfigIni();
    const QString server =
        mainConfig.ReadString(QStringLiteral("SERVER"), QStringLiteral("SERVERNAME"), QString());

    platform::QtMessageSink messages;
    db::Connection connection;
    QString status;
    try {
        connection.connect(app::posConnectionSettings(server));
        const app::OpenDateResult date = app::OpenDate(connection, messages);
        status = date.opened ? u"영업일 " + *date.dateLabel : QStringLiteral("개점 확인 요망");
    } catch (const db::DbError& error) {
        status = QStringLiteral("서버에 접속할 수 없습니다.\n") + error.message();
    }

    QLabel window(u"서버 " + server + u"\n" + status);
    window.setMargin(24);
    window.show();
    return QApplication::exec();
}
