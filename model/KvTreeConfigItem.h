#pragma once
// One entry of the tree text: a node id and its link list ("child,sibling,sibling,...").

#include "common/VhcBase.h"

class CKvTreeConfigItem : public CVhcBase
{
public:
    CKvTreeConfigItem(LONG id, const char* linkText);

    LONG GetId() const { return m_id; }
    const CVhcString& GetLinkText() const { return m_linkText; }

    // Compared by id as signed numbers.
    int IsEqual(const CVhcBase& other) const override;
    int IsGreater(const CVhcBase& other) const override;
    int IsLess(const CVhcBase& other) const override;

private:
    static LONG IdOf(const CVhcBase& other)
    {
        return static_cast<const CKvTreeConfigItem&>(other).m_id;
    }

    LONG m_id;
    CVhcString m_linkText;
};
