#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace platform {

// The resources of a Windows library (PE/COFF image), read from the file itself: no Windows
// loader, any platform. Only what the program needs: a resource found by the name of its type
// and its own name (both matched regardless of letter case, as Windows does), first language.
// Every offset is checked, so a damaged or foreign file gives an error, never a crash.
class PeResources final {
public:
    struct Found {
        std::optional<QByteArray> data; // nullopt when not found
        QString error;                  // why not; empty when found
    };

    // Reads the whole file ("loads the library"). A file that cannot be read or is not a PE
    // image gives an object whose error() says so and that finds nothing.
    static PeResources load(const QString& path);
    // The same for an image already in memory.
    static PeResources fromBytes(QByteArray image);
    // Reads only the headers (the first 64 KiB at most) and the one section that holds the
    // resource directory, never the whole file: for program files, which may be large. A
    // section larger than maxSectionBytes counts as no resources.
    static PeResources loadResourceSection(const QString& path, qint64 maxSectionBytes);

    [[nodiscard]] bool isLoaded() const { return m_error.isEmpty(); }
    [[nodiscard]] const QString& error() const { return m_error; }

    [[nodiscard]] Found find(QStringView typeName, QStringView name) const;
    // The first resource of a type that Windows numbers (the version information is type 16),
    // first name, first language.
    [[nodiscard]] Found findNumbered(quint16 typeId) const;

private:
    PeResources() = default;

    QByteArray m_image;
    quint64 m_imageAt = 0; // the file offset of m_image's first byte
    QString m_error;
    quint32 m_resourceOffset = 0; // file offset of the resource directory
    quint32 m_resourceRva = 0;
    quint32 m_resourceSize = 0;
    struct Section {
        quint32 virtualAddress;
        quint32 virtualSize;
        quint32 rawOffset;
        quint32 rawSize;
    };
    QList<Section> m_sections;

    [[nodiscard]] std::optional<quint32> fileOffset(quint32 rva) const;
    // The type is matched by typeName, or by typeId when typeName is empty; the resource by
    // name, or the first one when name is empty.
    [[nodiscard]] Found findResource(QStringView typeName, quint16 typeId, QStringView name) const;
};

} // namespace platform
