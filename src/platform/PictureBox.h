#pragma once

#include <QLabel>

namespace platform {

// A picture on a window that reports clicks and double-clicks, as the windows' picture
// controls do (the logo that minimises the board, the panel backgrounds).
class PictureBox final : public QLabel {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent);
    Q_DISABLE_COPY_MOVE(PictureBox)

Q_SIGNALS:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace platform
