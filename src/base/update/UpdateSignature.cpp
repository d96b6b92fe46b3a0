/*
 * Derives a signature's address from its file's address, downloads and parses that signature, and
 * turns a verification verdict into a refusal text. fetchSignature refuses before any request when
 * no key is trusted. It then checks the transport, the HTTP status and the parse, in that order.
 * Each failure gives a refusal and no signature. refusal maps each minisign verdict to one
 * sentence, and for an unknown key it lists the trusted ones through trustedKeyList.
 */
#include "update/UpdateSignature.h"

namespace update {

namespace {

// Lists each trusted key as its id text followed by its file in parentheses, joined by ", ". No
// keys gives an empty list.
QString trustedKeyList(const UpdatePolicy& policy) {
    QStringList keys;
    for (const minisign::PublicKey& key : policy.keys)
        keys.append(minisign::keyIdText(key.id) + u" (" + key.file + u')');
    return keys.join(u", ");
}

} // namespace

QUrl signatureUrl(const QUrl& file) {
    QUrl signature = file;
    signature.setPath(file.path() + u".minisig");
    return signature;
}

FetchedSignature fetchSignature(const QUrl& fileUrl, const UpdatePolicy& policy,
                                HttpBounds bounds) {
    if (policy.keys.isEmpty())
        return {std::nullopt,
                u"this PC trusts no update key: there is no minisign public key (*.pub) in " +
                    policy.places.keyFolders.join(u" or ") +
                    u". Install the publisher's key there, or set ALLOW_UNSIGNED=1 in " +
                    policy.places.configFile};
    const QUrl url = signatureUrl(fileUrl);
    const HttpAnswer answer =
        httpGet(url, {bounds, maxSignatureBytes, nullptr, policy.places.certificateAuthorities});
    if (answer.failure)
        return {std::nullopt, u"the signature " + url.fileName() + u" could not be fetched: " +
                                  answer.failure->trimmed()};
    // Any status other than 200 counts as unsigned and names that status, e.g. "V.cab is not
    // signed (V.cab.minisig: 404 Not Found)".
    if (answer.status != 200)
        return {std::nullopt, fileUrl.fileName() + u" is not signed (" + url.fileName() + u": " +
                                  QString::number(answer.status) + u' ' + answer.statusText + u')'};
    minisign::ParsedSignature parsed = minisign::parseSignature(answer.body);
    if (!parsed.signature)
        return {std::nullopt, url.fileName() + u": " + parsed.error};
    return {std::move(parsed.signature), std::nullopt};
}

std::optional<QString> refusal(minisign::Verdict verdict, const QString& fileName,
                               const minisign::Signature& signature, const UpdatePolicy& policy) {
    switch (verdict) {
    case minisign::Verdict::Valid:
        return std::nullopt;
    case minisign::Verdict::UnknownKey:
        return fileName + u" is signed by the key " + minisign::keyIdText(signature.keyId) +
               u", which this PC does not trust (trusted: " + trustedKeyList(policy) + u')';
    case minisign::Verdict::BadSignature:
        return u"the signature does not match " + fileName +
               u": the file was changed after it was signed, or the signature is another file's";
    case minisign::Verdict::CommentChanged:
        return u"the trusted comment in the signature of " + fileName +
               u" was changed after it was signed";
    // Unreadable leaves the switch for the shared last return, which also catches any verdict
    // value outside the listed cases.
    case minisign::Verdict::Unreadable:
        break;
    }
    return fileName + u" could not be read to check its signature";
}

} // namespace update
