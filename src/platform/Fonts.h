#pragma once
// The fonts the windows are designed in, and what stands in for them here.

#include <QFont>
#include <QString>

namespace quillamet::platform {

// Families named in the layouts.
inline constexpr const char* kArial = "Arial";
inline constexpr const char* kMsSansSerif = "MS Sans Serif";
inline constexpr const char* kSmallFonts = "Small Fonts";
inline constexpr const char* kAbadiCondensed = "Abadi MT Condensed";

// Maps the layouts' families to installed ones: Arial and MS Sans Serif to
// Liberation Sans (Arial's metric twin; MS Sans Serif would otherwise fall back to the
// wider DejaVu Sans and wrap labels differently), Small Fonts to Liberation Sans as
// well (it is only used at small sizes), and Abadi MT Condensed to Liberation Sans
// Narrow, the condensed sans at hand. Safe to call more than once.
void InstallFontSubstitutes();

// Substitutes installed, and the application's default font set to the windows'
// default: MS Sans Serif 8.25.
void SetUpApplicationFonts();

// A font as the layouts give it: family, points (8.25, 14.25 ...), bold, underline.
QFont LayoutFont(const QString& family, double points, bool bold = false, bool underline = false);

}  // namespace quillamet::platform
