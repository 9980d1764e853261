#pragma once
// The picture of fruit and vegetables beside the wizard's steps, drawn here so that
// it needs no image file.

#include <QPixmap>
#include <QSize>

namespace quillamet::wizard {

QPixmap FruitPicture(QSize size);

}  // namespace quillamet::wizard
