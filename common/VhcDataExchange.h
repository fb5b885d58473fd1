#pragma once
// The dialog framework's data exchange for the program's own text type.

#include "common/VhcString.h"
#include "platform/ui/UiDataExchange.h"

// Text of an edit, static or combo box, as DDX_Text for std::string does it.
void DDX_Text(CUiDataExchange& dx, int id, CVhcString& value);
