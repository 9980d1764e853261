#pragma once
// The program's pictures, drawn here so that they need no image files: the command
// bar's 16 × 16 tool icons, the program icon and the splash picture.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace quillamet::platform {

// The icon of a main command-bar tool by its name; a null icon for other names.
QIcon ToolPicture(const QString& toolName);
QIcon ProgramIcon();
// A transparent square to draw a picture on.
QPixmap BlankPicture(int size);
// The Delete and Edit tools of the viewer's and the browser's bars: a red cross and
// a pencil.
QIcon DeleteToolPicture();
QIcon EditToolPicture();
QPixmap SplashPicture(QSize size);

}  // namespace quillamet::platform
