/*
 * Converts lengths between twips and pixels at the primary screen's logical density, with 96 dots
 * per inch when there is no screen, and gives the screen's size in twips. A process-wide optional
 * size, set and restored by ScopedScreenSize, replaces the measured screen while such an object
 * lives; each one restores what it found, so nested scopes unwind in reverse order.
 */
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <optional>

namespace quillamet::platform {

namespace {

std::optional<QSizeF> g_screenOverride;

double ScreenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
}

}  // namespace

double TwipsPerPixelAt(double dotsPerInch) { return kTwipsPerInch / dotsPerInch; }

int TwipsToPixelsAt(double twips, double dotsPerInch) {
    // Rounded to the nearest pixel: at 96 dots per inch a pixel is 1440 / 96 = 15 twips, so 60
    // twips give 4 pixels and 68 twips (4.53) give 5.
    return static_cast<int>(std::lround(twips / TwipsPerPixelAt(dotsPerInch)));
}

double TwipsPerPixel() { return TwipsPerPixelAt(ScreenDpi()); }

int TwipsToPixels(double twips) { return TwipsToPixelsAt(twips, ScreenDpi()); }

double PixelsToTwips(int pixels) { return pixels * TwipsPerPixel(); }

QRect TwipsRect(double left, double top, double width, double height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

void PlaceTwips(QWidget* widget, double left, double top, double width, double height) {
    widget->setGeometry(TwipsRect(left, top, width, height));
}

QSizeF ScreenSizeTwips() {
    if (g_screenOverride) {
        return *g_screenOverride;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen this gives 800 by 600 pixels, which is 12000 by 9000 twips at the 96
    // fallback.
    const QSize pixels = screen != nullptr ? screen->size() : QSize(800, 600);
    return QSizeF(PixelsToTwips(pixels.width()), PixelsToTwips(pixels.height()));
}

// Remembers any override already set, so that the destructor can put it back instead of clearing
// it.
ScopedScreenSize::ScopedScreenSize(QSizeF twips)
    : m_hadPrevious(g_screenOverride.has_value()), m_previous(g_screenOverride.value_or(QSizeF())) {
    g_screenOverride = twips;
}

ScopedScreenSize::~ScopedScreenSize() {
    if (m_hadPrevious) {
        g_screenOverride = m_previous;
    } else {
        g_screenOverride.reset();
    }
}

}  // namespace quillamet::platform
