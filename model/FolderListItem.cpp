#include "model/FolderListItem.h"

#include "platform/AsciiText.h"

CFolderListItem::CFolderListItem(LONG id, const char* path)
    : CVhcBase("CFolderListItem"), m_id(id), m_path(path)
{
}

int CFolderListItem::ComparePaths(const CVhcBase& other) const
{
    const unsigned char* mine = reinterpret_cast<const unsigned char*>(m_path.GetText());
    const unsigned char* theirs = reinterpret_cast<const unsigned char*>(
        static_cast<const CFolderListItem&>(other).m_path.GetText());
    for (;; ++mine, ++theirs)
    {
        const unsigned char a = static_cast<unsigned char>(ToLowerAscii(static_cast<char>(*mine)));
        const unsigned char b =
            static_cast<unsigned char>(ToLowerAscii(static_cast<char>(*theirs)));
        if (a != b)
            return a < b ? -1 : 1;
        if (a == 0)
            return 0;
    }
}

int CFolderListItem::IsEqual(const CVhcBase& other) const
{
    return ComparePaths(other) == 0 ? 1 : 0;
}

int CFolderListItem::IsGreater(const CVhcBase& other) const
{
    return ComparePaths(other) > 0 ? 1 : 0;
}

int CFolderListItem::IsLess(const CVhcBase& other) const
{
    return ComparePaths(other) < 0 ? 1 : 0;
}

CVhcBase* CFolderListItem::Clone() const
{
    return new CFolderListItem(m_id, m_path);
}
