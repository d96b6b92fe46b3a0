#pragma once

#include <QRect>
#include <QString>

namespace platform {

// Windows are laid out as their designs give them: every control by its design name at fixed
// bounds in pixels.
template <typename Control> Control* place(Control* control, const char* name, QRect bounds) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(bounds);
    return control;
}

} // namespace platform
