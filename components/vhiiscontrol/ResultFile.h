#pragma once
// The answer file that the tool waits for: "VhIisControl<anything>.res" in a folder that the
// program checked (see TrustedFolder.h). The answer is written under a fresh name first and
// renamed into place only when the request's work is done, so a create can still be undone
// when its answer cannot be written.

#include "components/vhiiscontrol/TrustedFolder.h"

#include <string>

class CResultFile
{
public:
    ~CResultFile(); // removes an answer that was prepared but never put into place

    // Checks the path's file name and opens its folder (made when missing). 0, or -1 with the
    // error text set.
    int Open(const std::string& path, std::string& error);
    // Writes the answer beside the result file; 0, or -1 with the error text set.
    int Prepare(const std::string& answer, std::string& error);
    // Puts the prepared answer into place; 0, or -1 with the error text set.
    int Commit(std::string& error);

private:
    CTrustedFolder m_folder;
    std::string m_path;
    std::string m_name;
    std::string m_prepared; // the prepared answer's name in the folder
};
