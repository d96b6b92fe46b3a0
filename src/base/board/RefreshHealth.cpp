/*
 * Keeps the refresh trouble state between refreshes: a success clears it and stamps the time,
 * failures set it, and troubleStatus turns state and time into the status line.
 */
#include "board/RefreshHealth.h"

#include "board/BoardTexts.h"

namespace board {

bool RefreshHealth::succeeded(const QDateTime& at) {
    m_lastGood = at;
    // exchange yields the trouble before the reset, so only a success that ends some trouble
    // reports true.
    return std::exchange(m_trouble, Trouble::None) != Trouble::None;
}

bool RefreshHealth::failed(db::FailureKind kind) {
    const Trouble trouble =
        kind == db::FailureKind::Refused ? Trouble::Refused : Trouble::Reconnecting;
    // True only when the trouble changes, so a run of the same kind asks for one box.
    return std::exchange(m_trouble, trouble) != trouble;
}

void RefreshHealth::notAnswering() {
    if (m_trouble == Trouble::None)
        m_trouble = Trouble::NotAnswering;
}

QString troubleStatus(RefreshHealth::Trouble trouble, const QDateTime& lastGood) {
    QStringView what;
    switch (trouble) {
    case RefreshHealth::Trouble::None:
        return {};
    case RefreshHealth::Trouble::NotAnswering:
        what = texts::statusNotAnswering;
        break;
    case RefreshHealth::Trouble::Reconnecting:
        what = texts::statusReconnecting;
        break;
    case RefreshHealth::Trouble::Refused:
        what = texts::statusRefused;
        break;
    }
    // Before any good refresh the time reads as dashes.
    const QString since =
        lastGood.isValid() ? lastGood.toString(u"HH:mm:ss") : QStringLiteral("--:--:--");
    return what + u'\n' + since + u' ' + texts::statusAsOf;
}

} // namespace board
