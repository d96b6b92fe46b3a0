#pragma once

#include "platform/Cp949.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

// Cabinets made by gcab -z at test time, signatures made by minisign, the stand-in updater,
// the update log.
namespace updatetest {

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A publisher's key pair made by minisign (without a password), and its signatures.
class Publisher final {
public:
    Publisher() {
        run({QStringLiteral("-G"), QStringLiteral("-W"), QStringLiteral("-p"), publicKeyFile(),
             QStringLiteral("-s"), secretKeyFile()});
    }

    [[nodiscard]] QString publicKeyFile() const {
        return m_folder.filePath(QStringLiteral("key.pub"));
    }
    [[nodiscard]] QString secretKeyFile() const {
        return m_folder.filePath(QStringLiteral("key.key"));
    }

    // The signature file of content, as `minisign -S` writes it (legacy: `-l`), with minisign's
    // own trusted comment.
    [[nodiscard]] QByteArray sign(const QByteArray& content, bool legacy = false) const {
        const QString file = m_folder.filePath(QStringLiteral("signed"));
        writeBytes(file, content);
        QStringList arguments{QStringLiteral("-S"), QStringLiteral("-s"), secretKeyFile(),
                              QStringLiteral("-m"), file};
        if (legacy)
            arguments.append(QStringLiteral("-l"));
        run(arguments);
        return readFile(file + u".minisig");
    }

private:
    static void writeBytes(const QString& path, const QByteArray& content) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    static void run(const QStringList& arguments) {
        QProcess minisign;
        minisign.start(QStringLiteral(MINISIGN_TOOL), arguments);
        EXPECT_TRUE(minisign.waitForFinished(30000));
        EXPECT_EQ(minisign.exitCode(), 0) << minisign.readAllStandardError().toStdString();
    }

    QTemporaryDir m_folder;
};

// Writes the files into a scratch folder and packs them with gcab -z (their names as given,
// '/' becoming '\'). A name may be replaced afterwards by one that gcab would never write:
// rename = {as packed, as stored}, of the same length (the member table is not checksummed).
inline QByteArray makeCabinet(const QList<std::pair<QString, QByteArray>>& files,
                              const std::pair<QByteArray, QByteArray>& rename = {}) {
    QTemporaryDir scratch;
    QStringList names;
    for (const auto& [name, content] : files) {
        const QString path = scratch.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        names.append(name);
    }
    QProcess gcab;
    gcab.setWorkingDirectory(scratch.path());
    gcab.start(QStringLiteral(GCAB_TOOL),
               QStringList{QStringLiteral("-c"), QStringLiteral("-z"), QStringLiteral("out.cab")} +
                   names);
    EXPECT_TRUE(gcab.waitForFinished(30000));
    EXPECT_EQ(gcab.exitCode(), 0) << gcab.readAllStandardError().toStdString();
    QFile cabinet(scratch.filePath(QStringLiteral("out.cab")));
    EXPECT_TRUE(cabinet.open(QIODevice::ReadOnly));
    QByteArray bytes = cabinet.readAll();
    if (!rename.first.isEmpty()) {
        EXPECT_EQ(rename.first.size(), rename.second.size());
        const qsizetype at = bytes.indexOf(QByteArray(rename.first + '\0'));
        EXPECT_GE(at, 0);
        bytes.replace(at, rename.first.size(), rename.second);
    }
    return bytes;
}

// A shell script standing in for the updater: it writes its arguments, one a line, into
// "updater-args.txt" beside itself.
inline const QByteArray updaterScript = "#!/bin/sh\n"
                                        "here=$(dirname \"$0\")\n"
                                        "printf '%s\\n' \"$@\" > \"$here/args.tmp\"\n"
                                        "mv \"$here/args.tmp\" \"$here/updater-args.txt\"\n";

// What the stand-in updater was started with; waits for it to run (at most 10 s).
inline QByteArray updaterArguments(const QString& folder) {
    QFile args(QDir(folder).filePath(QStringLiteral("updater-args.txt")));
    for (int i = 0; i < 500 && !args.exists(); ++i)
        QTest::qWait(20);
    return args.open(QIODevice::ReadOnly) ? args.readAll() : QByteArray();
}

// Every "Log" value in the update log files of the folder, oldest file first.
inline QStringList logEntries(const QString& programFolder) {
    QStringList entries;
    const QDir logs(QDir(programFolder).filePath(QStringLiteral("UpdateErrLog")));
    for (const QString& name : logs.entryList(QDir::Files, QDir::Name)) {
        QFile file(logs.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.startsWith("Log="))
                entries.append(platform::cp949::decode(line.mid(4).trimmed()));
    }
    return entries;
}

inline void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace updatetest
