#pragma once
// Chooses the check types that a filter lets through; an empty selection means all of them.

#include "webaccess/DlgSelectNumbers.h"

class CDlgSelectCheckTypesEx : public CDlgSelectNumbers
{
public:
    CDlgSelectCheckTypesEx(CUiDialog* parent, const CVhcListNum& selection);

protected:
    void FillRows(CUiListView& list) override;
    void OnOK() override;
};
