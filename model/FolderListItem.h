#pragma once
// One folder of the folder list: its node id and its path from the root, "\" between names.

#include "common/VhcBase.h"

#include <string>

class CFolderListItem : public CVhcBase
{
public:
    CFolderListItem(LONG id, const char* path);

    LONG GetId() const { return m_id; }
    const CVhcString& GetPath() const { return m_path; }
    // The path folded to lower case: the paths' order is that of these bytes.
    const std::string& GetFoldedPath() const { return m_foldedPath; }

    // Paths compared ignoring ASCII case; the id plays no part.
    int IsEqual(const CVhcBase& other) const override;
    int IsGreater(const CVhcBase& other) const override;
    int IsLess(const CVhcBase& other) const override;
    CVhcBase* Clone() const override;

private:
    int ComparePaths(const CVhcBase& other) const;

    LONG m_id;
    CVhcString m_path;
    // The path folded to lower case once, so that a sort compares it byte for byte.
    std::string m_foldedPath;
};
