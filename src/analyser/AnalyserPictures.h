#pragma once
// The analyser's own pictures, drawn so that they need no image files: the search
// magnifier, the saved and not-saved marks, the servings reminder's ring and the
// command bar's tools.

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace quillamet::analyser {

QPixmap SearchPicture(int size);
QPixmap SavedPicture(int size);
QPixmap NotSavedPicture(int size);
QPixmap FlashPicture(QSize size);
QIcon CalcBarPicture(const QString& toolName);

}  // namespace quillamet::analyser
