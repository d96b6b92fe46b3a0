#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Unpacking a Microsoft cabinet (MSZIP or stored) into a folder.
namespace update {

struct CabinetUnpack {
    // The members written, relative to the folder, '/' between folders.
    QStringList files;
    // Why the cabinet was refused or could not be read (then nothing was written), or why a
    // member could not be moved into place (then files lists those that were).
    std::optional<QString> error;
};

// What a cabinet may unpack, checked from its directory before anything is written.
struct CabinetLimits {
    quint64 maxUnpackedBytes = quint64(1) << 30;
    qsizetype maxMembers = 10000;
};

// All or nothing: every member is first unpacked into a private folder beside the others and
// only moved into place once the whole cabinet has been read, so that a damaged or cut-short
// cabinet leaves the folder as it was. A member whose name would leave the folder (see
// memberPath) refuses the whole cabinet. A link already in the folder is replaced, never
// followed; a member is never written through a linked subfolder. A cabinet with more members,
// or more bytes in all, than the limits is refused whole.
[[nodiscard]] CabinetUnpack extractCabinet(const QString& cabinetPath, const QString& folder,
                                           const CabinetLimits& limits = {});

} // namespace update
