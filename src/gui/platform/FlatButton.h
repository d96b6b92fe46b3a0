#pragma once

#include <QPushButton>

namespace platform {

// A flat button that lies over the artwork of its window: the picture underneath carries its
// label, the button itself is transparent and only lightens while it is pressed, so that a cook
// sees the touch register. The tag tells handlers that serve several buttons which one it was.
class FlatButton final : public QPushButton {
    Q_OBJECT
public:
    explicit FlatButton(QWidget* parent, int tag = 0, const QString& caption = {});
    Q_DISABLE_COPY_MOVE(FlatButton)

    [[nodiscard]] int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

private:
    int m_tag;
};

} // namespace platform
