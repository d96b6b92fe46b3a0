/*
 * A transparent push button, drawn only by the artwork under it, that never takes keyboard focus
 * and keeps a tag for shared click handlers.
 */
#include "platform/FlatButton.h"

namespace platform {

FlatButton::FlatButton(QWidget* parent, int tag, const QString& caption)
    : QPushButton(caption, parent)
    , m_tag(tag) {
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"
                                 "QPushButton:pressed { background: rgba(255, 255, 255, 70); }"));
}

} // namespace platform
