#pragma once
// Dialog units: x * average character width / 4, y * character height / 8, measured in the
// dialog font ("MS Sans Serif" 8, else the system's sans font).

#include "platform/ui/UiDefs.h"

#include <string>

// The average character width and the character height of the dialog font, in pixels.
void GetDialogBaseUnits(int& baseX, int& baseY);
// A rectangle in dialog units converted to pixels (rounded as Windows does).
UiRect DialogUnitsToPixels(const UiRect& rect);
// number * numerator / denominator rounded half away from zero (0 when denominator is 0).
int MulDivRound(int number, int numerator, int denominator);
// The family of the font that the dialogs actually use.
std::string GetDialogFontFamily();
