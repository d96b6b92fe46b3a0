#pragma once

#include <QKeyCombination>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <optional>

// The board worked from keys (a bump bar or a keyboard): Config.Ini [KEYS] holds one key per
// action in Qt's key sequence text ("1", "Space", "F5", "Ctrl+B"). The map is off until the
// installer sets [KEYS] ENABLED=1: the default keys lie on the digits, which a cook also types
// for a pager number, and a digit that marks or completes an order must be a choice of the
// store's, not a surprise.
namespace board {

enum class KeyAction {
    Panel1,
    Panel2,
    Panel3,
    Panel4,
    Panel5,
    Panel6,
    PreviousOrder,
    NextOrder,
    LineUp,
    LineDown,
    Done,
    Cancel,
    Delete,
    Complete,
    PreviousPage,
    NextPage,
    CompletedView,
    CallPager,
    Recall,
};
inline constexpr int keyActionCount = 19;

struct KeyBinding {
    KeyAction action;
    QStringView name;        // the key's name in [KEYS]
    QStringView defaultText; // its default key
    QStringView meaning;     // what it does, for the cook and the README
};

// Every action with its key name and default. The ten keys of a common bump bar send "1" to
// "9" and "0": the frequent actions lie there, the rest on ordinary keys.
[[nodiscard]] const std::array<KeyBinding, keyActionCount>& keyBindings();

// One action's key text as read; the first valid single key of it.
[[nodiscard]] std::optional<QKeyCombination> parseKey(QStringView text);

// The key that switches the map on, and its value for on.
inline constexpr QStringView keysEnabledName = u"ENABLED";
inline constexpr QStringView keysOn = u"1";

struct KeyMap {
    bool enabled = false;
    std::array<QKeyCombination, keyActionCount> keys{};
    // The action of a pressed key; nullopt for a key of no action and for every key while the
    // map is off.
    [[nodiscard]] std::optional<KeyAction> actionFor(QKeyCombination pressed) const;
};

struct KeyMapRead {
    KeyMap map;
    // "NAME=text" of each key whose text is not one key, or repeats an earlier action's key;
    // that action keeps its default. ENABLED other than "0" or "1" is reported too and leaves
    // the map off.
    QStringList badKeys;
};

// Reads ENABLED (default "0") and each action's text through read(name, default) and keeps the
// defaults where the text is not understood. A [KEYS] section without ENABLED is off: every
// store that ran the board before the switch existed has the default keys written there.
[[nodiscard]] KeyMapRead
readKeyMap(const std::function<QString(const QString& name, const QString& defaultText)>& read);

} // namespace board
