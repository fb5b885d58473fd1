/*
 * Orders tree entries by their signed id alone, so entries with equal ids compare equal whatever
 * their link text; the other object must also be an entry.
 */
#include "model/KvTreeConfigItem.h"

CKvTreeConfigItem::CKvTreeConfigItem(LONG id, const char* linkText)
    : CVhcBase(), m_id(id), m_linkText(linkText)
{
}

int CKvTreeConfigItem::IsEqual(const CVhcBase& other) const
{
    return m_id == IdOf(other) ? 1 : 0;
}

int CKvTreeConfigItem::IsGreater(const CVhcBase& other) const
{
    return m_id > IdOf(other) ? 1 : 0;
}

int CKvTreeConfigItem::IsLess(const CVhcBase& other) const
{
    return m_id < IdOf(other) ? 1 : 0;
}
