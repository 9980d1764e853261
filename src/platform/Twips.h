#pragma once
// Twips (1/1440 inch), the unit the windows are laid out in, and the screen's size
// in twips. 15 twips make a pixel at 96 dots per inch; other densities scale.

#include <QPointF>
#include <QRect>
#include <QSizeF>

class QWidget;

namespace quillamet::platform {

inline constexpr double kTwipsPerInch = 1440.0;

// Twips per pixel at a density of dots per inch.
double TwipsPerPixelAt(double dotsPerInch);
// Nearest whole pixel for a length in twips at that density.
int TwipsToPixelsAt(double twips, double dotsPerInch);

// The same for the primary screen's logical density (96 unless the desktop scales).
double TwipsPerPixel();
int TwipsToPixels(double twips);
double PixelsToTwips(int pixels);
QRect TwipsRect(double left, double top, double width, double height);

// Gives a widget its place in its parent in twips.
void PlaceTwips(QWidget* widget, double left, double top, double width, double height);

// The screen's size in twips: the primary screen, or the size a test set.
QSizeF ScreenSizeTwips();

// Makes ScreenSizeTwips give a fixed size for its lifetime (tests, benchmarks).
class ScopedScreenSize {
public:
    explicit ScopedScreenSize(QSizeF twips);
    ~ScopedScreenSize();
    ScopedScreenSize(const ScopedScreenSize&) = delete;
    ScopedScreenSize& operator=(const ScopedScreenSize&) = delete;

private:
    bool m_hadPrevious;
    QSizeF m_previous;
};

}  // namespace quillamet::platform
