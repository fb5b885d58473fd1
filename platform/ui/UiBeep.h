#pragma once
// The system sound that goes with a message box icon.

#include "platform/ui/UiDefs.h"

void MessageBeep(UINT type);
