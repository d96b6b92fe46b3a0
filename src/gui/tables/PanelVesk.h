/*
 * Declares the tile widgets. The gradient label keeps its drawing settings and repaints on every
 * set. The panel owns a picture and two such labels, docks them by LabelAlign and a height, and
 * forwards the labels' mouse signals as its own. Each panel writer names the label it targets and
 * compares against that label's getter or its own field before writing, so a repeated value causes
 * no repaint and no re-docking.
 */
#pragma once

#include "tables/TileGeometry.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>

class QLabel;

// The table tile: a panel with a header label, a body label and a picture. The labels fill their
// background with a two-colour gradient (equal colours give a flat fill) or draw a gradient line.
namespace tables {

// The header and body label of a tile. Every setter stores the value and repaints the label.
class TLabelGradientVesk final : public QWidget {
    Q_OBJECT
public:
    // A null parent gives a top-level widget; in a tile the panel is the parent.
    explicit TLabelGradientVesk(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TLabelGradientVesk)

    [[nodiscard]] const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption);
    [[nodiscard]] TColor color() const { return m_color; }
    void setColor(TColor colour);
    [[nodiscard]] TColor colorTo() const { return m_colorTo; }
    void setColorTo(TColor colour);
    [[nodiscard]] TColor fontColor() const { return m_fontColor; }
    void setFontColor(TColor colour);
    [[nodiscard]] GradientType gradientType() const { return m_gradientType; }
    void setGradientType(GradientType type);
    [[nodiscard]] GradientDirection gradientDirection() const { return m_direction; }
    void setGradientDirection(GradientDirection direction);
    [[nodiscard]] Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation orientation);
    [[nodiscard]] Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    [[nodiscard]] TextLayout layout() const { return m_layout; }
    void setLayout(TextLayout layout);
    [[nodiscard]] bool isTransparent() const { return m_transparent; }
    void setTransparent(bool on);
    [[nodiscard]] bool transparentText() const { return m_transparentText; }
    void setTransparentText(bool on);
    [[nodiscard]] bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    [[nodiscard]] int indent() const { return m_indent; }
    void setIndent(int pixels);
    [[nodiscard]] int lineWidth() const { return m_lineWidth; }
    void setLineWidth(int pixels);
    [[nodiscard]] VAlignment vAlignment() const { return m_vAlignment; }
    void setVAlignment(VAlignment alignment);
    void setLabelFont(const QFont& font);

    // The gradient's colours after the direction.
    [[nodiscard]] TColor startColor() const;
    [[nodiscard]] TColor endColor() const;

Q_SIGNALS:
    // Positions are in the label's own coordinates; a double click also sends mouseDown.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at);
    void mouseMove(Qt::KeyboardModifiers shift, QPoint at);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at);
    // Only a press on this label followed by a release inside it emits this; a double click can
    // emit it twice.
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // No comparison: the field is assigned and a repaint is queued every time.
    template <typename T> void change(T& field, const T& value) {
        field = value;
        update();
    }
    QString m_caption;
    TColor m_color = clWhite;
    // Set to clNone, a full gradient type paints a flat fill in m_color.
    TColor m_colorTo = clWhite;
    TColor m_fontColor = clBlack;
    GradientType m_gradientType = GradientType::FullHorizontal;
    GradientDirection m_direction = GradientDirection::LeftToRight;
    Orientation m_orientation = Orientation::Horizontal;
    // Only the horizontal flags are read: right, then centre, otherwise left.
    Qt::Alignment m_alignment = Qt::AlignLeft;
    // Top places text unshifted; the other layouts move it down by layoutShift.
    TextLayout m_layout = TextLayout::Top;
    bool m_transparent = false;
    bool m_transparentText = false;
    bool m_wordWrap = false;
    int m_indent = 0;
    // Passed to lineBox for the non-full gradient types only.
    int m_lineWidth = 2;
    VAlignment m_vAlignment = VAlignment::Top;
    // Set by a press or double click and cleared by every release.
    bool m_pressed = false;
};

// How a label sits in the tile.
enum class LabelAlign { None, Top, Bottom, Client };

// A table tile. Its property writers do nothing when the value is unchanged, so a refresh that
// writes the same texts and colours every second repaints nothing.
class TPanelVesk final : public QWidget {
    Q_OBJECT
public:
    // Starts at 150 x 100 with both label heights set to a third of that.
    explicit TPanelVesk(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TPanelVesk)

    [[nodiscard]] TLabelGradientVesk* labelHead() const { return LabelHead; }
    [[nodiscard]] TLabelGradientVesk* labelDown() const { return LabelDown; }
    [[nodiscard]] QLabel* imageBody() const { return ImageBody; }

