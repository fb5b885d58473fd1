// The program in a real X window: a demo installation made by the demo's own script, the
// program started under Xvfb, the Enable check box switched with its mnemonic and "Close"
// pressed with Enter through real input events; the store's Web Access slot shows the change.

#include "tests/support/StoreFixture.h"
#include "tests/support/TempRoots.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
std::string GetEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string ReadSlot10(const std::string& dataFolder)
{
    SProgramRun run = CStoreFixture::RunProgram(
        {CStoreFixture::GetBinDir() + "/kvcfg", "--data-folder", dataFolder, "get-slot", "10"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
}

bool IsPng(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    char head[8] = {};
    file.read(head, sizeof head);
    return file && std::string(head + 1, 3) == "PNG";
}
} // namespace

TEST(RealWindowTest, EnableMnemonicAndEnterSaveWebAccess)
{
    CTempRoots roots;
    std::string demo = roots.GetSystemRoot() + "/demo";
    std::string outputFolder = GetEnv("VH_BUILD_DIR") + "/test-output/app";
    std::filesystem::create_directories(outputFolder);
    std::string picture = outputFolder + "/main-dialog.png";
    std::filesystem::remove(picture);

    // The demo's own installation; the window script reuses it as the demo does on a second run.
    SProgramRun install = CStoreFixture::RunProgram(
        {"/bin/bash", "-c",
         "source \"$0/scripts/lib/demo-install.sh\" && vh_demo_install \"$1\" \"$2\"",
         GetEnv("VH_SOURCE_DIR"), CStoreFixture::GetBinDir(), demo});
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    ASSERT_EQ(ReadSlot10(demo + "/KestravueData"),
              "Enabled:=1;;RefreshSecs:=60;;URL:=;;DefHtmlFile:=index.html\n");

    SProgramRun run = CStoreFixture::RunProgram(
        {"/bin/bash", GetEnv("VH_SOURCE_DIR") + "/tests/app/window/real-window.sh",
         CStoreFixture::GetBinDir(), demo, picture});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(IsPng(picture)) << picture;

    std::string slot = ReadSlot10(demo + "/KestravueData");
    // Switched off; the rest of the slot is kept.
    EXPECT_EQ(slot, "Enabled:=0;;RefreshSecs:=60;;URL:=;;DefHtmlFile:=index.html\n");
}
