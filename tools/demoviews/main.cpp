// demoviews FILE: replaces the Web Views of the store that the registry names by those of the
// file, through the program's own store code; the Web Access settings stay as stored.

#include "common/ErrorText.h"
#include "store/KvCfg.h"
#include "store/KvWebView20Settings.h"
#include "tools/demoviews/DemoViewsFile.h"

#include <cstdio>

namespace
{
int Fail(LONG code)
{
    CVhcString message;
    std::fprintf(stderr, "demoviews: %s\n", FormatError(code, message).GetText());
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: demoviews FILE\n");
        return 2;
    }
    CKvCfg cfg;
    CKvWebView20Settings settings;
    LONG code = cfg.Open();
    if (code == 0)
        code = cfg.LoadWebViews(settings);
    if (code != 0)
        return Fail(code);
    settings.WebViews.RemoveAll();
    std::string error;
    if (!ReadDemoViewsFile(argv[1], settings, error))
    {
        std::fprintf(stderr, "demoviews: %s (nothing written)\n", error.c_str());
        return 1;
    }
    code = cfg.SaveWebViews(settings);
    if (code != 0)
        return Fail(code);
    std::printf("wrote %d Web Views\n", settings.WebViews.GetCount());
    return 0;
}
