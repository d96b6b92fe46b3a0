#pragma once

#include "app/U_OrderMain.h"
#include "db/Transaction.h"
#include "platform/IniProfile.h"

#include "RecordingMessageSink.h"
#include "RecordingSoundPlayer.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// The start-up of the board in a folder of its own, against the test server; the settings
// dialog is answered by the test.
class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override { testdb::connectEmpty(pos); }

    void writeConfig(const QString& server, const char* orderType = "0") {
        QFile file(folder.filePath(QStringLiteral("Config.Ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[SERVER]\r\nSERVERNAME=" + server.toLatin1() + "\r\nORDERTYPE=" + orderType +
                   "\r\n");
        if (keysOn)
            file.write("[KEYS]\r\nENABLED=1\r\n");
    }

    QByteArray config() const {
        QFile file(platform::IniProfile::resolve(folder.path(), QStringLiteral("Config.Ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void installSkinLibrary() {
        ASSERT_TRUE(QFile::copy(QStringLiteral(PLENVO_SKIN_LIBRARY),
                                folder.filePath(QStringLiteral("ImageLoad.dll"))));
    }

    void openStore(const char* salYmd) {
        db::executeWrite(pos, QStringLiteral("insert into oc_register (sal_ymd, pos_no, oc_gb) "
                                             "values ('%1', '01', '1')")
                                  .arg(QLatin1StringView(salYmd)));
    }

    TfmOrderMain& board() {
        if (!m_board)
            m_board = std::make_unique<TfmOrderMain>(
                app::MainWindowSeams{.programFolder = folder.path(),
                                     .messages = boxes ? boxes : &messages,
                                     .runModal =
                                         [this](QDialog& dialog) {
                                             ++dialogsShown;
                                             // A copy: an answer may
                                             // set the answer for
                                             // the dialogs that it
                                             // opens itself.
                                             const auto answer = answerDialog;
                                             if (answer)
                                                 answer(dialog);
                                         },
                                     .stationName = stationName,
                                     .soundPlayer = &sound,
                                     .clock = localClock});
        return *m_board;
    }

    // A new board in an emptied folder, against emptied tables, for one case of a table.
    void resetBoard() {
        m_board.reset();
        messages.boxes.clear();
        dialogsShown = 0;
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        testdb::emptyAllTables(pos);
    }

    // The program ends and starts again in the same folder (its files kept), against the same
    // tables; the board is then started as startBoard does.
    void restartBoard() {
        m_board.reset();
        messages.boxes.clear();
        ASSERT_TRUE(board().FormCreate());
        board().show();
        settleGateway();
    }

    // The board started against a store opened on businessDay: panels built, date read,
    // TimerData running; no message box.
    void startBoard(const char* orderType = "0") {
        writeConfig(testdb::serverName(), orderType);
        installSkinLibrary();
        openStore(businessDay);
        ASSERT_TRUE(board().FormCreate());
        board().show();
        settleGateway();
        ASSERT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
    }

    // Processes events until done() holds; false when boundMs passed first (a guard against a
    // hang, not a measurement).
    static bool runUntil(const std::function<bool()>& done, int boundMs = 10000) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > boundMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    // Waits for the refresh or action that is out, so that the panels show its answer.
    void settle() {
        ASSERT_TRUE(runUntil([this] { return !board().gateway().busy(); }))
            << "the refresh got no answer";
    }

    // Waits until every job handed to the database has its answer (start-up, an action, an
    // options read).
    void settleGateway() {
        ASSERT_TRUE(runUntil([this] { return !board().gateway().busy(); }))
            << "a job got no answer";
    }

    // Reads the station's options again, as the board does after the options window.
    void loadOptions() {
        board().controller().loadOptions();
        settleGateway();
    }

    void refresh() {
        board().OrderWaitDataShow();
        settle();
    }

    // Keys pressed where a real key goes: the widget that has the keyboard focus, or the window
    // in front when none of its widgets has. Each key's work is waited for.
    void press(const QList<Qt::Key>& keys) {
        for (Qt::Key key : keys) {
            ASSERT_TRUE(runUntil([] { return QApplication::activeWindow() != nullptr; }))
                << "no window is in front";
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : QApplication::activeWindow(), key);
            settleGateway();
        }
    }

    static constexpr const char* businessDay = "20261212";

    template <typename Control> Control* control(const char* name) {
        return board().findChild<Control*>(QString::fromLatin1(name));
    }

    QString stationName = QStringLiteral("KITCHEN1"); // set before the board is made
    bool keysOn = false;                    // Config.Ini [KEYS] ENABLED=1, set before startBoard
    platform::MessageSink* boxes = nullptr; // real boxes instead of `messages`, when set
    std::function<QDateTime()> localClock;  // this PC's clock; the real one when empty
    QTemporaryDir folder;
    RecordingMessageSink messages;
    RecordingSoundPlayer sound;
    db::Connection pos;
    int dialogsShown = 0;
    std::function<void(QDialog&)> answerDialog;

private:
    std::unique_ptr<TfmOrderMain> m_board;
};
