// The security library wrapper and the library stand-in: where the library is looked for, the
// three states of the wrapper, and the account name that the library writes.

#include "app/KvSecWrapper.h"
#include "tests/app/AppTestInstall.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{
std::string ReadName(CKvSecWrapper& library, int size)
{
    char buffer[512] = {};
    library.GetSamUserName(buffer, size);
    return buffer;
}
} // namespace

TEST(KvSecWrapperTest, LibraryPathIsBelowTheProgramFolder)
{
    CAppTestInstall install;
    CVhcString path;
    EXPECT_STREQ(CKvSecWrapper::GetLibraryPath(path),
                 (install.GetProgramFolder() + "\\Program\\vhkvsecure.dll").c_str());
}

TEST(KvSecWrapperTest, LoadedLibraryReportsTheOsAccount)
{
    CAppTestInstall install;
    CKvSecWrapper library;
    ASSERT_EQ(library.Load(), 0);
    EXPECT_TRUE(library.IsLoaded());
    std::string account = CAppTestInstall::GetOsAccountName();
    ASSERT_FALSE(account.empty());
    EXPECT_EQ(ReadName(library, 511), account);
    library.Unload();
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_FALSE(library.HasFailed());
    // After an unload the library can be loaded again.
    EXPECT_EQ(library.Load(), 0);
}

TEST(KvSecWrapperTest, FailedLoadIsNotTriedAgain)
{
    struct Case
    {
        const char* label;
        bool install;          // a file at the library's place
        const char* builtName; // which built library
    };
    const Case cases[] = {
        {"library missing", false, ""},
        {"library without SecGetSamUserName", true, "VhKvCfg.dll"},
    };
    for (const Case& c : cases)
    {
        CAppTestInstall install;
        if (c.install)
        {
            ASSERT_TRUE(install.InstallSecurityLibrary(c.builtName)) << c.label;
        }
        else
        {
            ASSERT_TRUE(install.RemoveSecurityLibrary()) << c.label;
        }
        CKvSecWrapper library;
        EXPECT_EQ(library.Load(), -1) << c.label;
        EXPECT_TRUE(library.HasFailed()) << c.label;
        EXPECT_EQ(ReadName(library, 511), "") << c.label;
        // Unload leaves the failed state alone, and a working library now is not looked at.
        library.Unload();
        ASSERT_TRUE(install.InstallSecurityLibrary()) << c.label;
        EXPECT_EQ(library.Load(), -1) << c.label;
        EXPECT_TRUE(library.HasFailed()) << c.label;
    }
}

TEST(KvSecWrapperTest, NameIsNeverWrittenPastTheSize)
{
    CAppTestInstall install;
    CKvSecWrapper library;
    ASSERT_EQ(library.Load(), 0);
    std::string account = CAppTestInstall::GetOsAccountName();
    int length = static_cast<int>(account.size());
    struct Case
    {
        int size;
        std::string expected;
    };
    // A name that does not fit is not cut: a cut name could match another account.
    const Case cases[] = {{length + 1, account}, {length, ""}, {1, ""}};
    for (const Case& c : cases)
    {
        char buffer[600];
        std::memset(buffer, '#', sizeof buffer);
        library.GetSamUserName(buffer, c.size);
        ASSERT_NE(std::memchr(buffer, '\0', c.size), nullptr) << "size " << c.size;
        EXPECT_EQ(std::string(buffer), c.expected) << "size " << c.size;
        for (int i = c.size; i < static_cast<int>(sizeof buffer); ++i)
            ASSERT_EQ(buffer[i], '#') << "size " << c.size << ", byte " << i;
    }
    char untouched = '#';
    library.GetSamUserName(&untouched, 0);
    EXPECT_EQ(untouched, '#');
}
