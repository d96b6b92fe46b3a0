#pragma once

#include "tables/PanelVesk.h"
#include "tables/TableDialogSeams.h"
#include "tables/TableRules.h"

#include <QDialog>

#include <array>

class QLabel;
class QSpinBox;
namespace platform {
class ClickableLabel;
class FlatButton;
} // namespace platform

// The four elapsed-time bands: for each a threshold in minutes, a background and a text colour.
// Opens with what Option.ini [BRON_TIX] holds; applying writes all twelve keys and the program's
// band table, closing stores nothing.
class TfmTableTimeSet final : public QDialog {
    Q_OBJECT
public:
    static constexpr int designWidth = 572;
    static constexpr int designHeight = 436;
    static constexpr int maxMinutes = 9999;

    explicit TfmTableTimeSet(TableDialogSeams seams, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TfmTableTimeSet)

    // The click handler of the eight colour panels: 0..3 the background colours of bands 1..4,
    // 4..7 their text colours. The colour chooser runs through the modal seam; the panel takes
    // the colour only when it is confirmed.
    void pnlTime01Click(int panel);
    void btnTimeOkClick();
    void btnCloseClick();

    // The bands as the dialog shows them.
    [[nodiscard]] tables::TimeBands shownBands() const;
    [[nodiscard]] tables::TColor panelColour(int panel) const {
        return m_colours[static_cast<std::size_t>(panel)];
    }

    QLabel* Image1;
    std::array<QSpinBox*, 4> edTime{};
    std::array<platform::ClickableLabel*, 8> pnlTime{}; // pnlTime01..04, pnlTime11..14
    platform::FlatButton* btnTimeOk;
    platform::FlatButton* btnClose;

private:
    void load();
    void setPanelColour(int panel, tables::TColor colour);

    TableDialogSeams m_seams;
    std::array<tables::TColor, 8> m_colours{};
};
