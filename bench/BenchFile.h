#pragma once
// A file with the given content in a temporary folder of its own, removed at the end; for the
// benchmarks that read files.

#include "platform/PosixFiles.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

class CBenchFile
{
public:
    CBenchFile(const std::string& name, const std::string& content)
    {
        char pattern[] = "/tmp/vh-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            return;
        m_folder = pattern;
        m_path = m_folder + "/" + name;
        m_size = content.size();
        m_ready = ReplaceFileAtomically(m_path, content, 0644) == 0;
    }
    ~CBenchFile()
    {
        if (m_folder.empty())
            return;
        ::unlink(m_path.c_str());
        ::rmdir(m_folder.c_str());
    }
    CBenchFile(const CBenchFile&) = delete;
    CBenchFile& operator=(const CBenchFile&) = delete;

    bool IsReady() const { return m_ready; }
    const std::string& GetPath() const { return m_path; }
    double GetSize() const { return static_cast<double>(m_size); }

private:
    std::string m_folder;
    std::string m_path;
    size_t m_size = 0;
    bool m_ready = false;
};
