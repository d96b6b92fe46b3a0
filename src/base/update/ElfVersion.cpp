/*
 * Finds the section named ".plenvo.version" in a 64-bit little-endian ELF file and returns the
 * 16-bit little-endian value at byte 2 of that section, or -1. The file header gives the section
 * header table's offset, entry size, count and the index of the section names' section. section
 * reads one header, and namedVersion checks a name in the names' section. Every read goes through
 * ByteSource's bounds.
 */
#include "update/ElfVersion.h"

namespace update {

namespace {

constexpr quint64 sectionHeaderSize = 64; // Elf64_Shdr
constexpr QByteArrayView versionSection = ".plenvo.version";

struct Section {
    quint32 nameAt; // in the section names' section
    quint64 offset;
    quint64 size;
};

std::optional<Section> section(const ByteSource& file, quint64 table, quint16 entrySize,
                               quint16 index) {
    const std::optional<quint64> relative = checkedMultiply(index, entrySize);
    const std::optional<quint64> at = relative ? checkedAdd(table, *relative) : std::nullopt;
    const std::optional<QByteArray> header = at ? file.read(*at, sectionHeaderSize) : std::nullopt;
    if (!header)
        return std::nullopt;
    const MemoryBytes fields(*header);
    // An Elf64_Shdr holds the name offset, file offset and size at bytes 0, 24 and 32, all inside
    // the 64 bytes just read.
    return Section{*fields.u32(0), *fields.u64(24), *fields.u64(32)};
}

// The name at nameAt of the names' section is ".plenvo.version", ended by a zero byte or by the
// end of that section.
bool namedVersion(const ByteSource& file, const Section& names, quint32 nameAt) {
    if (nameAt >= names.size)
        return false;
    const quint64 left = names.size - nameAt;
    const quint64 wanted = quint64(versionSection.size());
    if (left < wanted)
        return false;
    const std::optional<quint64> at = checkedAdd(names.offset, nameAt);
    // One byte past the name is read when the section has it, so ".plenvo.versionX" fails on its
    // last byte, while a name ending exactly at the section's end passes.
    const std::optional<QByteArray> name =
        at ? file.read(*at, std::min(left, wanted + 1)) : std::nullopt;
    return name && name->startsWith(versionSection) &&
           (name->size() == versionSection.size() || name->back() == '\0');
}

} // namespace

int minorFromElf(const ByteSource& file) {
    const std::optional<QByteArray> ident = file.read(0, 6);
    if (!ident || *ident != QByteArrayView("\x7f"
                                           "ELF\x02\x01"))
        return -1;
    const auto table = file.u64(0x28);
    const auto entrySize = file.u16(0x3a);
    const auto count = file.u16(0x3c);
    const auto namesIndex = file.u16(0x3e);
    if (!table || !entrySize || !count || !namesIndex || *entrySize < sectionHeaderSize ||
        *namesIndex >= *count)
        return -1;
    const std::optional<Section> names = section(file, *table, *entrySize, *namesIndex);
    if (!names || !checkedAdd(names->offset, names->size))
        return -1;
    // The first section with the wanted name decides: if it is shorter than 8 bytes or unreadable,
    // the result is -1. An unreadable header before it also gives -1.
    for (quint16 i = 0; i < *count; ++i) {
        const std::optional<Section> candidate = section(file, *table, *entrySize, i);
        if (!candidate)
            return -1;
        if (!namedVersion(file, *names, candidate->nameAt))
            continue;
        const std::optional<QByteArray> numbers =
            candidate->size >= 8 ? file.read(candidate->offset, 8) : std::nullopt;
        return numbers ? int(*MemoryBytes(*numbers).u16(2)) : -1;
    }
    return -1;
}

} // namespace update