    [[nodiscard]] TColor penColor() const { return m_penColor; }
    void setPenColor(TColor colour);
    [[nodiscard]] int penWidth() const { return m_penWidth; }
    void setPenWidth(int width);
    [[nodiscard]] TColor brushColor() const { return m_brushColor; }
    void setBrushColor(TColor colour);
    [[nodiscard]] const QString& waitNo() const { return m_waitNo; }
    // Stored only: nothing here repaints or displays it.
    void setWaitNo(const QString& number) { m_waitNo = number; }
    [[nodiscard]] const QString& hint() const { return m_hint; }
    // Data only: no tooltip or painting reads it in the panel.
    void setHint(const QString& text) { m_hint = text; }

    void setLabelHeadStr(const QString& text) { setStr(*LabelHead, text); }
    // A changed height places the parts again right away.
    void setLabelHeadHeight(int height) { setHeight(LabelHead, height); }
    void setLabelHeadFont(const QFont& font) { setFont(LabelHead, font); }
    void setLabelHeadFontColor(TColor colour) { setFontColour(*LabelHead, colour); }
    void setLabelHeadAlignment(Qt::Alignment alignment) { setAlignment(*LabelHead, alignment); }
    // A changed docking places the parts again right away.
    void setLabelHeadAlign(LabelAlign align) { setAlign(m_headAlign, align); }
    void setLabelHeadColor(TColor colour) { setColour(*LabelHead, colour, false); }
    void setLabelHeadColorTo(TColor colour) { setColour(*LabelHead, colour, true); }
    void setLabelHeadTransparent(bool on);
    void setLabelHeadGradientType(GradientType type);
    void setLabelHeadGradientDirection(GradientDirection direction);
    // The header's bounds; a docked header is placed again by its docking.
    void setLabelHeadWidth(int width) { setBound(*LabelHead, Bound::Width, width); }
    void setLabelHeadTop(int top) { setBound(*LabelHead, Bound::Top, top); }
    void setLabelHeadLeft(int left) { setBound(*LabelHead, Bound::Left, left); }

    void setLabelDownStr(const QString& text) { setStr(*LabelDown, text); }
    void setLabelDownHeight(int height) { setHeight(LabelDown, height); }
    void setLabelDownFont(const QFont& font) { setFont(LabelDown, font); }
    void setLabelDownFontColor(TColor colour) { setFontColour(*LabelDown, colour); }
    void setLabelDownAlignment(Qt::Alignment alignment) { setAlignment(*LabelDown, alignment); }
    void setLabelDownAlign(LabelAlign align) { setAlign(m_downAlign, align); }
    void setLabelDownColor(TColor colour) { setColour(*LabelDown, colour, false); }
    void setLabelDownColorTo(TColor colour) { setColour(*LabelDown, colour, true); }
    // Only the body has a layout writer; the header keeps the constructor's Center.
    void setLabelDownLayout(TextLayout layout);
    void setLabelDownTransparent(bool on);
    void setLabelDownGradientType(GradientType type);
    void setLabelDownGradientDirection(GradientDirection direction);
    void setLabelDownWidth(int width) { setBound(*LabelDown, Bound::Width, width); }
    void setLabelDownTop(int top) { setBound(*LabelDown, Bound::Top, top); }
    void setLabelDownLeft(int left) { setBound(*LabelDown, Bound::Left, left); }

    [[nodiscard]] bool imageBodyVisible() const { return m_imageVisible; }
    // Hiding also shrinks the picture to nothing; showing restores it to the area inside the
    // bevel.
    void setImageBodyVisible(bool on);
    void setImageBodyPicture(const QPixmap& picture);

Q_SIGNALS:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at);
    void mouseMove(Qt::KeyboardModifiers shift, QPoint at);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at);
    void clicked();
    void doubleClicked();
    // Sent only from the panel's own leaveEvent, not from the labels.
    void mouseLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Selects which part of a label's geometry setBound changes.
    enum class Bound { Width, Top, Left };
    void setBound(TLabelGradientVesk& label, Bound bound, int value);
    void forward(TLabelGradientVesk& part);
    void setStr(TLabelGradientVesk& label, const QString& text);
    void setHeight(TLabelGradientVesk* label, int height);
    void setFont(TLabelGradientVesk* label, const QFont& font);
    void setFontColour(TLabelGradientVesk& label, TColor colour);
    void setAlignment(TLabelGradientVesk& label, Qt::Alignment alignment);
    void setAlign(LabelAlign& field, LabelAlign align);
    void setColour(TLabelGradientVesk& label, TColor colour, bool to);
    void arrange();

    // Members are initialised in this order, which matches the constructor's initialiser list, so
    // the picture is created before the labels.
    QLabel* ImageBody;
    TLabelGradientVesk* LabelHead;
    TLabelGradientVesk* LabelDown;
    TColor m_penColor = clBlack;
    int m_penWidth = 1;
    TColor m_brushColor = clWhite;
    QString m_waitNo;
    QString m_hint;
    LabelAlign m_headAlign = LabelAlign::Top;
    LabelAlign m_downAlign = LabelAlign::Bottom;
    // Filled in by the constructor from its default height; the docking in arrange reads them.
    int m_headHeight;
    int m_downHeight;
    // The picture starts visible; buildTiles hides it on every tile.
    bool m_imageVisible = true;
};

} // namespace tables
