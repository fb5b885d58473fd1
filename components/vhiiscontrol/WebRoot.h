#pragma once
// The one folder tree that new sites may publish: the product's web root, "WebRoot" in the data
// folder that the registry names, and the folders below it.

#include <string>

class CWebRoot
{
public:
    // Finds the data folder and checks that its WebRoot is a folder, not a link. 0, or -1 with
    // the error text set.
    int Load(std::string& error);

    // The real path of a requested folder, when it is the web root or lies below it (every
    // link followed); 0, or -1 with the error text naming the reason.
    int Resolve(const std::string& requested, std::string& realPath, std::string& error) const;

    // The data folder's real path: links below it are what the site checks.
    const std::string& DataFolder() const { return m_dataFolder; }

private:
    std::string m_dataFolder;
    std::string m_webRoot;
};
