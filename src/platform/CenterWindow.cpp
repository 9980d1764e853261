/*
 * Centres a widget: its pixel size is converted to twips, the centred corner is computed against
 * the screen in twips, then converted back to pixels for move().
 */
#include "platform/CenterWindow.h"

#include <QWidget>

#include "platform/Twips.h"

namespace quillamet::platform {

QPointF CenteredPosition(QSizeF windowTwips) {
    const QSizeF screen = platform::ScreenSizeTwips();
    // A window larger than the screen gets a negative corner.
    return QPointF((screen.width() - windowTwips.width()) / 2.0, (screen.height() - windowTwips.height()) / 2.0);
}

void CenterWindow(QWidget* window) {
    const QSizeF size(platform::PixelsToTwips(window->width()), platform::PixelsToTwips(window->height()));
    const QPointF corner = CenteredPosition(size);
    window->move(platform::TwipsToPixels(corner.x()), platform::TwipsToPixels(corner.y()));
}

}  // namespace quillamet::platform
