// Contrast as the web accessibility guidelines measure it, and the readable colour chosen for a
// text that would not reach 4.5:1 on its background.
#include "platform/ui/UiColours.h"

#include <gtest/gtest.h>

TEST(UiColours, ContrastRatiosOfKnownPairs)
{
    const struct
    {
        COLORREF first;
        COLORREF second;
        double ratio;
    } cases[] = {
        {RGB(0, 0, 0), RGB(255, 255, 255), 21.0},       {RGB(255, 255, 255), RGB(0, 0, 0), 21.0},
        {RGB(119, 119, 119), RGB(255, 255, 255), 4.48}, {RGB(0, 0, 140), RGB(53, 53, 53), 1.24},
        {RGB(10, 20, 30), RGB(10, 20, 30), 1.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(GetContrastRatio(c.first, c.second), c.ratio, 0.01) << c.ratio;
}

TEST(UiColours, ReadableColoursKeepPassingOnesAndMoveFailingOnesJustFarEnough)
{
    const struct
    {
        const char* label;
        COLORREF colour;
        COLORREF background;
        bool kept;
    } cases[] = {
        {"navy on a light window", RGB(0, 0, 140), RGB(239, 239, 239), true},
        {"navy on a dark window", RGB(0, 0, 140), RGB(53, 53, 53), false},
        {"purple on a dark window", RGB(85, 26, 139), RGB(53, 53, 53), false},
        {"red on a light window", RGB(255, 0, 0), RGB(239, 239, 239), false},
        {"red on a dark window", RGB(255, 0, 0), RGB(53, 53, 53), false},
        {"white on black", RGB(255, 255, 255), RGB(0, 0, 0), true},
    };
    for (const auto& c : cases)
    {
        COLORREF shown = GetReadableColour(c.colour, c.background);
        EXPECT_GE(GetContrastRatio(shown, c.background), kMinTextContrast) << c.label;
        EXPECT_EQ(shown == c.colour, c.kept) << c.label;
        // Moved just far enough, not all the way to black or white: the hue stays.
        if (!c.kept)
        {
            EXPECT_LT(GetContrastRatio(shown, c.background), kMinTextContrast + 1.0) << c.label;
        }
    }
}
