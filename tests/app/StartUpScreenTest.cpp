#include "BoardFixture.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>

// The program as a kitchen PC runs it: its own folder, an X display without a window manager.
// What the tests look at is the X server's own screen memory (Xvfb keeps it in a file), so a
// window that is there but hidden behind another one, or never drawn, fails them. With
// PLENVO_SCREEN_DIR set, every capture is kept there as a PNG.
namespace {

const QString programName = QStringLiteral("plenvo-screen");
constexpr QSize screenSize{1024, 768};
// The splash is centred on the screen.
const QRect splashArea{152, 229, 720, 310};

struct Window {
    QString name;
    QRect geometry;
};

// An Xvfb display on a free number, with the tools that look at it and type into it.
class XScreen {
public:
    XScreen() {
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"),
                        QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-fbdir"),
                        m_memory.path()});
        while (!m_server.canReadLine() && m_server.waitForReadyRead(30000)) {
        }
        const QByteArray number = m_server.readLine().trimmed();
        if (!number.isEmpty())
            m_display = u':' + QString::fromLatin1(number);
    }

    ~XScreen() {
        m_server.terminate();
        m_server.waitForFinished();
    }
    Q_DISABLE_COPY_MOVE(XScreen)

    [[nodiscard]] bool up() const { return !m_display.isEmpty(); }

    [[nodiscard]] QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return environment;
    }

    QByteArray run(const QString& program, const QStringList& arguments) const {
        QProcess tool;
        tool.setProcessEnvironment(environment());
        tool.start(program, arguments);
        tool.waitForFinished(30000);
        return tool.readAllStandardOutput();
    }

    QByteArray xdotool(const QStringList& arguments) const {
        return run(QStringLiteral("xdotool"), arguments);
    }

    // The window that holds the keyboard focus.
    [[nodiscard]] Window focus() const {
        const QList<QByteArray> lines =
            xdotool({QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname"),
                     QStringLiteral("getwindowgeometry"), QStringLiteral("--shell")})
                .split('\n');
        Window window;
        if (lines.isEmpty())
            return window;
        window.name = QString::fromUtf8(lines.first());
        QHash<QByteArray, int> values;
        for (const QByteArray& line : lines.mid(1)) {
            const qsizetype equals = line.indexOf('=');
            if (equals > 0)
                values.insert(line.left(equals), line.mid(equals + 1).toInt());
        }
        window.geometry = {values.value("X"), values.value("Y"), values.value("WIDTH"),
                           values.value("HEIGHT")};
        return window;
    }

    [[nodiscard]] bool visibleWindowNamed(const QString& name) const {
        return !xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                         QStringLiteral("--name"), u'^' + name + u'$'})
                    .trimmed()
                    .isEmpty();
    }

    // What the screen shows now, from the X server's screen memory.
    QImage capture(const QString& name) const {
        const QByteArray png =
            run(QStringLiteral("convert"),
                {QStringLiteral("xwd:") + m_memory.filePath(QStringLiteral("Xvfb_screen0")),
                 QStringLiteral("png:-")});
        const QImage image = QImage::fromData(png, "PNG");
        const QString keep = qEnvironmentVariable("PLENVO_SCREEN_DIR");
        if (!keep.isEmpty() && !image.isNull())
            image.save(QDir(keep).filePath(name + QStringLiteral(".png")));
        return image;
    }

private:
    QTemporaryDir m_memory;
    QProcess m_server;
    QString m_display;
};

bool isWhite(const QColor& colour) {
    return colour.red() == 255 && colour.green() == 255 && colour.blue() == 255;
}

// The plain light face of a dialog or a box: not the splash's white, not the black of a window
// that was never drawn.
bool isDialogFace(const QColor& colour) {
    return colour.red() == colour.green() && colour.green() == colour.blue() &&
           colour.red() >= 200 && colour.red() < 255;
}

