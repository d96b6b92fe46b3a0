#include "platform/Artwork.h"

#include <QPainter>
#include <QSvgRenderer>

#include <mutex>

// The artwork is compiled into the core library; a static library's resources have to be
// registered by hand, and outside any namespace.
static void registerArtwork() {
    Q_INIT_RESOURCE(artwork);
}

namespace platform::artwork {

QPixmap render(QStringView resource) {
    static std::once_flag registered;
    std::call_once(registered, registerArtwork);
    QSvgRenderer renderer(resource.toString());
    if (!renderer.isValid())
        return {};
    QPixmap pixmap(renderer.defaultSize());
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

} // namespace platform::artwork
