/*
 * Paints and drives one table tile: a label widget that fills its background with a gradient or
 * draws a gradient line, then writes its caption, and a panel that docks two such labels and a
 * picture inside a one-pixel bevel and paints its own fill and outline. Label setters store a
 * value and schedule a repaint. The panel's writers compare first, then repaint the part or dock
 * the parts again. Presses, moves, releases and double clicks on either label are re-emitted as
 * the panel's own signals, so a listener on the panel hears clicks on any part.
 */
#include "tables/PanelVesk.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace tables {

namespace {

// The panel's bevel: the parts lie inside it, so the outline stays visible around them.
constexpr int bevelWidth = 1;

} // namespace

TLabelGradientVesk::TLabelGradientVesk(QWidget* parent)
    : QWidget(parent) {}

// Every setter goes through change, which assigns and repaints even when the value is equal; the
// panel's writers compare before calling these, so unchanged values cost nothing there.
void TLabelGradientVesk::setCaption(const QString& caption) {
    change(m_caption, caption);
}
void TLabelGradientVesk::setColor(TColor colour) {
    change(m_color, colour);
}
void TLabelGradientVesk::setColorTo(TColor colour) {
    change(m_colorTo, colour);
}
void TLabelGradientVesk::setFontColor(TColor colour) {
    change(m_fontColor, colour);
}
void TLabelGradientVesk::setGradientType(GradientType type) {
    change(m_gradientType, type);
}
void TLabelGradientVesk::setGradientDirection(GradientDirection direction) {
    change(m_direction, direction);
}
void TLabelGradientVesk::setOrientation(Orientation orientation) {
    change(m_orientation, orientation);
}
void TLabelGradientVesk::setAlignment(Qt::Alignment alignment) {
    change(m_alignment, alignment);
}
void TLabelGradientVesk::setLayout(TextLayout layout) {
    change(m_layout, layout);
}
void TLabelGradientVesk::setTransparent(bool on) {
    change(m_transparent, on);
}
void TLabelGradientVesk::setTransparentText(bool on) {
    change(m_transparentText, on);
}
void TLabelGradientVesk::setWordWrap(bool on) {
    change(m_wordWrap, on);
}
void TLabelGradientVesk::setIndent(int pixels) {
    change(m_indent, pixels);
}
void TLabelGradientVesk::setVAlignment(VAlignment alignment) {
    change(m_vAlignment, alignment);
}
void TLabelGradientVesk::setLineWidth(int pixels) {
    change(m_lineWidth, pixels);
}
// paintEvent reads font() both for drawing and for QFontMetrics, so a new font changes the
// measured widths that place the caption and cut the line.
void TLabelGradientVesk::setLabelFont(const QFont& font) {
    QWidget::setFont(font);
    update();
}

// RightToLeft swaps the pair, so gradientBands is always called from startColor to endColor; every
// other direction keeps color first.
TColor TLabelGradientVesk::startColor() const {
    return m_direction == GradientDirection::RightToLeft ? m_colorTo : m_color;
}
TColor TLabelGradientVesk::endColor() const {
    return m_direction == GradientDirection::RightToLeft ? m_color : m_colorTo;
}

