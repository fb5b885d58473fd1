/*
 * Nested instances stack Qt's override cursor; the depth counts them even when no QApplication
 * exists.
 */
#include "platform/ui/UiWaitCursor.h"

#include <QApplication>

namespace
{
int g_depth = 0;
}

CUiWaitCursor::CUiWaitCursor()
{
    ++g_depth;
    // Without an application only the count changes, so tests can check GetDepth.
    if (QApplication::instance())
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

CUiWaitCursor::~CUiWaitCursor()
{
    --g_depth;
    if (QApplication::instance())
        QApplication::restoreOverrideCursor();
}

int CUiWaitCursor::GetDepth()
{
    return g_depth;
}
