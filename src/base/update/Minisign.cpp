/*
 * Parses minisign key and signature texts and checks them with libsodium's Ed25519 and BLAKE2b.
 * Parsing splits the text into lines and base64-decodes each field with an exact expected length,
 * so a truncated or padded line is rejected rather than cut. Both verify functions first call
 * signer, which picks the trusted key by id and checks the signature over the trusted comment.
 * Only then is the message read, and verdictOn checks the main signature over the data itself or,
 * for a prehashed signature, over its 64-byte BLAKE2b hash.
 */
#include "update/Minisign.h"

#include <QFile>

#include <sodium.h>

#include <algorithm>
#include <variant>

namespace update::minisign {

namespace {

constexpr QByteArrayView untrustedPrefix = "untrusted comment: ";
constexpr QByteArrayView trustedPrefix = "trusted comment: ";
constexpr qsizetype keyIdSize = 8;
constexpr qsizetype signatureSize = crypto_sign_BYTES;
constexpr qsizetype hashSize = crypto_generichash_BYTES_MAX; // BLAKE2b-512

// The lines of a text, without their ends (LF or CR LF).
QList<QByteArrayView> lines(QByteArrayView text) {
    QList<QByteArrayView> result;
    while (!text.isEmpty()) {
        qsizetype end = text.indexOf('\n');
        QByteArrayView line = end < 0 ? text : text.first(end);
        text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        result.append(line);
    }
    return result;
}

std::optional<QByteArray> base64(QByteArrayView line, qsizetype size) {
    // Strict decoding after trimming spaces; the size must match exactly, for example 74 bytes (2
    // + 8 + 64) for a signature line.
    const auto decoded = QByteArray::fromBase64Encoding(line.trimmed().toByteArray(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != size)
        return std::nullopt;
    return decoded.decoded;
}

bool ed25519(const QByteArray& signature, QByteArrayView message, const QByteArray& key) {
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                       reinterpret_cast<const unsigned char*>(message.data()),
                                       quint64(message.size()),
                                       reinterpret_cast<const unsigned char*>(key.data())) == 0;
}

// The key that made the signature, and its signature over the trusted comment: the checks
// before the signed bytes are read.
std::variant<Verdict, const PublicKey*> signer(const Signature& signature,
                                               const QList<PublicKey>& trusted) {
    // When libsodium fails to start, every check ends here, before any key is looked at.
    if (sodium_init() < 0)
        return Verdict::Unreadable;
    // The first trusted key with the signature's id is used; a duplicate id later in the list is
    // never tried.
    const auto key = std::find_if(trusted.begin(), trusted.end(),
                                  [&](const PublicKey& k) { return k.id == signature.keyId; });
    if (key == trusted.end())
        return Verdict::UnknownKey;
    // The comment signature covers the 64-byte signature followed by the trusted comment, so a
    // change to either gives CommentChanged before the message is ever read.
    if (!ed25519(signature.commentSignature,
                 QByteArray(signature.signature + signature.trustedComment), key->key))
        return Verdict::CommentChanged;
    return &*key;
}

// The signature over the message: the file itself, or its BLAKE2b-512 hash when prehashed.
Verdict verdictOn(const Signature& signature, QByteArrayView message, const PublicKey& key) {
    return ed25519(signature.signature, message, key.key) ? Verdict::Valid : Verdict::BadSignature;
}

} // namespace

std::optional<PublicKey> parsePublicKey(QByteArrayView text) {
    // The first line that is neither blank nor an untrusted comment must be the key; if it does
    // not decode, no later line is tried.
    for (const QByteArrayView line : lines(text)) {
        if (line.trimmed().isEmpty() || line.startsWith(untrustedPrefix))
            continue;
        const std::optional<QByteArray> decoded =
            base64(line, 2 + keyIdSize + crypto_sign_PUBLICKEYBYTES);
        if (!decoded || !decoded->startsWith("Ed"))
            return std::nullopt;
        return PublicKey{decoded->mid(2, keyIdSize), decoded->mid(2 + keyIdSize), QString()};
    }
    return std::nullopt;
}

ParsedSignature parseSignature(QByteArrayView text) {
    const QList<QByteArrayView> all = lines(text);
    // The layout is fixed: untrusted comment, signature, trusted comment, comment signature; lines
    // after the fourth are ignored.
    if (all.size() < 4 || !all.at(0).startsWith(untrustedPrefix) ||
        !all.at(2).startsWith(trustedPrefix))
        return {std::nullopt, QStringLiteral("not a minisign signature file")};
    const std::optional<QByteArray> first = base64(all.at(1), 2 + keyIdSize + signatureSize);
    const std::optional<QByteArray> second = base64(all.at(3), signatureSize);
    if (!first || !second)
        return {std::nullopt, QStringLiteral("not a minisign signature file")};
    Signature signature;
    // ED marks a signature over the BLAKE2b hash and Ed one over the file itself; any other tag is
    // refused.
    if (first->startsWith("ED"))
        signature.prehashed = true;
    else if (first->startsWith("Ed"))
        signature.prehashed = false;
    else
        return {std::nullopt, QStringLiteral("unknown signature algorithm")};
    signature.keyId = first->mid(2, keyIdSize);
    signature.signature = first->mid(2 + keyIdSize);
    // Kept byte for byte after the prefix and untrimmed, since the comment signature covers it
    // exactly.
    signature.trustedComment = all.at(2).sliced(trustedPrefix.size()).toByteArray();
    signature.commentSignature = *second;
    return {signature, QString()};
}

QString keyIdText(const QByteArray& id) {
    // Reversed before hex: id bytes 01 02 03 04 05 06 07 08 show as 0807060504030201.
    QByteArray reversed = id;
    std::reverse(reversed.begin(), reversed.end());
    return QString::fromLatin1(reversed.toHex().toUpper());
}

Verdict verifyBytes(const Signature& signature, const QList<PublicKey>& trusted,
                    QByteArrayView data) {
    const auto found = signer(signature, trusted);
    if (const Verdict* verdict = std::get_if<Verdict>(&found))
        return *verdict;
    const PublicKey& key = *std::get<const PublicKey*>(found);
    if (!signature.prehashed)
        return verdictOn(signature, data, key);
    QByteArray hash(hashSize, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char*>(hash.data()), hashSize,
                       reinterpret_cast<const unsigned char*>(data.data()), quint64(data.size()),
                       nullptr, 0);
    return verdictOn(signature, hash, key);
}

Verdict verifyFile(const Signature& signature, const QList<PublicKey>& trusted,
                   const QString& path) {
    const auto found = signer(signature, trusted);
    if (const Verdict* verdict = std::get_if<Verdict>(&found))
        return *verdict;
    const PublicKey& key = *std::get<const PublicKey*>(found);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Verdict::Unreadable;
    if (!signature.prehashed) {
        // The legacy signature covers the whole file: mapped, not read into memory.
        const qint64 size = file.size();
        // An empty file is not mapped; it is checked as a null view of size zero.
        const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
        if (size > 0 && !mapped)
            return Verdict::Unreadable;
        return verdictOn(signature, QByteArrayView(mapped, size), key);
    }
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, hashSize);
    // 64 KiB at a time, so memory use does not grow with the file.
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(chunk.data(), chunk.size());
        // A read error ends the check as Unreadable; a read of zero bytes means the end of the
        // file.
        if (got < 0)
            return Verdict::Unreadable;
        if (got == 0)
            break;
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(chunk.data()),
                                  quint64(got));
    }
    QByteArray hash(hashSize, Qt::Uninitialized);
    crypto_generichash_final(&state, reinterpret_cast<unsigned char*>(hash.data()), hashSize);
    return verdictOn(signature, hash, key);
}

} // namespace update::minisign
