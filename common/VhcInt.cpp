/*
 * Compares by the stored number, reading the other item as a CVhcInt; clones carry only the
 * number, with an empty name.
 */
#include "common/VhcInt.h"

CVhcInt::CVhcInt(LONG value) : CVhcBase(""), m_value(value) {}

int CVhcInt::IsEqual(const CVhcBase& other) const
{
    return m_value == ValueOf(other) ? 1 : 0;
}

int CVhcInt::IsGreater(const CVhcBase& other) const
{
    return m_value > ValueOf(other) ? 1 : 0;
}

int CVhcInt::IsLess(const CVhcBase& other) const
{
    return m_value < ValueOf(other) ? 1 : 0;
}

CVhcBase* CVhcInt::Clone() const
{
    return new CVhcInt(m_value);
}
