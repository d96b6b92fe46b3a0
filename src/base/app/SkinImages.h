#pragma once

#include <QImage>
#include <QString>
#include <QStringView>

namespace platform {
class MessageSink;
class PeResources;
} // namespace platform

namespace app {

// The four panel pictures come from the resource library that is installed next to the
// program; the panels copy them into their backgrounds as their state changes.
inline constexpr QStringView skinLibraryFileName = u"ImageLoad.dll";
inline constexpr QStringView skinResourceType = u"RT_RCDATA";

struct SkinImages {
    QImage frameType1; // Image2 "주문합계내역화면": the order-totals panel
    QImage frameType2; // Image3 "완료내역화면": a panel of the completed-orders view
    QImage frameBase0; // Image4 "기본화면": a plain order panel
    QImage frameBase1; // Image5 "선택된화면": the selected order panel
};

// Loads one picture (JPEG, bitmap or PNG, told by its first bytes) into the holder. Returns
// an empty text on success and for a picture of another format (ignored); otherwise
// "리소스를 로딩에 실패하였습니다\r\n(" + reason + ")". The holder changes only on success.
QString LoadSkinImage(const platform::PeResources& library, QImage& holder, QStringView type,
                      QStringView name);

// Loads the four holders from programFolder/ImageLoad.dll, its name in any letter case. A
// missing library is reported once with a warning; every other failure leaves its holder empty
// without a word.
void LoadSkinImages(const QString& programFolder, SkinImages& holders,
                    platform::MessageSink& messages);

} // namespace app
