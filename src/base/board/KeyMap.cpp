/*
 * The order of keyBindings is the map's index: slot i of KeyMap::keys holds the key of binding i.
 * readKeyMap fills those slots through the read callback, using parseKey to check each text, and
 * actionFor turns a pressed key back into binding i's action. Reordering the table therefore moves
 * every configured key to another action.
 */
#include "board/KeyMap.h"

#include <QKeySequence>

namespace board {

const std::array<KeyBinding, keyActionCount>& keyBindings() {
    // Built once, on the first call; readKeyMap and actionFor both index into this array.
    static const std::array<KeyBinding, keyActionCount> bindings = {{
        {KeyAction::Panel1, u"PANEL1", u"F1", u"1번 주문 선택"},
        {KeyAction::Panel2, u"PANEL2", u"F2", u"2번 주문 선택"},
        {KeyAction::Panel3, u"PANEL3", u"F3", u"3번 주문 선택"},
        {KeyAction::Panel4, u"PANEL4", u"F4", u"4번 주문 선택"},
        {KeyAction::Panel5, u"PANEL5", u"F5", u"5번 주문 선택"},
        {KeyAction::Panel6, u"PANEL6", u"F6", u"6번 주문 선택"},
        {KeyAction::PreviousOrder, u"PREV_ORDER", u"1", u"이전 주문"},
        {KeyAction::NextOrder, u"NEXT_ORDER", u"2", u"다음 주문"},
        {KeyAction::LineUp, u"LINE_UP", u"3", u"위 품목"},
        {KeyAction::LineDown, u"LINE_DOWN", u"4", u"아래 품목"},
        {KeyAction::Done, u"DONE", u"5", u"품목 완료"},
        {KeyAction::Cancel, u"CANCEL", u"F7", u"품목 취소"},
        {KeyAction::Delete, u"DELETE", u"Del", u"주문 삭제"},
        {KeyAction::Complete, u"COMPLETE", u"6", u"주문 완료"},
        {KeyAction::PreviousPage, u"PREV_PAGE", u"7", u"이전 쪽"},
        {KeyAction::NextPage, u"NEXT_PAGE", u"8", u"다음 쪽"},
        {KeyAction::CompletedView, u"COMPLETED", u"F9", u"완료 내역 / 돌아가기"},
        {KeyAction::CallPager, u"CALL", u"F8", u"진동벨 호출"},
        {KeyAction::Recall, u"RECALL", u"0", u"주문 되돌리기"},
    }};
    return bindings;
}

std::optional<QKeyCombination> parseKey(QStringView text) {
    const QString trimmed = text.trimmed().toString();
    if (trimmed.isEmpty())
        return std::nullopt;
    // PortableText reads texts like "Ctrl+B" the same way on every platform. Two keys ("1, 2")
    // fail the count check, and an unknown name fails on Key_unknown.
    const QKeySequence sequence = QKeySequence::fromString(trimmed, QKeySequence::PortableText);
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown ||
        sequence[0].toCombined() == 0)
        return std::nullopt;
    return sequence[0];
}

// A linear scan that stops at the first match. readKeyMap keeps the keys distinct, so at most one
// slot can match.
std::optional<KeyAction> KeyMap::actionFor(QKeyCombination pressed) const {
    if (!enabled)
        return std::nullopt;
    // The keypad's digits are the digits: a bump bar or keypad sends them with the keypad mark.
    const auto plain = [](QKeyCombination key) {
        // Removes only the keypad flag, so a keypad 5 matches a stored "5" while Ctrl+5 still
        // differs.
        return QKeyCombination(key.keyboardModifiers() & ~Qt::KeypadModifier, key.key());
    };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (plain(keys.at(i)) == plain(pressed))
            return keyBindings().at(i).action;
    }
    return std::nullopt;
}

KeyMapRead
readKeyMap(const std::function<QString(const QString& name, const QString& defaultText)>& read) {
    KeyMapRead result;
    // Trimmed before the comparison, so " 1 " switches the map on. A text such as "yes" leaves it
    // off and is reported.
    const QString enabled = read(keysEnabledName.toString(), QStringLiteral("0")).trimmed();
    result.map.enabled = enabled == keysOn;
    if (enabled != keysOn && enabled != u"0")
        result.badKeys.append(keysEnabledName + u'=' + enabled);
    for (std::size_t i = 0; i < keyBindings().size(); ++i) {
        const KeyBinding& binding = keyBindings().at(i);
        const QString name = binding.name.toString();
        const QString text = read(name, binding.defaultText.toString());
        std::optional<QKeyCombination> key = parseKey(text);
        // Looks only at the slots already filled, so the earlier action keeps a shared key and the
        // later one falls back to its default.
        const auto taken = [&](QKeyCombination k) {
            for (std::size_t j = 0; j < i; ++j)
                if (result.map.keys.at(j) == k)
                    return true;
            return false;
        };
        if (!key || taken(*key)) {
            result.badKeys.append(name + u'=' + text);
            // The default texts in the table parse, and the dereference below relies on that.
            key = parseKey(binding.defaultText);
        }
        result.map.keys.at(i) = *key;
    }
    return result;
}

} // namespace board
