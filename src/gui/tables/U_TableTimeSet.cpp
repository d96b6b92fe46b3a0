/*
 * Edits the four elapsed-time bands, each with a minute threshold, a background colour and a text
 * colour. The constructor builds one spin box per band and eight clickable swatches: panels 0-3
 * hold background colours and panels 4-7 text colours. It paints them with the design colours and
 * then calls load to overwrite them from the INI. Clicking a swatch opens a colour chooser. OK
 * reads the shown values and saves them to the INI; only when the save succeeds does it replace
 * the program's band table and accept.
 */
#include "tables/U_TableTimeSet.h"

#include "platform/Artwork.h"
#include "platform/ClickableLabel.h"
#include "platform/FlatButton.h"
#include "platform/Fonts.h"
#include "platform/MessageSink.h"
#include "platform/Widgets.h"
#include "tables/TableTexts.h"
#include "tables/TimeBandsConfig.h"

#include <QColorDialog>
#include <QLabel>
#include <QSpinBox>

using platform::place;
using namespace tables;

namespace {

// The y positions of the four band rows. The swatches sit two or three pixels above the minute
// fields.
constexpr std::array<int, 4> editY = {122, 173, 224, 274};
constexpr std::array<int, 4> panelY = {119, 171, 222, 272};

} // namespace

TfmTableTimeSet::TfmTableTimeSet(TableDialogSeams seams, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , Image1(place(new QLabel(this), "Image1", {0, 0, designWidth, designHeight}))
    , btnTimeOk(place(new platform::FlatButton(this), "btnTimeOk", {372, 357, 179, 59}))
    , btnClose(place(new platform::FlatButton(this), "btnClose", {498, 15, 61, 60}))
    , m_seams(std::move(seams)) {
    setObjectName(QStringLiteral("fmTableTimeSet"));
    setWindowTitle(QStringLiteral("경과시간 색 설정"));
    Image1->setPixmap(platform::artwork::render(tables::artwork::timeBands));
    setFixedSize(Image1->pixmap().isNull() ? QSize(designWidth, designHeight)
                                           : Image1->pixmap().deviceIndependentSize().toSize());

    for (int n = 0; n < 4; ++n) {
        const std::size_t i = static_cast<std::size_t>(n);
        // Names the fields edTime01 to edTime04.
        const QByteArray edit = "edTime0" + QByteArray::number(n + 1);
        edTime[i] = place(new QSpinBox(this), edit.constData(), {97, editY[i], 138, 32});
        edTime[i]->setRange(0, maxMinutes);
        edTime[i]->setButtonSymbols(QAbstractSpinBox::NoButtons);
        edTime[i]->setAlignment(Qt::AlignCenter);
        edTime[i]->setFont(platform::pixelFont(QStringLiteral("나눔고딕"), 24, false));
        edTime[i]->setStyleSheet(
            QStringLiteral("QSpinBox { background: #f8f8f8; border: 1px solid #9aa5b8; }"));
        for (int kind = 0; kind < 2; ++kind) {
            // kind 0 gives background panels 0-3 and kind 1 gives text panels 4-7. For example,
            // kind 1 in row n = 2 is panel 6, named pnlTime13.
            const int panel = kind * 4 + n;
            const QByteArray name =
                "pnlTime" + QByteArray::number(kind) + QByteArray::number(n + 1);
            auto* swatch = place(new platform::ClickableLabel(this), name.constData(),
                                 {kind == 0 ? 277 : 362, panelY[i], 80, 38});
            swatch->setCursor(Qt::PointingHandCursor);
            connect(swatch, &platform::ClickableLabel::clicked, this,
                    [this, panel] { pnlTime01Click(panel); });
            pnlTime[static_cast<std::size_t>(panel)] = swatch;
            // The design colours: yellow backgrounds, black texts.
            setPanelColour(panel, kind == 0 ? TimeBand{}.backColor : TimeBand{}.textColor);
        }
    }
    connect(btnTimeOk, &QPushButton::clicked, this, &TfmTableTimeSet::btnTimeOkClick);
    connect(btnClose, &QPushButton::clicked, this, &TfmTableTimeSet::btnCloseClick);
    load();
}

// Stores the colour in m_colours and restyles the swatch to match, so the stored colours and the
// swatches change together.
void TfmTableTimeSet::setPanelColour(int panel, TColor colour) {
    m_colours[static_cast<std::size_t>(panel)] = colour;
    pnlTime[static_cast<std::size_t>(panel)]->setStyleSheet(
        QStringLiteral("background: %1; border: 1px solid #5a6478;").arg(toQColor(colour).name()));
}

// A value that is not an integer stops the reading: the bands before it show what is stored
// (and go into the program's table), that band and those after keep the design values.
void TfmTableTimeSet::load() {
    const TimeBandsRead read = LoadTimeBands(*m_seams.mainConfig);
    // Only the first bandsRead bands go into the program's table. With bandsRead = 2, bands 0 and
    // 1 are copied and the program keeps its own bands 2 and 3.
    for (int n = 0; n < read.bandsRead; ++n)
        programTimeBands()[static_cast<std::size_t>(n)] = read.bands[static_cast<std::size_t>(n)];
    for (int n = 0; n < 4; ++n) {
        const TimeBand& band = read.bands[static_cast<std::size_t>(n)];
        setPanelColour(n, band.backColor);
        setPanelColour(n + 4, band.textColor);
        edTime[static_cast<std::size_t>(n)]->setValue(band.minutes);
    }
    // The fields are already filled before the error is reported.
    if (read.error)
        m_seams.messages->error(texts::bandsFailed + read.error->trimmed());
}

void TfmTableTimeSet::pnlTime01Click(int panel) {
    // The chooser starts on the swatch's current colour. The swatch changes only when the chooser
    // is accepted with a valid colour; cancelling leaves it as it was.
    QColorDialog chooser(toQColor(panelColour(panel)), this);
    chooser.setOption(QColorDialog::DontUseNativeDialog);
    m_seams.runModal(chooser);
    if (chooser.result() == QDialog::Accepted && chooser.selectedColor().isValid())
        setPanelColour(panel, fromQColor(chooser.selectedColor()));
}

TimeBands TfmTableTimeSet::shownBands() const {
    TimeBands bands;
    for (int n = 0; n < 4; ++n) {
        TimeBand& band = bands[static_cast<std::size_t>(n)];
        band.backColor = panelColour(n);
        band.textColor = panelColour(n + 4);
        band.minutes = edTime[static_cast<std::size_t>(n)]->value();
    }
    return bands;
}

void TfmTableTimeSet::btnTimeOkClick() {
    // interpretText commits text that was typed but not yet parsed, so value() returns what the
    // field shows.
    for (QSpinBox* edit : edTime)
        edit->interpretText();
    const TimeBands bands = shownBands();
    // When the save fails, the program's bands stay as they were and the dialog stays open.
    if (const std::optional<QString> error = SaveTimeBands(*m_seams.mainConfig, bands)) {
        m_seams.messages->error(texts::bandsSaveFailed + error->trimmed());
        return;
    }
    // The program's table changes only after the INI has taken the same bands.
    programTimeBands() = bands;
    m_seams.messages->information(texts::bandsApplied.toString());
    accept();
}

void TfmTableTimeSet::btnCloseClick() {
    reject();
}
