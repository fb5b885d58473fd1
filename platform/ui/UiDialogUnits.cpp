/*
 * Converts dialog-unit rectangles to pixels. The base units are measured once from the dialog font
 * and cached for the application's life, so every call after the first is a lookup. MulDivRound
 * does the scaling with a 64-bit product and rounding half away from zero.
 */
#include "platform/ui/UiDialogUnits.h"

#include "platform/ui/UiQt.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPoint>

void GetDialogBaseUnits(int& baseX, int& baseY)
{
    // Every control of every dialog asks, and the font does not change while the application runs.
    const QPoint units =
        KeepForApplication("vhDialogBaseUnits",
                           []
                           {
                               QFontMetrics metrics(GetDialogFont());
                               // The Windows rule: the mean width of the 52 letters,
                               // rounded, and the full line height.
                               const int letters = metrics.horizontalAdvance(
                                   QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                  "abcdefghijklmnopqrstuvwxyz"));
                               // Integer steps round the mean width of the 52 letters: a string
                               // 338 pixels wide gives 338 / 26 = 13, then (13 + 1) / 2 = 7, which
                               // is 6.5 rounded up.
                               return QPoint((letters / 26 + 1) / 2, metrics.height());
                           })
            .toPoint();
    baseX = units.x();
    baseY = units.y();
}

int MulDivRound(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return 0;
    // The product is taken in 64 bits so that large coordinates times base units cannot overflow
    // an int before the division.
    long long product = static_cast<long long>(number) * numerator;
    long long half = (denominator < 0 ? -denominator : denominator) / 2;
    bool negative = (product < 0) != (denominator < 0);
    // Rounding works on magnitudes and the sign is put back afterwards, so it goes away from zero:
    // MulDivRound(-7, 1, 2) gives magnitude 7 + 1 = 8, quotient 4, result -4.
    long long magnitude = (product < 0 ? -product : product) + half;
    long long quotient = magnitude / (denominator < 0 ? -denominator : denominator);
    return static_cast<int>(negative ? -quotient : quotient);
}

UiRect DialogUnitsToPixels(const UiRect& rect)
{
    int baseX = 0;
    int baseY = 0;
    GetDialogBaseUnits(baseX, baseY);
    // x and width scale by baseX / 4, y and height by baseY / 8; with baseX 7 a width of 50 units
    // is 350 / 4 = 87.5, rounded to 88 pixels.
    return {MulDivRound(rect.x, baseX, 4), MulDivRound(rect.y, baseY, 8),
            MulDivRound(rect.cx, baseX, 4), MulDivRound(rect.cy, baseY, 8)};
}

std::string GetDialogFontFamily()
{
    return QFontInfo(GetDialogFont()).family().toStdString();
}
