#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// Signatures in minisign's format (Ed25519), checked with libsodium: a publisher signs a file
// with `minisign -S` and the board checks it against the public keys it trusts.
//
// A public key file: a line "untrusted comment: ...", then the base64 of "Ed", the key id (8
// bytes) and the key (32 bytes). A signature file: "untrusted comment: ...", the base64 of the
// algorithm ("ED": the signature covers the BLAKE2b-512 hash of the file, minisign's default;
// "Ed": it covers the file itself, `minisign -l`), the key id and the signature (64 bytes);
// "trusted comment: ..." and the base64 of a second signature over the first one followed by
// the trusted comment.
namespace update::minisign {

struct PublicKey {
    QByteArray id;  // 8 bytes
    QByteArray key; // 32 bytes
    QString file;   // where it was read, for the log
};

struct Signature {
    bool prehashed = true;
    QByteArray keyId;     // 8 bytes
    QByteArray signature; // 64 bytes
    QByteArray trustedComment;
    QByteArray commentSignature; // 64 bytes
};

// The key of a public key file's text; nullopt when it is not one.
[[nodiscard]] std::optional<PublicKey> parsePublicKey(QByteArrayView text);

struct ParsedSignature {
    std::optional<Signature> signature;
    QString error; // why the text is not a signature
};
[[nodiscard]] ParsedSignature parseSignature(QByteArrayView text);

// A key id as minisign shows it ("untrusted comment: minisign public key 5A3F...").
[[nodiscard]] QString keyIdText(const QByteArray& id);

// What the check found. Anything but Valid refuses the file.
enum class Verdict {
    Valid,
    UnknownKey,     // signed by a key that is not among the trusted ones
    BadSignature,   // the file is not the one that was signed
    CommentChanged, // the trusted comment is not the one that was signed
    Unreadable,     // the file to check could not be read
};

[[nodiscard]] Verdict verifyBytes(const Signature& signature, const QList<PublicKey>& trusted,
                                  QByteArrayView data);
// The same for a file on disk, read as it is hashed (a prehashed signature) or mapped (a legacy
// one), never held in memory whole.
[[nodiscard]] Verdict verifyFile(const Signature& signature, const QList<PublicKey>& trusted,
                                 const QString& path);

} // namespace update::minisign
