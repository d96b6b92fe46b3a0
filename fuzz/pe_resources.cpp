// The resource reader on any bytes as a Windows library: the panel pictures by name and the
// version information by number. A found resource lies inside the image.
#include "platform/PeResources.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray image(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto resources = platform::PeResources::fromBytes(image);
    const auto check = [&](const platform::PeResources::Found& found) {
        if (found.data && found.data->size() > image.size())
            std::abort();
        if (found.data.has_value() == !found.error.isEmpty())
            std::abort();
    };
    check(resources.find(u"RT_RCDATA", u"FrameBase0"));
    check(resources.find(u"rt_rcdata", u"frametype2"));
    check(resources.find(u"RT_RCDATA", u""));
    check(resources.findNumbered(16));
    return 0;
}
