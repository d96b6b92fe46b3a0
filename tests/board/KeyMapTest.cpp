#include "board/KeyMap.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QMap>

// The key map: off until the installer switches it on, every action has a key, the defaults are
// single keys on a bump bar's ten digits and ordinary keys, and a text that is not one key is
// reported and keeps its default.
namespace {

using namespace Qt::Literals::StringLiterals;
using board::KeyAction;

board::KeyMapRead readFrom(QMap<QString, QString> stored, bool switchedOn = true) {
    if (switchedOn)
        stored.insert(u"ENABLED"_s, u"1"_s);
    return board::readKeyMap([&](const QString& name, const QString& defaultText) {
        return stored.value(name, defaultText);
    });
}

// A digit typed for the pager acts on no order unless the store switched the keys on; the
// [KEYS] section that earlier versions wrote with every default holds no ENABLED.
TEST(KeyMap, OffUnlessTheStoreSwitchesItOn) {
    QMap<QString, QString> writtenDefaults;
    for (const board::KeyBinding& binding : board::keyBindings())
        writtenDefaults.insert(binding.name.toString(), binding.defaultText.toString());
    const struct {
        const char* what;
        QMap<QString, QString> stored;
        bool on;
        QStringList bad;
    } cases[] = {
        {"nothing stored", {}, false, {}},
        {"the defaults of an earlier version, without ENABLED", writtenDefaults, false, {}},
        {"ENABLED=0", {{u"ENABLED"_s, u"0"_s}}, false, {}},
        {"ENABLED=1", {{u"ENABLED"_s, u"1"_s}}, true, {}},
        {"ENABLED= 1 ", {{u"ENABLED"_s, u" 1 "_s}}, true, {}},
        {"ENABLED=yes", {{u"ENABLED"_s, u"yes"_s}}, false, {u"ENABLED=yes"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const board::KeyMapRead read = readFrom(c.stored, false);
        EXPECT_EQ(read.map.enabled, c.on);
        EXPECT_EQ(read.badKeys, c.bad);
        for (Qt::Key digit : {Qt::Key_5, Qt::Key_6, Qt::Key_0})
            EXPECT_EQ(read.map.actionFor(QKeyCombination(digit)).has_value(), c.on);
    }
}

TEST(KeyMap, TheDefaultsGiveEveryActionADistinctKey) {
    const board::KeyMapRead read = readFrom({});
    EXPECT_TRUE(read.badKeys.isEmpty()) << read.badKeys.join(u' ').toStdString();
    for (const board::KeyBinding& binding : board::keyBindings()) {
        const auto key = board::parseKey(binding.defaultText);
        ASSERT_TRUE(key) << binding.name.toString().toStdString();
        EXPECT_EQ(read.map.actionFor(*key), binding.action)
            << binding.name.toString().toStdString();
    }
    // The bump bar's ten keys carry the frequent actions.
    const struct {
        Qt::Key key;
        KeyAction action;
    } bumpBar[] = {
        {Qt::Key_1, KeyAction::PreviousOrder}, {Qt::Key_2, KeyAction::NextOrder},
        {Qt::Key_3, KeyAction::LineUp},        {Qt::Key_4, KeyAction::LineDown},
        {Qt::Key_5, KeyAction::Done},          {Qt::Key_6, KeyAction::Complete},
        {Qt::Key_7, KeyAction::PreviousPage},  {Qt::Key_8, KeyAction::NextPage},
        {Qt::Key_0, KeyAction::Recall},
    };
    for (const auto& c : bumpBar) {
        EXPECT_EQ(read.map.actionFor(QKeyCombination(c.key)), c.action);
        // A keypad sends the same digits with the keypad mark.
        EXPECT_EQ(read.map.actionFor(QKeyCombination(Qt::KeypadModifier, c.key)), c.action);
    }
    EXPECT_EQ(read.map.actionFor(QKeyCombination(Qt::Key_9)), std::nullopt);
    EXPECT_EQ(read.map.actionFor(QKeyCombination(Qt::ControlModifier, Qt::Key_1)), std::nullopt);
}

TEST(KeyMap, KeyTexts) {
    const struct {
        QString text;
        std::optional<QKeyCombination> key;
    } cases[] = {
        {u"1"_s, QKeyCombination(Qt::Key_1)},
        {u"Space"_s, QKeyCombination(Qt::Key_Space)},
        {u" F5 "_s, QKeyCombination(Qt::Key_F5)},
        {u"Ctrl+B"_s, QKeyCombination(Qt::ControlModifier, Qt::Key_B)},
        {u"Delete"_s, QKeyCombination(Qt::Key_Delete)},
        {u""_s, std::nullopt},
        {u"F5x"_s, std::nullopt},
        {u"Ctrl+"_s, std::nullopt},
        {u"F1, F2"_s, std::nullopt}, // one key, not a chord
        {u"완료"_s, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(board::parseKey(c.text), c.key) << c.text.toStdString();
}

TEST(KeyMap, ABadOrRepeatedKeyIsReportedAndKeepsItsDefault) {
    const board::KeyMapRead read = readFrom(
        {{u"DONE"_s, u"Enter?"_s}, {u"COMPLETE"_s, u"Space"_s}, {u"RECALL"_s, u"Space"_s}});
    EXPECT_EQ(read.badKeys, (QStringList{u"DONE=Enter?"_s, u"RECALL=Space"_s}));
    EXPECT_EQ(read.map.actionFor(QKeyCombination(Qt::Key_5)), KeyAction::Done);
    EXPECT_EQ(read.map.actionFor(QKeyCombination(Qt::Key_Space)), KeyAction::Complete);
    EXPECT_EQ(read.map.actionFor(QKeyCombination(Qt::Key_0)), KeyAction::Recall);
    EXPECT_EQ(read.map.actionFor(QKeyCombination(Qt::Key_6)), std::nullopt);
}

} // namespace
