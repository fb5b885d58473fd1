// Dialog units to pixels by the Windows rule, and the dialogs' sizes built from it.
#include "UiTestDialog.h"

#include "platform/ui/UiDialogUnits.h"
#include "platform/ui/UiDrivenDialog.h"
#include "platform/ui/UiGTest.h"
#include "platform/ui/UiQt.h"
#include "platform/ui/UiTestDriver.h"

#include <QFontMetrics>

// Each case rounds number*numerator/denominator to the nearest integer, with halves going away
// from zero. For example, 5*3/2 = 7.5 gives 8, -7.5 gives -8, 1/2 gives 1, 1/3 gives 0 and
// 359*13/8 = 583.375 gives 583. A zero denominator must give 0.
TEST(UiDialogUnits, MulDivRoundsHalfAwayFromZero)
{
    struct Case
    {
        int number, numerator, denominator, expected;
    };
    const Case cases[] = {
        {5, 3, 2, 8},     {-5, 3, 2, -8},    {5, -3, 2, -8}, {1, 1, 2, 1}, {1, 1, 3, 0},
        {504, 7, 4, 882}, {359, 13, 8, 583}, {7, 0, 4, 0},   {7, 3, 0, 0}, {0, 5, 4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDivRound(c.number, c.numerator, c.denominator), c.expected)
            << c.number << "*" << c.numerator << "/" << c.denominator;
}

TEST(UiDialogUnits, FourByEightUnitsAreOneCharacterCell)
{
    GetTestUiRuntime();
    int baseX = 0;
    int baseY = 0;
    // GetDialogBaseUnits fills both out-parameters. Starting from zero makes an untouched value
    // fail the range checks below.
    GetDialogBaseUnits(baseX, baseY);
    // An 8 point sans font: a few pixels wide, a dozen or so high.
    EXPECT_GE(baseX, 4);
    EXPECT_LE(baseX, 10);
    EXPECT_GE(baseY, 10);
    EXPECT_LE(baseY, 20);
    // The x and width scale by baseX/4 and the y and height by baseY/8, so 4 and 8 units map to
    // exactly one base unit each.
    EXPECT_EQ(DialogUnitsToPixels({4, 8, 4, 8}), (UiRect{baseX, baseY, baseX, baseY}));
    // Other values go through the same rounding. For example, with baseX 6, 2 units give 2*6/4 = 3
    // pixels and 400 units give 600.
    EXPECT_EQ(DialogUnitsToPixels({2, 4, 400, 80}),
              (UiRect{MulDivRound(2, baseX, 4), MulDivRound(4, baseY, 8),
                      MulDivRound(400, baseX, 4), MulDivRound(80, baseY, 8)}));
    EXPECT_FALSE(GetDialogFontFamily().empty());
}

// The units are measured once per application; every later call gives what the font measures.
TEST(UiDialogUnits, LaterCallsGiveTheUnitsTheFontMeasures)
{
    GetTestUiRuntime();
    const QFontMetrics metrics(GetDialogFont());
    // The width unit is half the advance per 26 letters, rounded up. For example, an advance of
    // 312 gives 312/26 = 12, then (12+1)/2 = 6.
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Three calls in a row must all return the same measured values.
    for (int call = 0; call < 3; ++call)
    {
        int baseX = 0;
        int baseY = 0;
        GetDialogBaseUnits(baseX, baseY);
        EXPECT_EQ((letters / 26 + 1) / 2, baseX) << call;
        EXPECT_EQ(metrics.height(), baseY) << call;
    }
}

TEST(UiDialogUnits, ADialogsClientAreaIsItsTemplateSize)
{
    GetTestUiRuntime();
    CTestDialog dialog;
    CUiTestDriver driver(
        [](CUiDrivenDialog& running)
        {
            // kTestTemplate's cx and cy are in dialog units, so the client area expected in pixels
            // is their conversion from the origin.
            UiRect expected = DialogUnitsToPixels({0, 0, kTestTemplate.cx, kTestTemplate.cy});
            EXPECT_EQ(running.GetClientRect(), expected);
            EXPECT_EQ(running.GetCaption(), "Test Dialog");
            running.End(IDCANCEL);
        });
    dialog.DoModal();
}
