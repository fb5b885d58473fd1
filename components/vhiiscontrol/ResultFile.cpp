/*
 * Checks the path of the tool's result file and writes its answer in two steps. Open fixes the
 * folder and file name, Prepare writes the answer under a hidden name in that folder, and Commit
 * renames it over the result name. Calls must come in that order, and the destructor removes any
 * answer that was prepared but never committed.
 */
#include "components/vhiiscontrol/ResultFile.h"

#include "components/vhiiscontrol/ErrorTexts.h"
#include "components/vhiiscontrol/TextTools.h"

#include <cstdio>
#include <sys/stat.h>

namespace
{
const char kStem[] = "vhiiscontrol";
const char kExtension[] = ".res";
constexpr mode_t kResultMode = 0664;

// The lowercased name must start with the stem, end with the extension and be longer than both
// together. "VhIisControl.res" (16 characters) fails; "VhIisControlA.res" passes.
bool IsResultFileName(const std::string& name)
{
    const std::string lower = ToLowerAscii(name);
    return lower.size() > sizeof kStem - 1 + sizeof kExtension - 1 && lower.rfind(kStem, 0) == 0 &&
           lower.compare(lower.size() - (sizeof kExtension - 1), std::string::npos, kExtension) ==
               0;
}
} // namespace

CResultFile::~CResultFile()
{
    if (!m_prepared.empty())
        m_folder.Remove(m_prepared);
}

int CResultFile::Open(const std::string& path, std::string& error)
{
    m_path = path;
    const size_t slash = path.rfind('/');
    m_name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (slash == std::string::npos || !IsResultFileName(m_name))
    {
        error = "The result file '" + path +
                "' is not used: it must be an absolute path to a file named VhIisControl*.res.";
        return -1;
    }
    // A file directly under the root has its slash at index 0, so its folder becomes "/" instead
    // of an empty path.
    return m_folder.Open(path.substr(0, slash == 0 ? 1 : slash), CTrustedFolder::kCreateMissing,
                         error);
}

int CResultFile::Prepare(const std::string& answer, std::string& error)
{
    // The prepared answer does not end in ".res": the tool neither reads nor deletes it.
    m_prepared = "." + m_name + ".answer";
    if (const int failure = m_folder.WriteFile(m_prepared, answer, kResultMode, true); failure != 0)
    {
        m_prepared.clear();
        error = FileError("write the result file", m_path, failure);
        return -1;
    }
    return 0;
}

int CResultFile::Commit(std::string& error)
{
    if (const int failure = m_folder.Rename(m_prepared, m_name, true); failure != 0)
    {
        error = FileError("write the result file", m_path, failure);
        return -1;
    }
    // Cleared so that the destructor leaves the committed file alone.
    m_prepared.clear();
    return 0;
}
