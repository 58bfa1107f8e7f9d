#pragma once
// Twips, pixels and millimetres: 1440 twips per inch, 15 twips per pixel at 96 dpi.
namespace ombrix::Units {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kMmPerInch = 25.4;
constexpr int kTwipsPerPixel = 15;

constexpr double twipsToMm(double twips) { return twips * kMmPerInch / kTwipsPerInch; }
constexpr double mmToTwips(double mm) { return mm * kTwipsPerInch / kMmPerInch; }
constexpr int twipsToPixels(int twips) { return twips / kTwipsPerPixel; }
constexpr int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }
constexpr double pointsToMm(double pt) { return pt * kMmPerInch / 72.0; }
constexpr double mmToPoints(double mm) { return mm * 72.0 / kMmPerInch; }

} // namespace ombrix::Units