// Points of the splash's white field that no dialog or box of the start-up covers.
bool splashOnScreen(const QImage& screen) {
    const QPoint field[] = {{splashArea.left() + 40, splashArea.top() + 40},
                            {splashArea.right() - 40, splashArea.top() + 40},
                            {splashArea.left() + 40, splashArea.bottom() - 20},
                            {splashArea.right() - 40, splashArea.bottom() - 20}};
    return std::ranges::any_of(
        field, [&](const QPoint& point) { return isWhite(screen.pixelColor(point)); });
}

struct FileState {
    bool exists = false;
    QByteArray bytes;
    QDateTime modified;
    bool operator==(const FileState&) const = default;
};

class StartUpScreenTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        ASSERT_TRUE(screen.up()) << "Xvfb did not start";
        ASSERT_TRUE(QFile::copy(QStringLiteral(PLENVO_EXECUTABLE), folder.filePath(programName)));
    }

    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }

    void start() {
        program.setProcessEnvironment(screen.environment());
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(folder.filePath(programName), {});
        ASSERT_TRUE(program.waitForStarted());
    }

    // Waits, within a generous limit, until the condition holds or the program has ended.
    bool waitFor(const std::function<bool()>& condition) {
        for (int i = 0; i < 600; ++i) {
            if (condition())
                return true;
            if (program.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(50);
        }
        return false;
    }

    bool waitForFocus(const std::function<bool(const Window&)>& isIt) {
        return waitFor([&] { return isIt(screen.focus()); });
    }

    // A message box of the program: named after it, smaller than the screen.
    static bool isBox(const Window& window) {
        return window.name == programName && window.geometry.width() > 100 &&
               window.geometry.width() < screenSize.width();
    }

    static bool isServerDialog(const Window& window) {
        return window.name == QStringLiteral("서버설정");
    }

    bool waitForBoard() {
        return waitFor([&] { return screen.visibleWindowNamed(QStringLiteral("주문현황")); });
    }

    // The window in front, drawn, with the focus, and the splash out of its way.
    void expectInFront(const Window& window, const QString& captureName) {
        const QImage shot = screen.capture(captureName);
        ASSERT_EQ(shot.size(), screenSize);
        const QRect area = window.geometry;
        EXPECT_TRUE(splashArea.contains(area.center())) << "not where the splash was";
        for (const QPoint& point : {QPoint(area.left() + 4, area.bottom() - 4),
                                    QPoint(area.right() - 4, area.bottom() - 4)})
            EXPECT_TRUE(isDialogFace(shot.pixelColor(point)))
                << captureName.toStdString() << ": " << point.x() << "," << point.y() << " is "
                << shot.pixelColor(point).name().toStdString();
        EXPECT_FALSE(splashOnScreen(shot)) << captureName.toStdString();
    }

    FileState fileState(const char* name) const {
        const QString path =
            platform::IniProfile::resolve(folder.path(), QString::fromLatin1(name));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return {true, file.readAll(), QFileInfo(path).lastModified()};
    }

    XScreen screen;
    QProcess program;
};

