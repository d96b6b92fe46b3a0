/*
 * Reads skin pictures out of a resource library beside the program. LoadSkinImages finds the
 * library in any letter case, warns once when it is absent, and loads it whole. It then passes
 * each of the four holders to LoadSkinImage and drops the failure texts that come back.
 * LoadSkinImage looks up the resource, picks a decoder from its leading bytes and replaces the
 * holder only after a successful decode.
 */
#include "app/SkinImages.h"

#include "platform/IniProfile.h"
#include "platform/MessageSink.h"
#include "platform/PeResources.h"

#include <QDir>
#include <QFileInfo>

namespace app {

namespace {

const char* formatOf(const QByteArray& head) {
    if (head.startsWith("\xFF\xD8"))
        return "JPEG";
    if (head.startsWith("BM"))
        return "BMP";
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return "PNG";
    return nullptr;
}

QString loadFailure(const QString& reason) {
    return u"리소스를 로딩에 실패하였습니다\r\n(" + reason + u')';
}

} // namespace

QString LoadSkinImage(const platform::PeResources& library, QImage& holder, QStringView type,
                      QStringView name) {
    const platform::PeResources::Found resource = library.find(type, name);
    if (!resource.data)
        return loadFailure(resource.error);
    const char* format = formatOf(resource.data->left(10));
    // An unrecognised format is not an error: the holder keeps its old picture and the caller gets
    // an empty text, as on success.
    if (!format)
        return {};
    // Decoding into a local picture first keeps the holder unchanged when loadFromData fails.
    QImage picture;
    if (!picture.loadFromData(*resource.data, format))
        return loadFailure(u"the " + QLatin1StringView(format) + u" picture " + name +
                           u" cannot be decoded");
    holder = picture;
    return {};
}

void LoadSkinImages(const QString& programFolder, SkinImages& holders,
                    platform::MessageSink& messages) {
    // "imageload.DLL" is the library too, as on Windows.
    const QString path =
        platform::IniProfile::resolve(programFolder, skinLibraryFileName.toString());
    if (!QFileInfo::exists(path)) {
        messages.warning(u"리소스파일이 없습니다\r\n확인하세요[" + skinLibraryFileName + u']');
        return;
    }
    // The library is read whole and let go at the end of this function; the pictures stay.
    const platform::PeResources library = platform::PeResources::load(path);
    const std::pair<QImage*, QStringView> loads[] = {
        {&holders.frameType1, u"FrameType1"},
        {&holders.frameType2, u"FrameType2"},
        {&holders.frameBase0, u"FrameBase0"},
        {&holders.frameBase1, u"FrameBase1"},
    };
    // Each returned failure text is discarded, so a missing or bad resource leaves only an
    // unchanged holder.
    for (const auto& [holder, name] : loads)
        (void)LoadSkinImage(library, *holder, skinResourceType, name);
}

} // namespace app
