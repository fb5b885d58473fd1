// webaccess_saver TAG FOLDER ROUNDS: one administrator editing the Web Access over and over
// through the program's connection, for the tests of two administrators saving at once.
// Each round loads, checks that the Web View on FOLDER still holds the name of this program's
// last landed save, names it "TAG ROUND", raises the sequence in the URL
// ("https://seq/N" becomes N + 1) and saves. Prints one line per round:
//   landed ROUND N+1       the save is stored
//   refused ROUND MESSAGE  another save came first (25213)
// Exits 0 after all rounds; 2 when the check found a landed save gone, 1 on any other error.

#include "common/ErrorText.h"
#include "common/VhcString.h"
#include "store/KvCfg.h"
#include "store/KvWebView20.h"
#include "store/KvWebView20Settings.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
constexpr const char* kSequencePrefix = "https://seq/";

CKvWebView20* FindOnFolder(CKvWebView20Settings& settings, LONG folderId)
{
    for (CVhcBase* item = settings.WebViews.GetFirst(); item; item = settings.WebViews.GetNext())
    {
        auto* webView = static_cast<CKvWebView20*>(item);
        if (webView->FolderId == folderId)
            return webView;
    }
    return nullptr;
}

// The sequence the URL carries; 0 for a store that never had one.
long ReadSequence(const CVhcString& url)
{
    const std::string text = url.GetText();
    if (text.rfind(kSequencePrefix, 0) != 0)
        return 0;
    return std::strtol(text.c_str() + std::string(kSequencePrefix).size(), nullptr, 10);
}

struct SSaver
{
    std::string tag;
    LONG folderId = 0;
    std::string lastLanded; // the name of this program's Web View after its last landed save
    CKvCfg cfg{"saver"};

    // 0, or the exit code that ends the run.
    int RunRound(int round)
    {
        CKvWebView20Settings settings;
        CVhcString message;
        if (LONG code = cfg.LoadWebViews(settings))
            return Fail("load", code);
        CKvWebView20* own = FindOnFolder(settings, folderId);
        const std::string found = own != nullptr ? own->Name.GetText() : "";
        if (found != lastLanded)
        {
            std::printf("lost %d: expected '%s', found '%s'\n", round, lastLanded.c_str(),
                        found.c_str());
            return 2;
        }
        if (own == nullptr)
        {
            own = new CKvWebView20;
            own->FolderId = folderId;
            own->Enabled = 1;
            settings.WebViews.Add(own, 0);
        }
        const std::string name = tag + " " + std::to_string(round);
        own->Name.Assign(name.c_str());
        const long sequence = ReadSequence(settings.URL) + 1;
        settings.URL.Assign((kSequencePrefix + std::to_string(sequence)).c_str());
        const LONG code = cfg.SaveWebViews(settings);
        if (code == KV_CODE_WEB_ACCESS_CHANGED)
        {
            std::printf("refused %d %s\n", round, FormatError(code, message).GetText());
            return 0;
        }
        if (code != 0)
            return Fail("save", code);
        lastLanded = name;
        std::printf("landed %d %ld\n", round, sequence);
        return 0;
    }

    static int Fail(const char* what, LONG code)
    {
        CVhcString message;
        std::printf("failed %s %s\n", what, FormatError(code, message).GetText());
        return 1;
    }
};
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: webaccess_saver TAG FOLDER ROUNDS\n");
        return 1;
    }
    SSaver saver;
    saver.tag = argv[1];
    saver.folderId = std::atoi(argv[2]);
    const int rounds = std::atoi(argv[3]);
    if (LONG code = saver.cfg.Open())
        return SSaver::Fail("open", code);
    for (int round = 1; round <= rounds; ++round)
    {
        if (int exitCode = saver.RunRound(round))
            return exitCode;
    }
    return 0;
}
