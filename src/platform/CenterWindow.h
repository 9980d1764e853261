#pragma once
// Centres a window on the screen: left = (screen width - window width) / 2 and
// top = (screen height - window height) / 2, worked out in twips.

#include <QPointF>
#include <QSizeF>

class QWidget;

namespace quillamet::platform {

// The centred top-left corner, in twips, for a window of that size.
QPointF CenteredPosition(QSizeF windowTwips);

void CenterWindow(QWidget* window);

}  // namespace quillamet::platform
