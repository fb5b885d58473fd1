/*
 * Folds each entry's path to lower case once, at construction, and compares entries only by that
 * folded text. Equal, greater and less each reduce to the sign of one strcmp.
 */
#include "model/FolderListItem.h"

#include "platform/AsciiText.h"

#include <cstring>

CFolderListItem::CFolderListItem(LONG id, const char* path)
    : CVhcBase("CFolderListItem"), m_id(id), m_path(path),
      m_foldedPath(ToLowerAscii(m_path.GetText()))
{
}

// The folded bytes compare as unsigned characters, up to the first NUL.
int CFolderListItem::ComparePaths(const CVhcBase& other) const
{
    // The cast holds only when other is a CFolderListItem; the list's comparisons pair entries of
    // one list.
    const std::string& theirs = static_cast<const CFolderListItem&>(other).m_foldedPath;
    const int order = std::strcmp(m_foldedPath.c_str(), theirs.c_str());
    // strcmp may return any negative or positive number; this maps it to -1, 0 or 1.
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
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
    // Built from the original path, so the copy folds it again rather than taking the folded text.
    return new CFolderListItem(m_id, m_path);
}
