/*
 * Tests for loading skin pictures from an ImageLoad.dll resource library. LoadSkinImages takes a
 * folder, fills the four holders of a SkinImages, and reports only a missing library, through the
 * message sink. LoadSkinImage reads one named resource from an already loaded PeResources into one
 * holder. It returns an empty string when the picture loads or is in an ignored format, and a
 * failure text when the picture cannot be loaded.
 */
#include "app/SkinImages.h"
#include "platform/PeResources.h"

#include "RecordingMessageSink.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QString library(const char* variant) {
    // Each variant is a subfolder of the SKIN_LIBRARIES folder that holds its own ImageLoad.dll,
    // for example library("all").
    return QStringLiteral(SKIN_LIBRARIES "/") + QLatin1StringView(variant);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(SkinImages, LoadsAllFourPicturesInEachFormat) {
    RecordingMessageSink messages;
    app::SkinImages holders;
    app::LoadSkinImages(library("all"), holders, messages);

    EXPECT_TRUE(messages.boxes.isEmpty());
    for (const QImage* image :
         {&holders.frameType1, &holders.frameType2, &holders.frameBase0, &holders.frameBase1})
        EXPECT_EQ(image->size(), QSize(8, 6));
    // Lossless formats are compared exactly at pixel (2,2), while the JPEG red channel may be off
    // by up to 8.
    EXPECT_EQ(holders.frameType2.pixelColor(2, 2), QColor(0x33, 0x99, 0x33)); // bitmap
    EXPECT_EQ(holders.frameBase0.pixelColor(2, 2), QColor(0x33, 0x66, 0x99)); // PNG
    EXPECT_NEAR(holders.frameType1.pixelColor(2, 2).red(), 0x99, 8);          // JPEG, lossy
}

TEST(SkinImages, ALibraryWithOnlyTheBasePictureFillsOnlyThatHolder) {
    RecordingMessageSink messages;
    app::SkinImages holders;
    app::LoadSkinImages(library("base0"), holders, messages);
    EXPECT_FALSE(holders.frameBase0.isNull());
    EXPECT_TRUE(holders.frameType1.isNull());
    EXPECT_TRUE(holders.frameType2.isNull());
    EXPECT_TRUE(holders.frameBase1.isNull());
    EXPECT_TRUE(messages.boxes.isEmpty());

    const auto dll = platform::PeResources::load(library("base0") + u"/ImageLoad.dll");
    QImage holder;
    // The base0 library holds only FrameBase0, so asking for FrameType1 returns the failure text.
    EXPECT_TRUE(app::LoadSkinImage(dll, holder, u"RT_RCDATA", u"FrameType1")
                    .startsWith(QStringLiteral("리소스를 로딩에 실패하였습니다\r\n(")));
    // Lower-case type and name still find FrameBase0.
    EXPECT_TRUE(app::LoadSkinImage(dll, holder, u"rt_rcdata", u"framebase0").isEmpty());
    EXPECT_FALSE(holder.isNull()) << "names match regardless of case";
}

TEST(SkinImages, OtherFormatsAreIgnoredAndDamagedPicturesLeaveTheHolderAlone) {
    QImage previous(2, 2, QImage::Format_RGB32);
    previous.fill(Qt::yellow);

    const auto gif = platform::PeResources::load(library("gif") + u"/ImageLoad.dll");
    // The holder starts as a yellow copy, so any write to it would show up as a difference from
    // previous.
    QImage holder = previous;
    EXPECT_EQ(app::LoadSkinImage(gif, holder, u"RT_RCDATA", u"FrameBase0"), QString());
    EXPECT_EQ(holder, previous);

    const auto damaged = platform::PeResources::load(library("damaged") + u"/ImageLoad.dll");
    const QString error = app::LoadSkinImage(damaged, holder, u"RT_RCDATA", u"FrameBase0");
    EXPECT_TRUE(error.startsWith(QStringLiteral("리소스를 로딩에 실패하였습니다\r\n(")));
    EXPECT_TRUE(error.endsWith(u')'));
    EXPECT_EQ(holder, previous);

    RecordingMessageSink messages;
    app::SkinImages holders;
    // Across the whole library, the damaged FrameBase0 stays empty while FrameBase1 still loads,
    // and the failure opens no box.
    app::LoadSkinImages(library("damaged"), holders, messages);
    EXPECT_TRUE(holders.frameBase0.isNull());
    EXPECT_FALSE(holders.frameBase1.isNull());
    EXPECT_TRUE(messages.boxes.isEmpty());
}

TEST(SkinImages, AMissingLibraryIsReportedOnce) {
    QTemporaryDir empty;
    RecordingMessageSink messages;
    app::SkinImages holders;
    app::LoadSkinImages(empty.path(), holders, messages);
    // Without ImageLoad.dll, exactly one Warning box is shown, even though four pictures were
    // wanted.
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(messages.boxes[0].text,
              QStringLiteral("리소스파일이 없습니다\r\n확인하세요[ImageLoad.dll]"));
    EXPECT_TRUE(holders.frameBase0.isNull());
}

// A file that is no library, a cut-off library and a library with any single byte damaged:
// the holders stay empty or load, nothing crashes and nothing is shown.
TEST(SkinImages, DamagedLibrariesNeverCrash) {
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("ImageLoad.dll"));
    // The file is truncated on each open, so every round replaces the bytes of the previous one.
    auto install = [&](const QByteArray& bytes) {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    RecordingMessageSink messages;

    install(fileBytes(QStringLiteral(SKIN_FIXTURES "/not-a-library.dll")));
    app::SkinImages holders;
    app::LoadSkinImages(folder.path(), holders, messages);
    EXPECT_TRUE(holders.frameBase0.isNull());
    EXPECT_FALSE(platform::PeResources::load(target).isLoaded());

    const QByteArray real = fileBytes(library("all") + u"/ImageLoad.dll");
    ASSERT_FALSE(real.isEmpty());
    // Cuts at 64 bytes, at half the file and one byte short of the whole file.
    for (qsizetype cut : {qsizetype(64), real.size() / 2, real.size() - 1}) {
        install(real.left(cut));
        app::SkinImages cutHolders;
        app::LoadSkinImages(folder.path(), cutHolders, messages);
    }
    // Every byte is set once to 0xFF and once to 0x00, which gives twice the file size in loads
    // from memory. Results are discarded, so this part only checks that nothing crashes.
    for (qsizetype at = 0; at < real.size(); ++at) {
        for (const char damage : {'\xFF', '\x00'}) {
            QByteArray broken = real;
            broken[at] = damage;
            const auto dll = platform::PeResources::fromBytes(broken);
            QImage holder;
            (void)app::LoadSkinImage(dll, holder, u"RT_RCDATA", u"FrameBase0");
        }
    }
    // One sink serves every round, including the file that is no library, so none of them opened a
    // box.
    EXPECT_TRUE(messages.boxes.isEmpty());
}