// Paints in three layers: the full background (full types only), then the gradient line (the other
// types), then the caption passes over both.
void TLabelGradientVesk::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    const Box client{0, 0, width(), height()};
    // Full types cover the whole label; every other type draws only the strip that lineBox
    // returns, and the rest stays unpainted.
    const bool full = m_gradientType == GradientType::FullHorizontal ||
                      m_gradientType == GradientType::FullVertical;
    // Steps are worked out once from the size and type and shared by whichever of the two gradient
    // branches runs.
    const int steps = gradientSteps(width(), height(), m_gradientType);
    const auto fill = [&](const QList<GradientBand>& bands) {
        for (const GradientBand& band : bands)
            painter.fillRect(band.box.toRect(), toQColor(band.colour));
    };
    // The same flags measure the caption and draw it, so the gap cut for transparent text matches
    // the drawn width.
    int textFlags = m_wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    textFlags |= Qt::TextExpandTabs | Qt::TextDontClip;
    if (m_alignment & Qt::AlignRight)
        textFlags |= Qt::AlignRight;
    else if (m_alignment & Qt::AlignHCenter)
        textFlags |= Qt::AlignHCenter;
    else
        textFlags |= Qt::AlignLeft;
    // As with the system's text drawing, the vertical flag places single-line text only.
    if (!m_wordWrap && m_vAlignment == VAlignment::Center)
        textFlags |= Qt::AlignVCenter;
    else if (!m_wordWrap && m_vAlignment == VAlignment::Bottom)
        textFlags |= Qt::AlignBottom;
    const QFontMetrics metrics(font());
    const int textWidth = metrics.boundingRect(client.toRect(), textFlags, m_caption).width();

    // A transparent label skips the background entirely; clNone in colorTo asks for a flat fill in
    // color instead of bands.
    if (full && !m_transparent) {
        if (m_colorTo == clNone)
            painter.fillRect(client.toRect(), toQColor(m_color));
        else
            fill(gradientBands(startColor(), endColor(), client,
                               m_gradientType == GradientType::FullHorizontal, steps));
    }
    if (!full) {
        const Box line = lineBox(client, m_gradientType, m_orientation, m_lineWidth);
        // save and restore keep the clip region off the caption, which is drawn afterwards over
        // the whole label.
        painter.save();
        if (m_transparentText) {
            QRegion free;
            if (m_alignment & Qt::AlignRight) {
                // Right-aligned with right 200, text 50 and indent 4: the line covers 0..146 and
                // 196..200.
                free += Box{line.left, line.top, line.right - textWidth - m_indent, line.bottom}
                            .toRect();
                free += Box{line.right - m_indent, line.top, line.right, line.bottom}.toRect();
            } else if (m_alignment & Qt::AlignHCenter) {
                const int s = (line.width() - textWidth) / 2;
                free += Box{line.left, line.top, line.left + s - 2, line.bottom}.toRect();
                free += Box{line.left + textWidth + s, line.top, line.right, line.bottom}.toRect();
            } else {
                free += Box{line.left, line.top, line.left + m_indent, line.bottom}.toRect();
                free += Box{line.left + textWidth + m_indent, line.top, line.right, line.bottom}
                            .toRect();
            }
            painter.setClipRegion(free);
        }
        // A vertical line swaps the colours and passes false, so its bands run the other way from
        // a horizontal one.
        if (m_orientation == Orientation::Horizontal)
            fill(gradientBands(startColor(), endColor(), line, true, steps));
        else
            fill(gradientBands(endColor(), startColor(), line, false, steps));
        painter.restore();
    }

    // The indent only narrows horizontal text: right alignment pulls the right edge in, left
    // alignment pushes the left edge in, and centred text ignores it.
    QRect text = client.toRect();
    if (m_orientation == Orientation::Horizontal) {
        if (m_alignment & Qt::AlignRight)
            text.setRight(text.right() - m_indent);
        else if (!(m_alignment & Qt::AlignHCenter))
            text.setLeft(text.left() + m_indent);
    }
    // A disabled label writes its text twice: a highlight one pixel down and right, then the
    // shadow over it, as the system draws grey text.
    struct Pass {
        QPoint shift;
        QColor colour;
    };
    const QList<Pass> passes =
        isEnabled() ? QList<Pass>{{{0, 0}, toQColor(m_fontColor)}}
                    : QList<Pass>{{{1, 1}, palette().color(QPalette::Active, QPalette::Light)},
                                  {{0, 0}, palette().color(QPalette::Active, QPalette::Dark)}};
    // Turned text ignores the flags and word wrap. After the -90 rotation, the caption's height
    // spans across the label and its width runs up it.
    if (m_orientation == Orientation::Vertical) {
        const QRect measured = metrics.boundingRect(m_caption);
        int x = 0;
        // Example: a label 40 wide with text 16 high centres at x = 20 - 8 = 12.
        if (m_layout == TextLayout::Center)
            x = width() / 2 - measured.height() / 2;
        else if (m_layout == TextLayout::Bottom)
            x = width() - measured.height();
        // The indent moves turned text up from the bottom (left-aligned) or down from the top.
        int y = height() - m_indent;
        // Right alignment ends the text m_indent below the top. Centred, with height 100 and text
        // 60 wide, y is 80, so the text spans 20..80.
        if (m_alignment & Qt::AlignRight)
            y = m_indent + measured.width();
        else if (m_alignment & Qt::AlignHCenter)
            y = measured.width() / 2 + height() / 2;
        for (const Pass& pass : passes) {
            painter.save();
            painter.setPen(pass.colour);
            painter.translate(x + pass.shift.x(), y + pass.shift.y());
            painter.rotate(-90);
            // In the rotated frame, the ascent offset puts the tops of the glyphs on column x, and
            // the text runs upward from y.
            painter.drawText(QPoint(0, metrics.ascent()), m_caption);
            painter.restore();
        }
        // The horizontal path below is skipped for turned text.
        return;
    }
    // Top layout keeps the rectangle at the top. Any other layout shifts it by layoutShift, given
    // the label height and the measured text bottom plus one.
    if (m_layout != TextLayout::Top) {
        const QRect measured = metrics.boundingRect(text, textFlags, m_caption);
        text.translate(0, layoutShift(height(), measured.bottom() + 1, m_layout));
    }
    // No mnemonic flag: an ampersand is shown as it is. CR LF ends a line once.
    QString shown = m_caption;
    // Without this, CR LF would end a line twice.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const Pass& pass : passes) {
        painter.setPen(pass.colour);
        painter.drawText(text.translated(pass.shift), textFlags, shown);
    }
}

