#pragma once

#include "update/HttpGet.h"
#include "update/Minisign.h"
#include "update/UpdateTrust.h"

#include <QString>
#include <QUrl>

#include <optional>

// The signature of a file from the update server: "<file>.minisig" beside it, checked against
// the keys this PC trusts. Every refusal comes with its reason in words an installer can act
// on; it goes to the update log.
namespace update {

inline constexpr qint64 maxSignatureBytes = 4 * 1024;

// The signature's address: the file's with ".minisig" added.
[[nodiscard]] QUrl signatureUrl(const QUrl& file);

struct FetchedSignature {
    std::optional<minisign::Signature> signature;
    std::optional<QString> refusal; // why there is none
};

// Fetches and reads the signature of the file at fileUrl; refused at once, without a request,
// when this PC trusts no key.
[[nodiscard]] FetchedSignature fetchSignature(const QUrl& fileUrl, const UpdatePolicy& policy,
                                              HttpBounds bounds);

// Why the file named fileName is refused after the check gave verdict; nullopt when it is
// valid.
[[nodiscard]] std::optional<QString> refusal(minisign::Verdict verdict, const QString& fileName,
                                             const minisign::Signature& signature,
                                             const UpdatePolicy& policy);

} // namespace update
