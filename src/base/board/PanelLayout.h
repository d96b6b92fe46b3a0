#pragma once

#include "board/StoreKind.h"

#include <QString>

namespace options {
class KitchenOptions;
}

namespace board {

// How the options lay the board out: how many panels take orders, whether panel 6 shows the
// order totals, and the captions of the number and receipt boxes of the order panels.
struct PanelLayout {
    int orderPanelCount = 6;
    bool totalsPanel = false;
    QString numberCaption;
    QString billCaption;
    bool operator==(const PanelLayout&) const = default;
};

[[nodiscard]] PanelLayout panelLayout(const options::KitchenOptions& options, StoreKind store);

} // namespace board
