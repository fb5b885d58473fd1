/*
 * Routes CVhcString through the std::string exchange, copying back only on successful saves.
 */
#include "common/VhcDataExchange.h"

#include <string>

void DDX_Text(CUiDataExchange& dx, int id, CVhcString& value)
{
    std::string text = value.GetText();
    DDX_Text(dx, id, text);
    if (dx.IsSaving() && !dx.HasFailed())
        value = CVhcString(text.c_str());
}
