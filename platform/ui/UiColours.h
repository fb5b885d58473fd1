#pragma once
// Colour contrast as the web accessibility guidelines measure it: relative luminance of sRGB
// colours and the ratio (L1 + 0.05) / (L2 + 0.05) between a text and its background.

#include "platform/ui/UiDefs.h"

// The ratio of two colours, from 1 (same luminance) to 21 (black on white).
double GetContrastRatio(COLORREF first, COLORREF second);
// The minimum ratio for normal text (level AA).
constexpr double kMinTextContrast = 4.5;
// colour when it reaches minRatio against background; else the colour of the same hue moved
// towards white (dark backgrounds) or black (light ones) just far enough to reach it.
COLORREF GetReadableColour(COLORREF colour, COLORREF background,
                           double minRatio = kMinTextContrast);
