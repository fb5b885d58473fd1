/*
 * Loads the system math library through a drive-letter path that the test maps onto the library
 * folder, then resolves one function and checks that it works. It also checks the failure answers
 * for an unknown symbol, a missing library, an empty path and a null handle.
 */
#include "platform/Library.h"

#include "tests/support/TempRoots.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

TEST(LibraryTest, LoadsFindsAndFreesThroughMappedPaths)
{
    // The math library of the system, reached through a drive letter like a Windows path.
    CTempRoots roots;
    ASSERT_EQ(0, mkdir((roots.GetSystemRoot() + "/drives").c_str(), 0755));
    Dl_info info{};
    ASSERT_NE(0, dladdr(reinterpret_cast<void*>(&std::puts), &info));
    std::string libraries = info.dli_fname;
    // dladdr on puts gives the file of the C library; cutting it at its last slash leaves the
    // folder that holds it, where the test expects libm.so.6 to lie as well.
    libraries.resize(libraries.find_last_of('/'));
    // The link makes drive l below the system root's drives folder the library folder, so
    // L:\libm.so.6 resolves to the real file.
    ASSERT_EQ(0, symlink(libraries.c_str(), (roots.GetSystemRoot() + "/drives/l").c_str()));
    HMODULE library = LoadLibraryA("L:\\libm.so.6");
    ASSERT_NE(nullptr, library);
    using CosFunction = double (*)(double);
    auto cosine = reinterpret_cast<CosFunction>(GetProcAddress(library, "cos"));
    ASSERT_NE(nullptr, cosine);
    EXPECT_DOUBLE_EQ(1.0, cosine(0.0));
    EXPECT_EQ(nullptr, GetProcAddress(library, "NoSuchFunction"));
    EXPECT_TRUE(FreeLibrary(library));

    EXPECT_EQ(nullptr, LoadLibraryA("L:\\NoSuchLibrary.dll"));
    EXPECT_EQ(nullptr, LoadLibraryA(""));
    EXPECT_FALSE(FreeLibrary(nullptr));
}

} // namespace
