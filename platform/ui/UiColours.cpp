#include "platform/ui/UiColours.h"

#include <algorithm>
#include <cmath>

namespace
{
double GetChannelLuminance(int value)
{
    double channel = value / 255.0;
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double GetLuminance(COLORREF colour)
{
    return 0.2126 * GetChannelLuminance(GetRValue(colour)) +
           0.7152 * GetChannelLuminance(GetGValue(colour)) +
           0.0722 * GetChannelLuminance(GetBValue(colour));
}

// colour mixed with target; share 0 keeps colour, 256 gives target.
COLORREF Mix(COLORREF colour, COLORREF target, int share)
{
    auto channel = [share](int from, int to) { return from + (to - from) * share / 256; };
    return RGB(channel(GetRValue(colour), GetRValue(target)),
               channel(GetGValue(colour), GetGValue(target)),
               channel(GetBValue(colour), GetBValue(target)));
}
} // namespace

double GetContrastRatio(COLORREF first, COLORREF second)
{
    double lighter = std::max(GetLuminance(first), GetLuminance(second));
    double darker = std::min(GetLuminance(first), GetLuminance(second));
    return (lighter + 0.05) / (darker + 0.05);
}

COLORREF GetReadableColour(COLORREF colour, COLORREF background, double minRatio)
{
    if (GetContrastRatio(colour, background) >= minRatio)
        return colour;
    // Towards the end that lies farther from the background; mixed in 1/256 steps, so the
    // first step that reaches the ratio keeps as much of the hue as possible.
    const COLORREF white = RGB(255, 255, 255);
    const COLORREF black = RGB(0, 0, 0);
    COLORREF target =
        GetContrastRatio(white, background) >= GetContrastRatio(black, background) ? white : black;
    int low = 0;
    int high = 256;
    while (low < high)
    {
        int middle = (low + high) / 2;
        if (GetContrastRatio(Mix(colour, target, middle), background) >= minRatio)
            high = middle;
        else
            low = middle + 1;
    }
    return Mix(colour, target, low);
}
