/*
 * Reads resources out of a Windows PE file without loading it as a library. fromBytes checks the
 * DOS and PE signatures, records the resource data directory and the section table, and maps the
 * resource RVA to a file offset; load feeds it the whole file, while loadResourceSection feeds it
 * the first 64 KiB and then keeps only the section holding the resource tree. findResource walks
 * the tree's type, name and language levels and maps the chosen data entry back to file bytes
 * through fileOffset. Every read goes through Bytes, so a short or damaged file gives an error
 * instead of reading past the image.
 */
#include "platform/PeResources.h"

#include <QFile>
#include <QtEndian>

namespace platform {

namespace {

// Set in an entry's name field when the name is a string, and in its target when that is a
// subdirectory; the low 31 bits are then an offset from the resource root.
constexpr quint32 highBit = 0x80000000u;
// The resource table is the third of the optional header's data directories.
constexpr int resourceDirectoryIndex = 2;
// Header bytes read by loadResourceSection; a file whose section table ends beyond them is
// rejected as not a Windows library.
constexpr qint64 maxHeaderBytes = 64 * 1024;

// Bounds-checked little-endian reads, by file offset, from the part of the file that starts at
// base. Offsets come from 32-bit fields, so no sum here reaches 2^64.
class Bytes final {
public:
    explicit Bytes(const QByteArray& data, quint64 base = 0)
        : m_data(data)
        , m_base(base) {}

    [[nodiscard]] bool has(quint64 offset, quint64 length) const {
        return offset >= m_base && offset - m_base + length <= quint64(m_data.size());
    }
    [[nodiscard]] const char* at(quint64 offset) const {
        return m_data.constData() + (offset - m_base);
    }
    [[nodiscard]] std::optional<quint16> u16(quint64 offset) const {
        if (!has(offset, 2))
            return std::nullopt;
        return qFromLittleEndian<quint16>(at(offset));
    }
    [[nodiscard]] std::optional<quint32> u32(quint64 offset) const {
        if (!has(offset, 4))
            return std::nullopt;
        return qFromLittleEndian<quint32>(at(offset));
    }

private:
    const QByteArray& m_data;
    quint64 m_base;
};

} // namespace

PeResources PeResources::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        PeResources library;
        library.m_error = file.errorString();
        return library;
    }
    return fromBytes(file.readAll());
}

PeResources PeResources::loadResourceSection(const QString& path, qint64 maxSectionBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        PeResources library;
        library.m_error = file.errorString();
        return library;
    }
    PeResources library = fromBytes(file.read(maxHeaderBytes));
    if (!library.isLoaded() || library.m_resourceRva == 0)
        return library;
    const quint64 root = library.m_resourceOffset;
    for (const Section& section : std::as_const(library.m_sections)) {
        // The section whose raw bytes contain the root's file offset: raw offset 0x400 and size
        // 0x200 hold a root at 0x500.
        if (root < section.rawOffset || root - section.rawOffset >= section.rawSize)
            continue;
        // Only the first such section is tried; if it is larger than the bound or the seek fails,
        // the search ends. Its bytes replace the header image, and m_imageAt lets Bytes keep
        // addressing them by file offset.
        if (qint64(section.rawSize) <= maxSectionBytes && file.seek(section.rawOffset)) {
            library.m_image = file.read(section.rawSize);
            library.m_imageAt = section.rawOffset;
            return library;
        }
        break;
    }
    library.m_resourceRva = 0; // not readable within the bound: no resources
    return library;
}

PeResources PeResources::fromBytes(QByteArray image) {
    PeResources library;
    library.m_image = std::move(image);
    const Bytes bytes(library.m_image);
    auto notPe = [&library] {
        library.m_error = QStringLiteral("not a Windows library");
        return library;
    };

    if (!library.m_image.startsWith("MZ"))
        return notPe();
    // The dword at 0x3c gives the PE signature's offset; the 24 bytes there cover the signature
    // and the 20-byte COFF header read next.
    const auto peOffset = bytes.u32(0x3c);
    if (!peOffset || !bytes.has(*peOffset, 24) ||
        library.m_image.mid(*peOffset, 4) != QByteArray("PE\0\0", 4))
        return notPe();
    const quint64 coff = *peOffset + 4;
    const auto sectionCount = bytes.u16(coff + 2);
    const auto optionalSize = bytes.u16(coff + 16);
    const quint64 optional = coff + 20;
    const auto magic = bytes.u16(optional);
    // 0x10b marks PE32 and 0x20b PE32+, whose optional header has 16 more bytes before the data
    // directories: 92/96 against 108/112.
    if (!sectionCount || !optionalSize || !magic || (*magic != 0x10b && *magic != 0x20b))
        return notPe();
    const bool pe32plus = *magic == 0x20b;
    const auto directoryCount = bytes.u32(optional + (pe32plus ? 108 : 92));
    const quint64 directories = optional + (pe32plus ? 112 : 96);
    if (directoryCount && *directoryCount > resourceDirectoryIndex) {
        const quint64 entry = directories + resourceDirectoryIndex * 8;
        // The resource entry (RVA, then size) is read only when the directory count reaches it and
        // its 8 bytes lie inside the optional header's stated size.
        if (entry + 8 <= optional + *optionalSize) {
            library.m_resourceRva = bytes.u32(entry).value_or(0);
            library.m_resourceSize = bytes.u32(entry + 4).value_or(0);
        }
    }

    const quint64 sectionTable = optional + *optionalSize;
    for (quint16 i = 0; i < *sectionCount; ++i) {
        const quint64 at = sectionTable + i * 40ull;
        const auto virtualSize = bytes.u32(at + 8);
        const auto virtualAddress = bytes.u32(at + 12);
        const auto rawSize = bytes.u32(at + 16);
        const auto rawOffset = bytes.u32(at + 20);
        if (!virtualSize || !virtualAddress || !rawSize || !rawOffset)
            return notPe();
        library.m_sections.append({*virtualAddress, *virtualSize, *rawOffset, *rawSize});
    }
    if (library.m_resourceRva != 0) {
        const auto offset = library.fileOffset(library.m_resourceRva);
        // A resource RVA that no section backs with file bytes is dropped, so find reports that
        // the library has no resources.
        if (offset)
            library.m_resourceOffset = *offset;
        else
            library.m_resourceRva = 0;
    }
    return library;
}

