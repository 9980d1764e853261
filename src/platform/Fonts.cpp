/*
 * Maps the layouts' font families to installed ones and builds fonts as the layout tables describe
 * them; SetUpApplicationFonts installs those substitutes and then makes MS Sans Serif 8.25 the
 * application's default font.
 */
#include "platform/Fonts.h"

#include <QApplication>
#include <QStringList>

namespace quillamet::platform {

void InstallFontSubstitutes() {
    const QString sans = QStringLiteral("Liberation Sans");
    QFont::insertSubstitution(QString::fromLatin1(kArial), sans);
    QFont::insertSubstitution(QString::fromLatin1(kMsSansSerif), sans);
    QFont::insertSubstitution(QString::fromLatin1(kSmallFonts), sans);
    // Abadi MT Condensed gets a list, tried in order: the narrow face first, then plain Liberation
    // Sans when the narrow one is absent.
    QFont::insertSubstitutions(QString::fromLatin1(kAbadiCondensed),
                               {QStringLiteral("Liberation Sans Narrow"), sans});
}

void SetUpApplicationFonts() {
    InstallFontSubstitutes();
    QApplication::setFont(LayoutFont(QString::fromLatin1(kMsSansSerif), 8.25));
}

QFont LayoutFont(const QString& family, double points, bool bold, bool underline) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

}  // namespace quillamet::platform