// The press is remembered so that a release inside the label counts as a click.
void TLabelGradientVesk::mousePressEvent(QMouseEvent* event) {
    m_pressed = true;
    Q_EMIT mouseDown(event->button(), event->modifiers(), event->position().toPoint());
}
void TLabelGradientVesk::mouseMoveEvent(QMouseEvent* event) {
    Q_EMIT mouseMove(event->modifiers(), event->position().toPoint());
}
void TLabelGradientVesk::mouseReleaseEvent(QMouseEvent* event) {
    // mouseUp is sent before clicked, and clicked only when the release falls inside the label
    // after a press here.
    Q_EMIT mouseUp(event->button(), event->modifiers(), event->position().toPoint());
    if (m_pressed && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    m_pressed = false;
}
// Qt sends press, release, double-click, release; setting m_pressed again makes that final release
// also emit clicked.
void TLabelGradientVesk::mouseDoubleClickEvent(QMouseEvent* event) {
    m_pressed = true;
    Q_EMIT mouseDown(event->button(), event->modifiers(), event->position().toPoint());
    Q_EMIT doubleClicked();
}

// ---------------------------------------------------------------------------------------------

TPanelVesk::TPanelVesk(QWidget* parent)
    : QWidget(parent)
    , ImageBody(new QLabel(this))
    , LabelHead(new TLabelGradientVesk(this))
    , LabelDown(new TLabelGradientVesk(this)) {
    // The heights below are taken from this default size: 100 / 3 gives 33 for each label until a
    // writer changes them.
    resize(150, 100);
    ImageBody->setScaledContents(true);
    // Clicks on the picture fall through to the panel or the labels beneath it.
    ImageBody->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_headHeight = height() / 3;
    m_downHeight = height() / 3;
    for (TLabelGradientVesk* label : {LabelHead, LabelDown}) {
        QFont font(QStringLiteral("굴림체"));
        font.setPointSize(10);
        label->setLabelFont(font);
        label->setAlignment(Qt::AlignHCenter);
        label->setLayout(TextLayout::Center);
        label->setWordWrap(true);
        // The labels' signals become the panel's, so listeners connect only to the panel.
        forward(*label);
    }
    LabelDown->setFontColor(clRed);
    // Places the parts once; later changes are placed by the writers that call arrange and by
    // resizeEvent.
    arrange();
}

// Signal-to-signal connections: arguments pass through unchanged, so positions stay in the label's
// own coordinates.
void TPanelVesk::forward(TLabelGradientVesk& part) {
    connect(&part, &TLabelGradientVesk::mouseDown, this, &TPanelVesk::mouseDown);
    connect(&part, &TLabelGradientVesk::mouseMove, this, &TPanelVesk::mouseMove);
    connect(&part, &TLabelGradientVesk::mouseUp, this, &TPanelVesk::mouseUp);
    connect(&part, &TLabelGradientVesk::clicked, this, &TPanelVesk::clicked);
    connect(&part, &TLabelGradientVesk::doubleClicked, this, &TPanelVesk::doubleClicked);
}

void TPanelVesk::setPenColor(TColor colour) {
    if (m_penColor == colour)
        return;
    m_penColor = colour;
    update();
}
void TPanelVesk::setPenWidth(int width) {
    if (m_penWidth == width)
        return;
    m_penWidth = width;
    update();
}
void TPanelVesk::setBrushColor(TColor colour) {
    if (m_brushColor == colour)
        return;
    m_brushColor = colour;
    update();
}

// The compare-then-write writers below keep a refresh that repeats the same value from triggering
// the label's unconditional repaint.
void TPanelVesk::setStr(TLabelGradientVesk& label, const QString& text) {
    if (label.caption() != text)
        label.setCaption(text);
}
void TPanelVesk::setHeight(TLabelGradientVesk* label, int height) {
    // Any label other than LabelHead selects the body height; the new height takes effect through
    // arrange.
    int& field = label == LabelHead ? m_headHeight : m_downHeight;
    if (field == height)
        return;
    field = height;
    arrange();
}
void TPanelVesk::setFont(TLabelGradientVesk* label, const QFont& font) {
    if (label->font() != font)
        label->setLabelFont(font);
}
void TPanelVesk::setFontColour(TLabelGradientVesk& label, TColor colour) {
    if (label.fontColor() != colour)
        label.setFontColor(colour);
}
void TPanelVesk::setAlignment(TLabelGradientVesk& label, Qt::Alignment alignment) {
    if (label.alignment() != alignment)
        label.setAlignment(alignment);
}
// Width keeps the left edge and changes the size; Top and Left move the label and keep its size.
// The next arrange overrides this for a Top, Bottom or Client label, while a None label keeps it.
void TPanelVesk::setBound(TLabelGradientVesk& label, Bound bound, int value) {
    QRect bounds = label.geometry();
    switch (bound) {
    case Bound::Width:
        if (bounds.width() == value)
            return;
        bounds.setWidth(value);
        break;
    case Bound::Top:
        if (bounds.top() == value)
            return;
        bounds.moveTop(value);
        break;
    case Bound::Left:
        if (bounds.left() == value)
            return;
        bounds.moveLeft(value);
        break;
    }
    label.setGeometry(bounds);
}
void TPanelVesk::setAlign(LabelAlign& field, LabelAlign align) {
    if (field == align)
        return;
    field = align;
    arrange();
}
// to picks colorTo instead of color for both the compare and the write.
void TPanelVesk::setColour(TLabelGradientVesk& label, TColor colour, bool to) {
    if ((to ? label.colorTo() : label.color()) == colour)
        return;
    if (to)
        label.setColorTo(colour);
    else
        label.setColor(colour);
}
void TPanelVesk::setLabelHeadTransparent(bool on) {
    if (LabelHead->isTransparent() != on)
        LabelHead->setTransparent(on);
}
void TPanelVesk::setLabelDownTransparent(bool on) {
    if (LabelDown->isTransparent() != on)
        LabelDown->setTransparent(on);
}
void TPanelVesk::setLabelHeadGradientType(GradientType type) {
    if (LabelHead->gradientType() != type)
        LabelHead->setGradientType(type);
}
void TPanelVesk::setLabelDownGradientType(GradientType type) {
    if (LabelDown->gradientType() != type)
        LabelDown->setGradientType(type);
}
void TPanelVesk::setLabelHeadGradientDirection(GradientDirection direction) {
    if (LabelHead->gradientDirection() != direction)
        LabelHead->setGradientDirection(direction);
}
void TPanelVesk::setLabelDownGradientDirection(GradientDirection direction) {
    if (LabelDown->gradientDirection() != direction)
        LabelDown->setGradientDirection(direction);
}
void TPanelVesk::setLabelDownLayout(TextLayout layout) {
    if (LabelDown->layout() != layout)
        LabelDown->setLayout(layout);
}

void TPanelVesk::setImageBodyVisible(bool on) {
    if (m_imageVisible == on)
        return;
    m_imageVisible = on;
    arrange();
}
// The picture is not compared; setScaledContents in the constructor stretches it to whatever
// bounds arrange gives.
void TPanelVesk::setImageBodyPicture(const QPixmap& picture) {
    ImageBody->setPixmap(picture);
}

// Docks the parts inside the bevel: the header at the top, the body at the bottom or filling
// what the header leaves, the picture over everything when it is shown.
void TPanelVesk::arrange() {
    // For the default 150 x 100 panel, inner is 148 x 98, from (1,1) to (148,98).
    const QRect inner = rect().adjusted(bevelWidth, bevelWidth, -bevelWidth, -bevelWidth);
    QRect rest = inner;
    // Each docked label takes its height from rest. With inner rows 1..98 and heights of 33, a Top
    // header takes rows 1..33 and a Bottom body takes rows 66..98, leaving rows 34..65.
    const auto dock = [&rest](TLabelGradientVesk* label, LabelAlign align, int height) {
        switch (align) {
        case LabelAlign::Top:
            label->setGeometry(rest.left(), rest.top(), rest.width(), height);
            rest.setTop(rest.top() + height);
            break;
        case LabelAlign::Bottom:
            label->setGeometry(rest.left(), rest.bottom() + 1 - height, rest.width(), height);
            rest.setBottom(rest.bottom() - height);
            break;
        // Client labels are placed after both docks, from what remains; a None label is never
        // moved here.
        case LabelAlign::Client:
        case LabelAlign::None:
            break;
        }
    };
    dock(LabelHead, m_headAlign, m_headHeight);
    dock(LabelDown, m_downAlign, m_downHeight);
    // If both labels are Client, they get the same rectangle and overlap.
    if (m_headAlign == LabelAlign::Client)
        LabelHead->setGeometry(rest);
    if (m_downAlign == LabelAlign::Client)
        LabelDown->setGeometry(rest);
    if (m_imageVisible) {
        ImageBody->setGeometry(inner);
        ImageBody->show();
    } else {
        // A hidden picture also gets zero size, so it covers nothing if it is shown by other
        // means.
        ImageBody->setGeometry(0, 0, 0, 0);
        ImageBody->hide();
    }
}

void TPanelVesk::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Box outline = outlineBox(width(), height(), m_penWidth, false);
    // The brush fills the whole widget first, so the bevel gap around the parts shows the brush
    // colour.
    painter.fillRect(rect(), toQColor(m_brushColor));
    if (m_penWidth > 0) {
        QPen pen(toQColor(m_penColor));
        pen.setWidth(m_penWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // drawRect with a pen covers one pixel more than the size given, hence the minus one; a
        // pen width of zero draws no outline.
        painter.drawRect(outline.left, outline.top, outline.width() - 1, outline.height() - 1);
    }
}

// The base handler runs first; the parts are then placed again to the new size.
void TPanelVesk::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void TPanelVesk::mousePressEvent(QMouseEvent* event) {
    Q_EMIT mouseDown(event->button(), event->modifiers(), event->position().toPoint());
}
void TPanelVesk::mouseMoveEvent(QMouseEvent* event) {
    Q_EMIT mouseMove(event->modifiers(), event->position().toPoint());
}
void TPanelVesk::mouseReleaseEvent(QMouseEvent* event) {
    Q_EMIT mouseUp(event->button(), event->modifiers(), event->position().toPoint());
    // Unlike the labels, the panel tracks no press: any release inside its bounds emits clicked.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}
void TPanelVesk::mouseDoubleClickEvent(QMouseEvent* event) {
    Q_EMIT mouseDown(event->button(), event->modifiers(), event->position().toPoint());
    Q_EMIT doubleClicked();
}
void TPanelVesk::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // Sent after the base handler when the pointer leaves the panel itself.
    Q_EMIT mouseLeft();
}

} // namespace tables