std::optional<quint32> PeResources::fileOffset(quint32 rva) const {
    for (const Section& section : m_sections) {
        // A section spans the larger of its virtual and raw sizes, so an RVA past its raw data is
        // claimed here and refused below. With VA 0x1000, raw offset 0x400, raw size 0x200 and
        // virtual size 0x300, RVA 0x1150 gives 0x550 and RVA 0x1250 gives nullopt.
        const quint32 extent = std::max(section.virtualSize, section.rawSize);
        if (rva >= section.virtualAddress && rva - section.virtualAddress < extent) {
            const quint32 delta = rva - section.virtualAddress;
            if (delta >= section.rawSize)
                return std::nullopt; // not backed by the file
            quint32 offset = 0;
            if (__builtin_add_overflow(section.rawOffset, delta, &offset))
                return std::nullopt; // past the largest file offset
            return offset;
        }
    }
    return std::nullopt;
}

PeResources::Found PeResources::find(QStringView typeName, QStringView name) const {
    return findResource(typeName, 0, name);
}

PeResources::Found PeResources::findNumbered(quint16 typeId) const {
    return findResource({}, typeId, {});
}

PeResources::Found PeResources::findResource(QStringView typeName, quint16 typeId,
                                             QStringView name) const {
    if (!isLoaded())
        return {std::nullopt, m_error};
    if (m_resourceRva == 0)
        return {std::nullopt, QStringLiteral("the library has no resources")};
    const Bytes bytes(m_image, m_imageAt);
    const quint64 root = m_resourceOffset;

    // The entry of a directory whose name (or, with a wanted id, whose number) matches, or its
    // first entry when neither is given.
    auto lookup = [&](quint64 directory, QStringView wanted,
                      quint16 wantedId = 0) -> std::optional<quint32> {
        // A directory is a 16-byte header, with its named and numbered entry counts at 12 and 14,
        // followed by 8-byte entries of both kinds: name field, then target.
        const auto namedCount = bytes.u16(directory + 12);
        const auto idCount = bytes.u16(directory + 14);
        if (!namedCount || !idCount)
            return std::nullopt;
        const int count = *namedCount + *idCount;
        for (int i = 0; i < count; ++i) {
            const quint64 entry = directory + 16 + i * 8ull;
            const auto nameField = bytes.u32(entry);
            const auto target = bytes.u32(entry + 4);
            if (!nameField || !target)
                return std::nullopt;
            // The number is compared with the whole name field; a string-named entry has the high
            // bit set and never equals it.
            if (wantedId != 0) {
                if (*nameField == wantedId)
                    return *target;
                continue;
            }
            if (wanted.isEmpty())
                return *target;
            if (!(*nameField & highBit))
                continue; // a numeric id
            // A string name sits at its offset from the root as a 16-bit count of UTF-16 units
            // followed by the units. A name outside the image ends the search with nothing found.
            const quint64 text = root + (*nameField & ~highBit);
            const auto length = bytes.u16(text);
            if (!length || !bytes.has(text + 2, *length * 2ull))
                return std::nullopt;
            const QString entryName =
                QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.at(text + 2)), *length);
            if (entryName.compare(wanted, Qt::CaseInsensitive) == 0)
                return *target;
        }
        return std::nullopt;
    };
    auto subdirectory = [&](std::optional<quint32> target) -> std::optional<quint64> {
        if (!target || !(*target & highBit))
            return std::nullopt;
        return root + (*target & ~highBit);
    };

    const auto typeDirectory =
        subdirectory(lookup(root, typeName, typeName.isEmpty() ? typeId : 0));
    if (!typeDirectory)
        return {std::nullopt, u"no resource type " + (typeName.isEmpty() ? QString::number(typeId)
                                                                         : typeName.toString())};
    const auto nameDirectory = subdirectory(lookup(*typeDirectory, name));
    if (!nameDirectory)
        return {std::nullopt, u"no resource " + name};
    // The language level is not chosen: its first entry is taken, and it must be a data entry, not
    // another directory.
    const auto dataEntry = lookup(*nameDirectory, {});
    if (!dataEntry || (*dataEntry & highBit))
        return {std::nullopt, u"damaged resource " + name};
    const auto dataRva = bytes.u32(root + *dataEntry);
    const auto dataSize = bytes.u32(root + *dataEntry + 4);
    const auto dataOffset = dataRva ? fileOffset(*dataRva) : std::nullopt;
    // The data's RVA is mapped to a file offset and its bytes must lie within the loaded image, so
    // after loadResourceSection data outside that section reads as damaged.
    if (!dataSize || !dataOffset || !bytes.has(*dataOffset, *dataSize))
        return {std::nullopt, u"damaged resource " + name};
    return {QByteArray(bytes.at(*dataOffset), *dataSize), QString()};
}

} // namespace platform
