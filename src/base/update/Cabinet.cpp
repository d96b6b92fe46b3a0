/*
 * Unpacks a cabinet with libmspack in three passes. The directory is walked first, and every
 * member is checked against the limits, its decoded name and the folder's existing links. Each
 * member is then extracted into a staging folder under its index. Only after that is each one
 * moved to its path by rename. A failure in the first two passes goes through fail, which empties
 * files, and the temporary staging folder is removed when the function returns. A failed rename
 * stops with the members already moved still listed.
 */
#include "update/Cabinet.h"

#include "platform/Cp949.h"
#include "update/CabinetNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <mspack.h>

#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace update {

namespace {

struct DecompressorDeleter {
    void operator()(mscab_decompressor* decompressor) const {
        mspack_destroy_cab_decompressor(decompressor);
    }
};

// Read and seek errors are worded as a cut-short file; format, checksum and decompression errors
// as a damaged cabinet.
QString mspackError(int code) {
    switch (code) {
    case MSPACK_ERR_OPEN:
        return QStringLiteral("cannot open the file");
    case MSPACK_ERR_READ:
    case MSPACK_ERR_SEEK:
        return QStringLiteral("cannot read the file (cut short?)");
    case MSPACK_ERR_WRITE:
        return QStringLiteral("cannot write a member");
    case MSPACK_ERR_SIGNATURE:
        return QStringLiteral("not a cabinet");
    case MSPACK_ERR_DATAFORMAT:
    case MSPACK_ERR_CHECKSUM:
    case MSPACK_ERR_DECRUNCH:
        return QStringLiteral("damaged cabinet");
    case MSPACK_ERR_NOMEMORY:
        return QStringLiteral("out of memory");
    default:
        return QStringLiteral("cabinet error %1").arg(code);
    }
}

// A folder on the way to a member that is not a real folder inside the target: a link (it
// could lead anywhere) or a file.
bool passesThroughLink(const QString& folder, const QString& relative) {
    const QStringList steps = relative.split(u'/');
    QString path = folder;
    // Only the folders before the last step are checked: for "wav/Sound.wav" that is folder/wav. A
    // step that does not exist yet passes, and mkpath creates it later.
    for (qsizetype i = 0; i + 1 < steps.size(); ++i) {
        path += u'/' + steps.at(i);
        const QFileInfo step(path);
        if (step.isSymLink() || (step.exists() && !step.isDir()))
            return true;
    }
    return false;
}

} // namespace

CabinetUnpack extractCabinet(const QString& cabinetPath, const QString& folder,
                             const CabinetLimits& limits) {
    CabinetUnpack result;
    // Clearing files makes a refusal report nothing written; the caller gets a copy of result.
    const auto fail = [&result](const QString& why) {
        result.files.clear();
        result.error = why;
        return result;
    };

    const std::unique_ptr<mscab_decompressor, DecompressorDeleter> decompressor(
        mspack_create_cab_decompressor(nullptr));
    if (!decompressor)
        return fail(QStringLiteral("libmspack is not usable"));
    const QByteArray cabinetName = QFile::encodeName(cabinetPath);
    mscabd_cabinet* cabinet = decompressor->open(decompressor.get(), cabinetName.constData());
    if (!cabinet)
        return fail(mspackError(decompressor->last_error(decompressor.get())));
    // Declared after decompressor, so the cabinet is closed before the decompressor is destroyed.
    const auto closeCabinet =
        qScopeGuard([&] { decompressor->close(decompressor.get(), cabinet); });

    struct Member {
        mscabd_file* file;
        QString path;
    };
    std::vector<Member> members;
    quint64 unpacked = 0;
    for (mscabd_file* file = cabinet->files; file; file = file->next) {
        if (qsizetype(members.size()) >= limits.maxMembers)
            return fail(QStringLiteral("more than %1 members").arg(limits.maxMembers));
        unpacked += file->length; // at most 4 GiB a member, summed over a bounded count
        if (unpacked > limits.maxUnpackedBytes)
            return fail(QStringLiteral("more than %1 bytes unpacked").arg(limits.maxUnpackedBytes));
        const QString name = (file->attribs & MSCAB_ATTRIB_UTF_NAME)
                                 ? QString::fromUtf8(file->filename)
                                 : platform::cp949::decode(file->filename);
        const std::optional<QString> path = memberPath(name);
        if (!path)
            return fail(u"refused member name \"" + name + u'"');
        if (passesThroughLink(folder, *path))
            return fail(u"member \"" + name + u"\" would be written through a link");
        members.push_back({file, *path});
    }

    // Beside the target, so that the final moves stay on one file system.
    QTemporaryDir staging(QDir(folder).filePath(QStringLiteral(".unpack-XXXXXX")));
    if (!staging.isValid())
        return fail(staging.errorString());
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Staged files are named by index only, so member names never form paths inside the
        // staging folder and two members cannot meet there.
        const QByteArray staged = QFile::encodeName(staging.filePath(QString::number(i)));
        const int code =
            decompressor->extract(decompressor.get(), members[i].file, staged.constData());
        if (code != MSPACK_ERR_OK)
            return fail(members[i].path + u": " + mspackError(code));
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        const QString target = QDir(folder).filePath(members[i].path);
        QDir().mkpath(QFileInfo(target).path());
        std::error_code error;
        // A rename replaces a link that stands at the target itself, never what it points to.
        std::filesystem::rename(
            QFile::encodeName(staging.filePath(QString::number(i))).toStdString(),
            QFile::encodeName(target).toStdString(), error);
        if (error) {
            // Not through fail: the members already moved stay in files, and the error names the
            // one that stopped.
            result.error = members[i].path + u": " + QString::fromStdString(error.message());
            return result;
        }
        result.files.append(members[i].path);
    }
    return result;
}

} // namespace update
