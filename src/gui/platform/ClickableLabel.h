#pragma once

#include <QLabel>

namespace platform {

// A picture or caption that reports clicks and double-clicks, as the windows' labels and
// pictures do (the logo that minimises the board, the number caption that calls a pager).
class ClickableLabel final : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget* parent);
    Q_DISABLE_COPY_MOVE(ClickableLabel)

Q_SIGNALS:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace platform
