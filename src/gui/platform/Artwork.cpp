#include "platform/Artwork.h"

#include <QGuiApplication>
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
    // Drawn at the screen's pixel density, so that a board scaled up to a larger screen stays
    // sharp; at the design size this is the picture's own size.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(renderer.defaultSize() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), renderer.defaultSize()));
    return pixmap;
}

} // namespace platform::artwork
