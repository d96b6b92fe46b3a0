#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

class QFile;

// Bounded reads from a program file or from bytes in memory: a reader asks for the few bytes it
// needs at an offset, and gets them only when the whole range lies inside. Offsets and lengths
// come from the file itself, so every sum is checked for overflow.
namespace update {

class ByteSource {
public:
    // No single read is larger: a header field never is, and a damaged size cannot make the
    // reader allocate the file.
    static constexpr quint64 maxRead = 1 << 20;

    virtual ~ByteSource() = default;
    // Exactly length bytes from offset; nullopt when the range is not wholly inside, longer than
    // maxRead, or cannot be read.
    [[nodiscard]] virtual std::optional<QByteArray> read(quint64 offset, quint64 length) const = 0;

    [[nodiscard]] std::optional<quint16> u16(quint64 offset) const;
    [[nodiscard]] std::optional<quint32> u32(quint64 offset) const;
    [[nodiscard]] std::optional<quint64> u64(quint64 offset) const;
};

// a + b, or nullopt when the sum does not fit.
[[nodiscard]] std::optional<quint64> checkedAdd(quint64 a, quint64 b);
// a * b, or nullopt when the product does not fit.
[[nodiscard]] std::optional<quint64> checkedMultiply(quint64 a, quint64 b);

class MemoryBytes final : public ByteSource {
public:
    explicit MemoryBytes(QByteArrayView bytes)
        : m_bytes(bytes) {}
    [[nodiscard]] std::optional<QByteArray> read(quint64 offset, quint64 length) const override;

private:
    QByteArrayView m_bytes;
};

// An open file, read with seek and read; the file stays the caller's.
class FileBytes final : public ByteSource {
public:
    explicit FileBytes(QFile& file)
        : m_file(file) {}
    [[nodiscard]] std::optional<QByteArray> read(quint64 offset, quint64 length) const override;

private:
    QFile& m_file;
};

} // namespace update
