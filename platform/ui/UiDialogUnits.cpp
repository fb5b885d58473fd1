#include "platform/ui/UiDialogUnits.h"

#include "platform/ui/UiQt.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPoint>
#include <QVariant>

namespace
{
// The application property that keeps the measured units: every control of every dialog asks for
// them, the font does not change while the application runs, and a new application measures
// anew.
constexpr const char* kBaseUnitsProperty = "vhDialogBaseUnits";
} // namespace

void GetDialogBaseUnits(int& baseX, int& baseY)
{
    QCoreApplication* application = QCoreApplication::instance();
    const QVariant known =
        application != nullptr ? application->property(kBaseUnitsProperty) : QVariant();
    if (known.isValid())
    {
        const QPoint units = known.toPoint();
        baseX = units.x();
        baseY = units.y();
        return;
    }
    QFontMetrics metrics(GetDialogFont());
    // The Windows rule: the mean width of the 52 letters, rounded, and the full line height.
    int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    baseX = (letters / 26 + 1) / 2;
    baseY = metrics.height();
    if (application != nullptr)
        application->setProperty(kBaseUnitsProperty, QPoint(baseX, baseY));
}

int MulDivRound(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return 0;
    long long product = static_cast<long long>(number) * numerator;
    long long half = (denominator < 0 ? -denominator : denominator) / 2;
    bool negative = (product < 0) != (denominator < 0);
    long long magnitude = (product < 0 ? -product : product) + half;
    long long quotient = magnitude / (denominator < 0 ? -denominator : denominator);
    return static_cast<int>(negative ? -quotient : quotient);
}

UiRect DialogUnitsToPixels(const UiRect& rect)
{
    int baseX = 0;
    int baseY = 0;
    GetDialogBaseUnits(baseX, baseY);
    return {MulDivRound(rect.x, baseX, 4), MulDivRound(rect.y, baseY, 8),
            MulDivRound(rect.cx, baseX, 4), MulDivRound(rect.cy, baseY, 8)};
}

std::string GetDialogFontFamily()
{
    return QFontInfo(GetDialogFont()).family().toStdString();
}
