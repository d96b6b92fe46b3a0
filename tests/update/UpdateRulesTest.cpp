#include "update/CabinetNames.h"
#include "update/FileVersion.h"
#include "update/VersionCompare.h"
#include "update/VersionFile.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(VersionFileTest, TheLastVersionLineCountsLettersGiveMinusOneNoneGivesZero) {
    const struct {
        const char16_t* file;
        int version;
    } cases[] = {
        {u"#version=5", 5},
        {u"name=Brontix\r\n#version=6\r\nsize=1\r\n", 6},
        {u"   #version=7  \t\r\n", 7},
        {u"#version=9\n#version=4\n", 4},
        {u"#version=4\n#version=abc\n", -1},
        {u"#version=abc\n#version=4\n", 4},
        {u"#version=", -1},
        {u"#version=6x", -1},
        {u"#version=99999999999", -1},
        {u"#Version=6\n# version=6\nversion=6\n x#version=6", 0},
        {u"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(update::remoteVersion(QStringView(c.file)), c.version)
            << QString::fromUtf16(c.file).toStdString();
}

TEST(VersionCompareTest, OnlyAKnownOlderProgramUpdates) {
    const struct {
        int local;
        int remote;
        bool update;
    } cases[] = {{5, 5, false}, {5, 6, true},   {5, 4, false},  {0, 1, true},
                 {0, 0, false}, {-1, 6, false}, {5, -1, false}, {5, 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(update::offersUpdate(c.local, c.remote), c.update) << c.local << " " << c.remote;
}

TEST(CabinetNamesTest, NamesThatWouldLeaveTheFolderAreRefused) {
    const struct {
        const char16_t* name;
        std::optional<QString> path;
    } cases[] = {
        {u"Ostra_Update.exe", QStringLiteral("Ostra_Update.exe")},
        {u"wav\\Sound.wav", QStringLiteral("wav/Sound.wav")},
        {u"a.b/c..d", QStringLiteral("a.b/c..d")},
        {u"..\\..\\x", std::nullopt},
        {u"../x", std::nullopt},
        {u"wav\\..\\..\\x", std::nullopt},
        {u"..", std::nullopt},
        {u". .", std::nullopt},
        {u"\\x", std::nullopt},
        {u"/etc/x", std::nullopt},
        {u"\\\\server\\share\\x", std::nullopt},
        {u"C:\\x", std::nullopt},
        {u"C:x", std::nullopt},
        {u"x:stream", std::nullopt},
        {u"wav\\", std::nullopt},
        {u"a\\\\b", std::nullopt},
        {u"a\nb", std::nullopt},
        {u"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(update::memberPath(QStringView(c.name)), c.path)
            << QString::fromUtf16(c.name).toStdString();
}

TEST(FileVersionTest, TheMinorPartOfTheProgramFilesVersion) {
    QTemporaryDir folder;
    const QString text = folder.filePath(QStringLiteral("text.exe"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("MZ not really a program");
    file.close();

    const struct {
        QString path;
        int version;
    } cases[] = {
        // A Windows program of version 1.5.0.3, linked by the GNU tools for Windows.
        {QStringLiteral(UPDATE_PROGRAM_V5), 5},
        // A Windows library without version information.
        {QStringLiteral(UPDATE_NO_VERSION), -1},
        // Our own Linux build: the project's version 1.0.0.1.
        {QStringLiteral(PLENVO_EXECUTABLE), 0},
        // A Linux program that carries no version (this test).
        {QCoreApplication::applicationFilePath(), -1},
        // Small ELF files made by the GNU tools, with and without the version section (the fuzz
        // target's seeds): 1.7.0.2 linked, 1.5.0.3 in an object file.
        {QStringLiteral(ELF_SEEDS "/tiny-program"), 7},
        {QStringLiteral(ELF_SEEDS "/program-version.o"), 5},
        {QStringLiteral(ELF_SEEDS "/no-version"), -1},
        // The same program with offsets and sizes that wrap around 2^64: the version section at
        // 0x8000000000000000 of size 0x8000000000000001, the section names likewise, the section
        // table 64 bytes short of 2^64.
        {QStringLiteral(ELF_SEEDS "/wrapping-version-section"), -1},
        {QStringLiteral(ELF_SEEDS "/wrapping-names-section"), -1},
        {QStringLiteral(ELF_SEEDS "/wrapping-section-table"), -1},
        {text, -1},
        {folder.filePath(QStringLiteral("missing")), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(update::fileMinorVersion(c.path), c.version) << c.path.toStdString();
}

TEST(FileVersionTest, ThePosProgramIsPlenvoExeInAnyCaseElseTheLinuxProgram) {
    QTemporaryDir folder;
    EXPECT_EQ(update::programFile(folder.path()), folder.filePath(QStringLiteral("plenvo")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(UPDATE_PROGRAM_V5),
                            folder.filePath(QStringLiteral("PLENVO.EXE"))));
    EXPECT_EQ(update::programFile(folder.path()), folder.filePath(QStringLiteral("PLENVO.EXE")));
}

} // namespace
