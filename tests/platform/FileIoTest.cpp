/*
 * Tests the file layer. OpenFile's text modes turn CR LF into LF, binary mode leaves the bytes as
 * written, and Windows drive paths map under the test's system root. The attribute, size, search,
 * delete and folder calls are checked on files, folders and missing paths. Every file lives under
 * the CTempRoots system root held by the fixture.
 */
#include "platform/FileIo.h"

#include "tests/support/TempRoots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sys/stat.h>

namespace
{

// Reads in pieces of the given size until fread returns 0, so the chunk size decides where the
// reads fall against the reader's own buffering.
std::string ReadAll(FILE* file, size_t chunk)
{
    std::string text;
    std::vector<char> buffer(chunk);
    size_t n;
    while ((n = fread(buffer.data(), 1, chunk, file)) > 0)
        text.append(buffer.data(), n);
    return text;
}

class FileIoTest : public ::testing::Test
{
protected:
    // Written in binary, so the CR LF bytes reach the file exactly as given.
    std::string Write(const std::string& name, const std::string& content) const
    {
        std::string path = m_roots.GetSystemRoot() + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    CTempRoots m_roots;
};

TEST_F(FileIoTest, TextModeTurnsCrLfIntoLf)
{
    // CR LF pairs across the reader's buffer boundary (4096) and a lone CR at the end.
    std::string content = "a\r\nb\rc\n\r\n" + std::string(4093, 'x') + "\r\n" + "end\r";
    // Only CR LF pairs shrink to LF; a lone CR, whether inside or at the end, stays.
    std::string expected = "a\nb\rc\n\n" + std::string(4093, 'x') + "\n" + "end\r";
    std::string path = Write("text.txt", content);
    // Reads of one byte, seven bytes and more than the reader's buffer must all give the same
    // text.
    for (size_t chunk : {size_t{1}, size_t{7}, size_t{5000}})
    {
        // Plain "r" is read as text, the same as "rt".
        for (const char* mode : {"rt", "r"})
        {
            FILE* file = OpenFile(path.c_str(), mode);
            ASSERT_NE(nullptr, file);
            EXPECT_EQ(expected, ReadAll(file, chunk)) << mode << " chunk " << chunk;
            fclose(file);
        }
    }
    FILE* binary = OpenFile(path.c_str(), "rb");
    ASSERT_NE(nullptr, binary);
    EXPECT_EQ(content, ReadAll(binary, 100));
    fclose(binary);

    FILE* text = OpenFile(path.c_str(), "rt");
    char line[16];
    ASSERT_NE(nullptr, fgets(line, sizeof line, text));
    EXPECT_STREQ("a\n", line);
    // After rewind, text-mode reading starts again from the first line.
    rewind(text);
    ASSERT_NE(nullptr, fgets(line, sizeof line, text));
    EXPECT_STREQ("a\n", line) << "rewind starts again";
    fclose(text);
    EXPECT_EQ(nullptr, OpenFile((m_roots.GetSystemRoot() + "/missing.txt").c_str(), "rt"));
}

TEST_F(FileIoTest, WritesAppendAndMapsDrivePaths)
{
    mkdir((m_roots.GetSystemRoot() + "/drives").c_str(), 0755);
    mkdir((m_roots.GetSystemRoot() + "/drives/c").c_str(), 0755);
    mkdir((m_roots.GetSystemRoot() + "/drives/c/vhdebug").c_str(), 0755);
    // "wt" creates the file and "at" appends to it, so two lines result.
    for (const char* mode : {"wt", "at"})
    {
        FILE* file = OpenFile("C:\\vhdebug\\assert.txt", mode);
        ASSERT_NE(nullptr, file) << mode;
        fputs("line\n", file);
        fclose(file);
    }
    std::ifstream file(m_roots.GetSystemRoot() + "/drives/c/vhdebug/assert.txt");
    std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ("line\nline\n", all);
}

TEST_F(FileIoTest, AttributesSizesDeletionAndSearch)
{
    std::string root = m_roots.GetSystemRoot();
    Write("VhIisControl.0000ABCD.res", "12345");
    Write("vhiiscontrol.00000001.RES", "");
    Write("Other.res", "x");
    Write("[x].res", "x");
    mkdir((root + "/VhIisControl.folder.res").c_str(), 0755);

    EXPECT_EQ(FILE_ATTRIBUTE_NORMAL, GetFileAttributesA((root + "/Other.res").c_str()));
    // A backslash works as a path separator.
    EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY,
              GetFileAttributesA((root + "\\VhIisControl.folder.res").c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((root + "/none").c_str()));
    uint64_t size = 0;
    EXPECT_TRUE(GetFileSizeOf((root + "/VhIisControl.0000ABCD.res").c_str(), size));
    EXPECT_EQ(5u, size);
    EXPECT_FALSE(GetFileSizeOf(root.c_str(), size)) << "a folder has no file size";

    // The search matches names without regard to case and returns folders as well as files.
    std::vector<std::string> names = FindFileNames((root + "\\VhIisControl*.res").c_str());
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected = {
        "VhIisControl.0000ABCD.res", "VhIisControl.folder.res", "vhiiscontrol.00000001.RES"};
    EXPECT_EQ(expected, names);
    // '?' matches one character, while '[' and ']' match only themselves.
    EXPECT_EQ(std::vector<std::string>{"[x].res"}, FindFileNames((root + "/[x].re?").c_str()))
        << "brackets are no wildcards";
    // A search in a folder that does not exist returns no names.
    EXPECT_TRUE(FindFileNames((root + "/nothing/*").c_str()).empty());

    EXPECT_TRUE(DeleteFileA((root + "\\Other.res").c_str()));
    // The second delete fails because the file is already gone.
    EXPECT_FALSE(DeleteFileA((root + "\\Other.res").c_str()));
    EXPECT_FALSE(DeleteFileA((root + "\\VhIisControl.folder.res").c_str())) << "no folders";
    EXPECT_TRUE(CreateDirectoryA((root + "\\Ipc").c_str(), nullptr));
    // Creating a folder that already exists fails.
    EXPECT_FALSE(CreateDirectoryA((root + "\\Ipc").c_str(), nullptr));
}

} // namespace
