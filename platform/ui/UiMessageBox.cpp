/*
 * Shows a message box and returns its answer, trying three paths in order. The current message box
 * script answers if one exists. Otherwise, if a test driver is running, a test failure is reported
 * and the safe answer is returned. Otherwise a modal Qt box runs. The Qt path maps the icon bits
 * to a Qt icon and knows only two button sets: Yes/No, or a single OK.
 */
#include "platform/ui/UiMessageBox.h"

#include "platform/ui/UiApp.h"
#include "platform/ui/UiMessageBoxScript.h"
#include "platform/ui/UiTestDriver.h"
#include "platform/ui/UiTestFailure.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace
{
QMessageBox::Icon ToQtIcon(UINT type)
{
    // Only the icon bits are compared, so an icon value not listed here, or no icon at all, gives
    // NoIcon.
    switch (type & MB_ICONMASK)
    {
    case MB_ICONSTOP:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int RunQtBox(const char* text, const char* caption, UINT type)
{
    // Any button type other than MB_YESNO gets the single OK button.
    bool yesNo = (type & MB_TYPEMASK) == MB_YESNO;
    QMessageBox box(ToQtIcon(type), QString::fromUtf8(caption), QString::fromUtf8(text),
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    QApplication::activeModalWidget());
    // Wide enough that the window manager need not cut the caption: its text and room for
    // the title bar's buttons.
    constexpr int kTitleBarButtons = 120;
    // The spacer fills a new bottom row across all columns and keeps the box at least as wide as
    // the bold caption plus 120 pixels. For example, an 80-pixel caption gives at least 200
    // pixels. It is added only when the box's layout is a QGridLayout.
    if (auto* layout = qobject_cast<QGridLayout*>(box.layout()))
    {
        QFont titleFont = box.font();
        titleFont.setBold(true);
        int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
        layout->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                        layout->rowCount(), 0, 1, layout->columnCount());
    }
    int answer = box.exec();
    // A box without Yes/No answers IDOK however it was closed, Escape included.
    if (!yesNo)
        return IDOK;
    return answer == QMessageBox::Yes ? IDYES : IDNO;
}
} // namespace

int ShowMessageBox(const char* text, UINT type)
{
    const char* caption = GetUiApp() ? GetUiApp()->GetAppName() : "";
    if (CUiMessageBoxScript* script = CUiMessageBoxScript::GetCurrent())
        return script->Answer(text ? text : "", caption, type);
    // Under a test driver no modal box is opened. A box without a script fails the test and
    // returns IDNO for Yes/No, or IDOK otherwise.
    if (CUiTestDriver::GetCurrent())
    {
        ReportUiTestFailure(std::string("Message box without a script: \"") + (text ? text : "") +
                            "\"");
        return (type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
    }
    return RunQtBox(text ? text : "", caption, type);
}
