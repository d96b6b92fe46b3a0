/*
 * Checks the dialog that edits the four elapsed-time bands. It covers what the dialog shows from
 * Option.ini, what OK and Close write, and how a failed save is reported. Each test has a fresh
 * temporary folder and a dialog from open() with no gateway. programTimeBands() is shared by the
 * whole program, so tests that depend on it reset it first. Colour panels are answered by setting
 * modal before the panel is clicked.
 */
#include "platform/U_IniInfo.h"
#include "tables/TableTexts.h"
#include "tables/TimeBandsConfig.h"
#include "tables/U_TableTimeSet.h"

#include "RecordingMessageSink.h"
#include "Shots.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>

// The elapsed-time colour settings over Option.ini [BRON_TIX]; the colour chooser is answered
// through the modal seam.
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace tables;

class TableTimeSetTest : public ::testing::Test {
protected:
    void writeOptionIni(const QByteArray& text) {
        QFile file(folder.filePath(u"Option.ini"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QByteArray optionIni() const {
        QFile file(folder.filePath(u"Option.ini"_s));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    std::unique_ptr<TfmTableTimeSet> open() {
        return std::make_unique<TfmTableTimeSet>(
            TableDialogSeams{nullptr, &messages, &ini, [this](QDialog& d) { modal(d); }});
    }
    // The chooser confirms this colour.
    void choose(const QColor& colour) {
        // The hook receives the colour dialog a panel click opens. Setting the colour and
        // accepting stands in for a choice made on screen.
        modal = [colour](QDialog& dialog) {
            auto& chooser = dynamic_cast<QColorDialog&>(dialog);
            chooser.setCurrentColor(colour);
            chooser.accept();
        };
    }

    QTemporaryDir folder;
    TIniInfo ini{folder.path()};
    RecordingMessageSink messages;
    std::function<void(QDialog&)> modal = [](QDialog&) {};
};

TEST_F(TableTimeSetTest, WithoutTheSectionItShowsTheDesignValuesAndSavesTwelveKeys) {
    programTimeBands() = {};
    auto dialog = open();
    EXPECT_TRUE(messages.boxes.isEmpty());
    EXPECT_EQ(dialog->shownBands(), TimeBands{});

    choose(QColor(0, 128, 255)); // 0x00BBGGRR: 0xFF8000
    dialog->pnlTime01Click(1);   // band 2 background
    modal = [](QDialog& chooser) { chooser.reject(); };
    dialog->pnlTime01Click(4); // band 1 text: cancelled, stays black
    dialog->edTime[0]->setValue(10);
    dialog->edTime[1]->setValue(30);
    shoot(*dialog, u"time-bands.png"_s);
    dialog->btnTimeOkClick();
    EXPECT_EQ(messages.texts(), QStringList{texts::bandsApplied.toString()});
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    const TimeBands expected{TimeBand{65535, 0, 10}, TimeBand{0xFF8000, 0, 30}, TimeBand{},
                             TimeBand{}};
    // OK updates the program's bands as well as the file.
    EXPECT_EQ(programTimeBands(), expected);
    EXPECT_EQ(LoadTimeBands(ini).bands, expected);
    // Three keys per band for four bands gives twelve, written even for bands left at design
    // values. 16744448 is 0xFF8000 in decimal.
    EXPECT_EQ(optionIni().count('='), 12);
    EXPECT_TRUE(optionIni().contains("Color02=16744448"));
    EXPECT_EQ(dialog->edTime[0]->maximum(), 9999);
}

TEST_F(TableTimeSetTest, ABadNumberReportsItAndLeavesTheLaterBandsAtTheDesignValues) {
    writeOptionIni("[BRON_TIX]\r\nColor01=255\r\nColor11=16777215\r\nTime01=10\r\n"
                   "Color02=7\r\nColor12=7\r\nTime02=ten\r\nColor03=9\r\nTime03=50\r\n");
    programTimeBands() = {};
    auto dialog = open();
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes[0].icon, platform::MessageIcon::Error);
    EXPECT_TRUE(messages.boxes[0].text.startsWith(texts::bandsFailed));
    // Bands from the bad one on show design values, not the numbers that follow in the file.
    const TimeBands shown{TimeBand{255, 16777215, 10}, TimeBand{}, TimeBand{}, TimeBand{}};
    EXPECT_EQ(dialog->shownBands(), shown);
    EXPECT_EQ(programTimeBands()[0], shown[0]);

    // Saving writes what is shown, over every key.
    dialog->btnTimeOkClick();
    EXPECT_EQ(LoadTimeBands(ini).bands, shown);
    EXPECT_FALSE(optionIni().contains("ten"));
}

TEST_F(TableTimeSetTest, ClosingAfterChoosingAColourStoresNothing) {
    writeOptionIni("[BRON_TIX]\r\nColor01=255\r\nColor11=0\r\nTime01=5\r\nColor02=65535\r\n"
                   "Color12=0\r\nTime02=0\r\nColor03=65535\r\nColor13=0\r\nTime03=0\r\n"
                   "Color04=65535\r\nColor14=0\r\nTime04=0\r\n");
    const QByteArray stored = optionIni();
    const TimeBands before = programTimeBands();
    auto dialog = open();
    choose(Qt::green);
    dialog->pnlTime01Click(0);
    // The panel shows the chosen colour at once, before anything is stored.
    EXPECT_EQ(dialog->panelColour(0), 0x00FF00u);
    dialog->btnCloseClick();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // Close leaves the file byte for byte as it was and the program's bands untouched. A dialog
    // opened afterwards shows the stored 255 again.
    EXPECT_EQ(optionIni(), stored);
    EXPECT_EQ(programTimeBands()[1], before[1]);
    EXPECT_EQ(open()->panelColour(0), 255u);
}

TEST_F(TableTimeSetTest, AFailedSaveIsReportedAndTheDialogStaysOpen) {
    // A directory with the file's name makes the write fail.
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"Option.ini"_s)); // not a file that can be written
    auto dialog = open();
    // Any box raised while opening is cleared, so only the save's report is counted.
    messages.boxes.clear();
    dialog->btnTimeOkClick();
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.boxes[0].text.startsWith(texts::bandsSaveFailed));
    // Not accepted, so the dialog stays open with the shown values kept for another try.
    EXPECT_NE(dialog->result(), QDialog::Accepted);
}

} // namespace
