/*
 * Draws every picture of the program with QPainter at run time, so none is read from a file. The
 * 16 × 16 tool pictures are drawn in pixel coordinates on a transparent square from BlankPicture,
 * and ToolPicture picks one of the private drawing functions by name. ProgramIcon draws one design
 * on a 64-unit grid scaled to four sizes, while SplashPicture places its shapes as fractions of
 * the size it is asked for. Each call draws a new pixmap.
 */
#include "platform/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace quillamet::platform {

QPixmap BlankPicture(int size);

namespace {

QPixmap Blank16() { return BlankPicture(16); }

// A page with a pencil: compose and analyse a recipe.
QPixmap NewRecipePicture() {
    QPixmap p = Blank16();
    QPainter g(&p);
    g.setPen(QColor(60, 60, 60));
    g.setBrush(Qt::white);
    g.drawRect(2, 1, 9, 13);
    g.setPen(QColor(120, 120, 120));
    // Four ruled lines, at y = 4, 6, 8 and 10, inside the page that spans x 2 to 11.
    for (int y = 4; y <= 11; y += 2) g.drawLine(4, y, 9, y);
    // Antialiasing is switched on only after the page and its rules, so those stay sharp on whole
    // pixels while the slanted pencil is smoothed.
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(200, 120, 0), 2.5, Qt::SolidLine, Qt::FlatCap));
    g.drawLine(QPointF(8.5, 13.5), QPointF(14.5, 5.5));
    g.setPen(QPen(QColor(40, 40, 40), 1.5));
    g.drawLine(QPointF(7.5, 15), QPointF(8.5, 13.5));
    return p;
}

// An open book: the stored recipes.
QPixmap RecipesPicture() {
    QPixmap p = Blank16();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0, 0, 128), 1));
    g.setBrush(QColor(230, 236, 255));
    // Both pages share the spine from (8, 4) to (8, 14); the right path is the left one mirrored
    // about x = 8, and each is closed so the brush fills it.
    QPainterPath left;
    left.moveTo(8, 4);
    left.cubicTo(6, 2.5, 3, 2.5, 1, 3.5);
    left.lineTo(1, 13.5);
    left.cubicTo(3, 12.5, 6, 12.5, 8, 14);
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(8, 4);
    right.cubicTo(10, 2.5, 13, 2.5, 15, 3.5);
    right.lineTo(15, 13.5);
    right.cubicTo(13, 12.5, 10, 12.5, 8, 14);
    right.closeSubpath();
    g.drawPath(left);
    g.drawPath(right);
    g.setPen(QColor(120, 120, 170));
    g.drawLine(QPointF(3, 6.5), QPointF(6.5, 6.5));
    g.drawLine(QPointF(3, 9), QPointF(6.5, 9));
    g.drawLine(QPointF(9.5, 6.5), QPointF(13, 6.5));
    g.drawLine(QPointF(9.5, 9), QPointF(13, 9));
    return p;
}

// An apple with a plus: a new ingredient.
QPixmap AddIngredientPicture() {
    QPixmap p = Blank16();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(120, 0, 0), 1));
    g.setBrush(QColor(210, 30, 30));
    // The 11-pixel circle spans x 1 to 12 and y 4 to 15; the plus drawn last crosses its right
    // edge.
    g.drawEllipse(QRectF(1, 4, 11, 11));
    g.setPen(QPen(QColor(90, 60, 20), 1.5));
    g.drawLine(QPointF(6.5, 4.5), QPointF(7.5, 1));
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0, 150, 0));
    g.drawEllipse(QRectF(7.5, 1, 4, 2.5));
    g.setPen(QPen(QColor(0, 110, 0), 2, Qt::SolidLine, Qt::FlatCap));
    g.drawLine(QPointF(12.5, 8), QPointF(12.5, 15));
    g.drawLine(QPointF(9, 11.5), QPointF(16, 11.5));
    return p;
}

// A jar with a list label: the stored ingredients.
QPixmap StoredIngredientsPicture() {
    QPixmap p = Blank16();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(90, 60, 20), 1));
    g.setBrush(QColor(160, 110, 50));
    g.drawRect(QRectF(3.5, 1.5, 9, 2.5));
    g.setPen(QPen(QColor(60, 90, 110), 1));
    g.setBrush(QColor(200, 230, 245));
    g.drawRoundedRect(QRectF(2.5, 4, 11, 11.5), 2, 2);
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    g.drawRect(QRectF(4.5, 7, 7, 6));
    g.setPen(QPen(QColor(0, 0, 128), 1));
    g.drawLine(QPointF(5.5, 8.5), QPointF(10.5, 8.5));
    g.drawLine(QPointF(5.5, 10), QPointF(10.5, 10));
    g.drawLine(QPointF(5.5, 11.5), QPointF(9, 11.5));
    return p;
}

// A door with an arrow leaving: exit.
QPixmap ExitPicture() {
    QPixmap p = Blank16();
    QPainter g(&p);
    g.setPen(QColor(70, 40, 10));
    g.setBrush(QColor(170, 110, 50));
    g.drawRect(1, 1, 8, 14);
    g.setBrush(QColor(240, 200, 60));
    g.drawEllipse(6, 8, 1, 1);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0, 120, 0), 2, Qt::SolidLine, Qt::FlatCap));
    // The shaft stops at x 14, under the arrow head that spans x 12 to 16, so no cap sticks out
    // past the tip.
    g.drawLine(QPointF(9, 8), QPointF(14, 8));
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0, 120, 0));
    const QPointF head[] = {QPointF(16, 8), QPointF(12, 4.5), QPointF(12, 11.5)};
    g.drawPolygon(head, 3);
    return p;
}

}  // namespace

