#pragma once
// What the Web Access dialogs ask of the application they run in: whether the user may edit,
// and the summary texts of filters. The application object implements it; the dialogs reach it
// through the framework's accessor of the current application.

#include "common/VhcListNum.h"
#include "common/VhcString.h"

class IWebAccessHost
{
public:
    virtual int MayEdit() const = 0;
    virtual CVhcString& SummarizeCheckTypes(CVhcListNum& checkTypes, LONG maxNames,
                                            CVhcString& result) = 0;
    virtual CVhcString& SummarizeResults(CVhcListNum& results, LONG maxNames,
                                         CVhcString& result) = 0;

protected:
    ~IWebAccessHost() = default;
};

// The current application's host interface, or null when there is none.
IWebAccessHost* GetWebAccessHost();
