/*
 * Wraps one LONG so that lists can compare, find and sort numbers through the base item
 * operations.
 */
#pragma once
// One signed 32-bit number as a list item.

#include "common/VhcBase.h"

class CVhcInt : public CVhcBase
{
public:
    explicit CVhcInt(LONG value = 0);

    int IsEqual(const CVhcBase& other) const override;
    int IsGreater(const CVhcBase& other) const override;
    int IsLess(const CVhcBase& other) const override;
    CVhcBase* Clone() const override;

    LONG GetValue() const { return m_value; }
    void SetValue(LONG value) { m_value = value; }

private:
    // Precondition: other must really be a CVhcInt, because the static cast does no check.
    static LONG ValueOf(const CVhcBase& other)
    {
        return static_cast<const CVhcInt&>(other).m_value;
    }

    LONG m_value;
};
