/*
 * Casts the current application to the host interface, giving null if unsupported.
 */
#include "webaccess/IWebAccessHost.h"

#include "platform/ui/UiApp.h"

IWebAccessHost* GetWebAccessHost()
{
    return dynamic_cast<IWebAccessHost*>(GetUiApp());
}