// Names are compared exactly, case included; any other name, the empty one too, gives a null
// QIcon. Each call draws the picture again.
QIcon ToolPicture(const QString& toolName) {
    if (toolName == QLatin1String("NewRecipe")) return QIcon(NewRecipePicture());
    if (toolName == QLatin1String("Recipes")) return QIcon(RecipesPicture());
    if (toolName == QLatin1String("AddIngredient")) return QIcon(AddIngredientPicture());
    if (toolName == QLatin1String("StoredIngredients")) return QIcon(StoredIngredientsPicture());
    if (toolName == QLatin1String("Exit")) return QIcon(ExitPicture());
    return QIcon();
}

QPixmap BlankPicture(int size) {
    QPixmap pixmap(size, size);
    // A new QPixmap's pixels are not initialised, so this fill is what makes the square
    // transparent.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QIcon DeleteToolPicture() {
    QPixmap p = BlankPicture(16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(190, 20, 20), 2.5, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    g.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    return QIcon(p);
}

QIcon EditToolPicture() {
    QPixmap p = BlankPicture(16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(200, 120, 0), 3, Qt::SolidLine, Qt::FlatCap));
    g.drawLine(QPointF(4, 12), QPointF(13, 3));
    g.setPen(QPen(QColor(40, 40, 40), 1.5));
    g.drawLine(QPointF(2, 14), QPointF(4, 12));
    return QIcon(p);
}

QIcon ProgramIcon() {
    QIcon icon;
    // Each size is added to the one icon, so Qt can pick the nearest of 16, 32, 48 and 64 pixels
    // wherever it shows it.
    for (int size : {16, 32, 48, 64}) {
        QPixmap p(size, size);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        // The design is on a 64-unit grid; at size 16 the scale is 0.25, so the 36 × 46 page
        // becomes 9 × 11.5 pixels.
        g.scale(size / 64.0, size / 64.0);
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(0, 128, 0));
        g.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
        g.setBrush(QColor(255, 255, 192));
        g.drawRect(QRectF(14, 9, 36, 46));
        g.setPen(QPen(Qt::black, 3));
        g.drawLine(QPointF(18, 20), QPointF(46, 20));
        g.setPen(QPen(Qt::black, 1.5));
        for (int y = 27; y <= 48; y += 5) g.drawLine(QPointF(18, y), QPointF(46, y));
        icon.addPixmap(p);
    }
    return icon;
}

QPixmap SplashPicture(QSize size) {
    QPixmap p(size);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0, 100, 0));
    sky.setColorAt(1, QColor(0, 160, 60));
    g.fillRect(p.rect(), sky);
    // A bowl of fruit on the right.
    const double w = size.width();
    const double h = size.height();
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(210, 30, 30));
    // Each fruit's height is taken from the width, as its width is, so the fruits keep their shape
    // whatever the picture's proportions; only their places follow the height.
    g.drawEllipse(QRectF(w * 0.62, h * 0.40, w * 0.12, w * 0.12));
    g.setBrush(QColor(250, 200, 20));
    g.drawEllipse(QRectF(w * 0.72, h * 0.36, w * 0.13, w * 0.11));
    g.setBrush(QColor(250, 140, 0));
    g.drawEllipse(QRectF(w * 0.80, h * 0.43, w * 0.11, w * 0.11));
    g.setBrush(QColor(120, 60, 160));
    g.drawEllipse(QRectF(w * 0.68, h * 0.47, w * 0.08, w * 0.08));
    g.setBrush(QColor(245, 240, 225));
    QPainterPath bowl;
    bowl.moveTo(w * 0.56, h * 0.58);
    bowl.lineTo(w * 0.96, h * 0.58);
    bowl.cubicTo(w * 0.95, h * 0.80, w * 0.57, h * 0.80, w * 0.56, h * 0.58);
    g.drawPath(bowl);
    // A small nutrition label on the left.
    g.setBrush(QColor(255, 255, 192));
    g.setPen(QPen(Qt::black, 1));
    const QRectF label(w * 0.06, h * 0.30, w * 0.40, h * 0.55);
    g.drawRect(label);
    g.setPen(QPen(Qt::black, 3));
    // The heading rule and the lines below stand in fixed pixels from the label's edges, so they
    // do not scale with the picture.
    g.drawLine(QPointF(label.left() + 8, label.top() + 28), QPointF(label.right() - 8, label.top() + 28));
    g.setPen(QPen(Qt::black, 1));
    // Rules every 12 pixels from 40 below the label's top while above 8 from its bottom: a 400 ×
    // 300 picture has its label at (24, 90), 160 × 165, and gets ten rules at y = 130 to 238.
    for (double y = label.top() + 40; y < label.bottom() - 8; y += 12) {
        g.drawLine(QPointF(label.left() + 8, y), QPointF(label.right() - 8, y));
    }
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(13);
    g.setFont(font);
    g.drawText(QRectF(label.left() + 8, label.top() + 4, label.width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Nutrition Facts"));
    return p;
}

}  // namespace quillamet::platform
