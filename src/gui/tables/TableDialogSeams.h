#pragma once

#include <QString>
#include <QStringView>

#include <functional>

class QDialog;
class TIniInfo;
namespace pos {
class PosGateway;
}
namespace platform {
class MessageSink;
}

// What the table setup, the renaming dialog and the colour settings take from the board: the
// POS, where messages go, the INI component (the bands live in Option.ini), how a modal dialog
// is run (also the colour chooser) and the business date (the open tags of a table).
struct TableDialogSeams {
    pos::PosGateway* gateway = nullptr;
    platform::MessageSink* messages = nullptr;
    TIniInfo* mainConfig = nullptr;
    std::function<void(QDialog&)> runModal{};
    QString businessDate{};
};

// The board's and the dialogs' pictures, compiled in from resources/artwork.
namespace tables::artwork {
inline constexpr QStringView tableBoard = u":/artwork/table-board-background.svg";
inline constexpr QStringView tableSetup = u":/artwork/table-setup.svg";
inline constexpr QStringView tableCount = u":/artwork/table-count.svg";
inline constexpr QStringView tableNames = u":/artwork/table-names.svg";
inline constexpr QStringView timeBands = u":/artwork/time-bands.svg";
inline constexpr QStringView tableOrders = u":/artwork/table-orders.svg";
} // namespace tables::artwork
