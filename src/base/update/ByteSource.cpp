/*
 * inside admits a range only when its end fits in 64 bits, lies within the source and is at most
 * maxRead long. The u16, u32 and u64 readers fetch that many bytes through the virtual read and
 * decode them little-endian.
 */
#include "update/ByteSource.h"

#include <QFile>
#include <QtEndian>

namespace update {

namespace {

// The range [offset, offset + length) lies within size bytes and is small enough to read.
bool inside(quint64 offset, quint64 length, quint64 size) {
    const std::optional<quint64> end = checkedAdd(offset, length);
    // With a 100-byte source, offset 96 and length 4 pass; offset 97 fails, as does an offset near
    // 2^64 whose end would wrap.
    return end && *end <= size && length <= ByteSource::maxRead;
}

template <typename T> std::optional<T> little(const ByteSource& source, quint64 offset) {
    const std::optional<QByteArray> bytes = source.read(offset, sizeof(T));
    if (!bytes)
        return std::nullopt;
    return qFromLittleEndian<T>(bytes->constData());
}

} // namespace

std::optional<quint64> checkedAdd(quint64 a, quint64 b) {
    quint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return std::nullopt;
    return sum;
}

std::optional<quint64> checkedMultiply(quint64 a, quint64 b) {
    quint64 product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return std::nullopt;
    return product;
}

std::optional<quint16> ByteSource::u16(quint64 offset) const {
    return little<quint16>(*this, offset);
}

std::optional<quint32> ByteSource::u32(quint64 offset) const {
    return little<quint32>(*this, offset);
}

std::optional<quint64> ByteSource::u64(quint64 offset) const {
    return little<quint64>(*this, offset);
}

std::optional<QByteArray> MemoryBytes::read(quint64 offset, quint64 length) const {
    if (!inside(offset, length, quint64(m_bytes.size())))
        return std::nullopt;
    return QByteArray(m_bytes.data() + offset, qsizetype(length));
}

std::optional<QByteArray> FileBytes::read(quint64 offset, quint64 length) const {
    const qint64 size = m_file.size();
    // The size is checked before the seek, so a range past the end is refused rather than read
    // short; a short read afterwards is refused too.
    if (size < 0 || !inside(offset, length, quint64(size)) || !m_file.seek(qint64(offset)))
        return std::nullopt;
    QByteArray bytes = m_file.read(qint64(length));
    if (quint64(bytes.size()) != length)
        return std::nullopt;
    return bytes;
}

} // namespace update
