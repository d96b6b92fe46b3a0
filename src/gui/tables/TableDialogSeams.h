#pragma once

#include <QString>
#include <QStringView>

#include <functional>

class QDialog;
class TIniInfo;
namespace db {
class Worker;
}
namespace platform {
class MessageSink;
}

// What the table setup, the renaming dialog and the colour settings take from the board: the
// connection, where messages go, the INI component (the bands live in Option.ini) and how a
// modal dialog is run (also the colour chooser).
struct TableDialogSeams {
    db::Worker* connection = nullptr;
    platform::MessageSink* messages = nullptr;
    TIniInfo* mainConfig = nullptr;
    std::function<void(QDialog&)> runModal{};
};

// The board's and the dialogs' pictures, compiled in from resources/artwork.
namespace tables::artwork {
inline constexpr QStringView tableBoard = u":/artwork/table-board-background.svg";
inline constexpr QStringView tableSetup = u":/artwork/table-setup.svg";
inline constexpr QStringView tableCount = u":/artwork/table-count.svg";
inline constexpr QStringView tableNames = u":/artwork/table-names.svg";
inline constexpr QStringView timeBands = u":/artwork/time-bands.svg";
} // namespace tables::artwork
