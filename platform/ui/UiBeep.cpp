#include "platform/ui/UiBeep.h"

#include <QApplication>

void MessageBeep(UINT)
{
    // The toolkit has one system sound for every kind of alert.
    QApplication::beep();
}
