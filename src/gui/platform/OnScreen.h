#pragma once

class QWidget;

namespace platform {

// Waits (at most a second, the window live) until the window system has put the shown window
// on the screen, then paints it there: a box opened right after it appears over the painted
// window rather than over a black screen.
void presentOnScreen(QWidget& window);

} // namespace platform