TEST_F(StartUpScreenTest, AFreshFolderAsksForTheServerOnScreenAndThenShowsTheBoard) {
    openStore(businessDay);
    installSkinLibrary();
    start();

    ASSERT_TRUE(waitForFocus(isServerDialog)) << program.readAll().toStdString();
    expectInFront(screen.focus(), QStringLiteral("fresh-1-server-dialog"));

    // The address field has the keyboard; "접속테스트" tests, confirms and stores the server.
    screen.xdotool({QStringLiteral("type"), testdb::serverName()});
    const QRect dialog = screen.focus().geometry;
    screen.xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                    QString::number(dialog.left() + 72 + 43),
                    QString::number(dialog.top() + 112 + 21), QStringLiteral("click"),
                    QStringLiteral("1")});
    ASSERT_TRUE(waitForFocus(isBox)) << program.readAll().toStdString();
    expectInFront(screen.focus(), QStringLiteral("fresh-2-connected"));
    screen.xdotool({QStringLiteral("key"), QStringLiteral("Return")});

    ASSERT_TRUE(waitForBoard()) << program.readAll().toStdString();
    EXPECT_TRUE(
        config().contains(QByteArray("SERVERNAME=" + testdb::serverName().toLatin1() + "\r\n")))
        << config().toStdString();
    // The board fills the screen, drawn (its title bar, a panel, its bottom bar), the splash gone.
    EXPECT_FALSE(screen.visibleWindowNamed(QStringLiteral("로딩")));
    EXPECT_TRUE(waitFor([&] {
        const QImage shot = screen.capture(QStringLiteral("fresh-3-board"));
        return std::ranges::none_of(
            std::initializer_list<QPoint>{{512, 36}, {512, 400}, {512, 740}},
            [&](const QPoint& point) { return shot.pixelColor(point) == QColor(Qt::black); });
    }));

    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_F(StartUpScreenTest, AServerThatRefusesIsReportedOnScreenAndForgotten) {
    writeConfig(QStringLiteral("127.0.0.1/1"));
    start();

    ASSERT_TRUE(waitForFocus(isBox)) << program.readAll().toStdString();
    expectInFront(screen.focus(), QStringLiteral("refused-1-box"));
    // Nothing is cleared while the box is up.
    EXPECT_TRUE(config().contains("SERVERNAME=127.0.0.1/1\r\n"));

    screen.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(config().contains("SERVERNAME=\r\n")) << config().toStdString();
    EXPECT_FALSE(screen.visibleWindowNamed(QStringLiteral("주문현황")));
}

// A request from the system to end the program, while a window with a loop of its own waits
// for the cook: the program ends at once, and the step that opened the window does not go on
// (nothing is cleared, saved or refreshed after it).
TEST_F(StartUpScreenTest, ARequestToEndEndsTheProgramWhileAWindowWaits) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<bool(const Window&)> waitingWindow;
    };
    const Case cases[] = {
        {"server dialog", [] {}, isServerDialog},
        {"start-up box", [this] { writeConfig(QStringLiteral("127.0.0.1/1")); }, isBox},
        {"options window",
         [this] {
             writeConfig(testdb::serverName());
             installSkinLibrary();
             openStore(businessDay);
         },
         [](const Window& window) {
             return window.name == programName && window.geometry.size() == screenSize;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetBoard();
        ASSERT_TRUE(QFile::copy(QStringLiteral(PLENVO_EXECUTABLE), folder.filePath(programName)));
        c.arrange();
        start();
        if (std::string_view(c.name) == "options window") {
            ASSERT_TRUE(waitForBoard()) << program.readAll().toStdString();
            screen.xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                            QStringLiteral("84"), QStringLiteral("738"), QStringLiteral("click"),
                            QStringLiteral("1")});
        }
        ASSERT_TRUE(waitForFocus(c.waitingWindow)) << program.readAll().toStdString();
        screen.capture(QStringLiteral("end-request-") +
                       QString::fromLatin1(c.name).replace(u' ', u'-'));
        const FileState configBefore = fileState("Config.Ini");
        const FileState optionsBefore = fileState("Option.ini");

        QElapsedTimer elapsed;
        elapsed.start();
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(10000));
        std::printf("%s: ended %lld ms after the request\n", c.name,
                    static_cast<long long>(elapsed.elapsed()));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(fileState("Config.Ini"), configBefore);
        EXPECT_EQ(fileState("Option.ini"), optionsBefore);
    }
}

// The request to end can also come while the board is first put on the screen and its first
// steps run: the program ends normally and soon, every time. (It once went on spinning in a
// database wait after its loop was told to quit, or crashed at exit in the database client
// library's threads.) The moment varies from one round to the next.
TEST_F(StartUpScreenTest, ARequestToEndAsTheBoardAppearsEndsItNormally) {
    writeConfig(testdb::serverName());
    installSkinLibrary();
    openStore(businessDay);
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        start();
        ASSERT_TRUE(waitForBoard()) << program.readAll().toStdString();
        QThread::msleep(static_cast<unsigned long>(round % 4) * 25);
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();
    }
}

} // namespace
