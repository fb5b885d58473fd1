#pragma once
// The messages of the product's result codes.

#include "common/VhcString.h"
#include "platform/WinTypes.h"

// The message of the code: "Success" for 0, "Generic Error" for a code without a message.
CVhcString& GetErrorText(LONG code, CVhcString& result);

// "Error #<code>: <message>", never cut.
CVhcString& FormatError(LONG code, CVhcString& result);
// FormatError, and for a missing data folder the registry file that could not be read (its file,
// line and reason), when that is why.
CVhcString& FormatStartError(LONG code, CVhcString& result);
