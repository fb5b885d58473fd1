#pragma once
// Message boxes with the application's name as caption: MB_OK or MB_YESNO with
// MB_ICONSTOP / MB_ICONEXCLAMATION / MB_ICONQUESTION / MB_ICONINFORMATION. Answers IDOK, IDYES
// or IDNO. Under a test script (CUiMessageBoxScript) the script answers instead.

#include "platform/ui/UiDefs.h"

int ShowMessageBox(const char* text, UINT type = MB_OK);
