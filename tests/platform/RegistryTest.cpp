/*
 * Tests the registry functions, which keep each hive as a text file in the export format below the
 * temporary roots. Values are written with RegCreateKeyExA and RegSetValueExA and read back with
 * RegOpenKeyExA and RegQueryValueExA. Each test also looks at the hive file itself through
 * CTempRoots: its escaping, encodings and line ends, that unchanged values leave it alone, that a
 * damaged file is reported by GetHiveParseError and never overwritten, and that two processes
 * writing at once lose nothing. The helpers at the top wrap these calls and turn text into
 * UTF-16LE bytes and back for the encoding tests.
 */
#include "platform/Registry.h"

#include "platform/Unicode.h"

#include "tests/platform/ChildProgram.h"
#include "tests/support/TempRoots.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// The key that most tests write below; the same path spelled in another case reaches the same key.
const char kProductKey[] = "Software\\Varnholt\\Kestravue";
// The header that begins every hive file written here; a file that lacks it is rejected as
// damaged.
const char kHeader[] = "Windows Registry Editor Version 5.00\n\n";

// Creates the key or opens it if it exists, with full access and KEY_WOW64_64KEY; disposition,
// when given, tells which of the two happened.
LONG CreateKey(HKEY root, const char* path, HKEY& key, DWORD* disposition = nullptr)
{
    return RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr,
                           &key, disposition);
}

// The size passed counts the NUL, so an empty text is stored as one byte.
LONG WriteText(HKEY root, const char* path, const char* name, const std::string& text)
{
    HKEY key;
    LONG error = CreateKey(root, path, key);
    if (error != ERROR_SUCCESS)
        return error;
    error = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
    return error;
}

// Asks for the size with a null buffer first, then reads into a string of that size, so bytes ends
// up as the raw value with a text's NUL included. When the first query fails, the string is still
// sized by whatever size it answered.
LONG ReadValue(HKEY root, const char* path, const char* name, std::string& bytes,
               DWORD* type = nullptr)
{
    HKEY key;
    LONG error = RegOpenKeyExA(root, path, 0, KEY_READ | KEY_WOW64_64KEY, &key);
    if (error != ERROR_SUCCESS)
        return error;
    DWORD size = 0;
    error = RegQueryValueExA(key, name, nullptr, type, nullptr, &size);
    bytes.assign(size, '\0');
    if (error == ERROR_SUCCESS)
        error = RegQueryValueExA(key, name, nullptr, type, reinterpret_cast<BYTE*>(bytes.data()),
                                 &size);
    RegCloseKey(key);
    return error;
}

// A text value as the program sees it: without its ending NUL.
std::string ReadText(HKEY root, const char* path, const char* name)
{
    std::string bytes;
    // An empty result counts as missing as well, because even an empty text keeps its NUL.
    if (ReadValue(root, path, name, bytes) != ERROR_SUCCESS || bytes.empty())
        return "<missing>";
    return bytes.substr(0, bytes.size() - 1);
}

DWORD ReadDword(HKEY root, const char* path, const char* name)
{
    std::string bytes;
    // A value that is missing or not four bytes long reads as all bits set.
    DWORD number = 0xFFFFFFFF;
    if (ReadValue(root, path, name, bytes) == ERROR_SUCCESS && bytes.size() == 4)
        memcpy(&number, bytes.data(), 4);
    return number;
}

// A UTF-8 text as the bytes of UTF-16LE, behind a byte-order mark when asked.
std::string ToUtf16LeBytes(const std::string& text, bool byteOrderMark)
{
    std::string bytes = byteOrderMark ? "\xFF\xFE" : "";
    for (char16_t unit : Utf8ToUtf16(text))
    {
        // The low byte comes first, as little-endian order requires.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::string FromUtf16LeBytes(const std::string& bytes)
{
    std::u16string units;
    // An odd byte left at the end is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       static_cast<unsigned char>(bytes[i + 1]) << 8);
    return Utf16ToUtf8(units);
}

std::string WithCrLf(std::string text)
{
    // Each search starts two places after the insert point, past the new CR and its LF. For "a\nb"
    // the LF at 1 gets a CR in front, which makes "a\r\nb", and the next search starts at 3.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.insert(at, 1, '\r');
    return text;
}

class RegistryTest : public ::testing::Test
{
protected:
    CTempRoots m_roots;
};

TEST_F(RegistryTest, MissingHiveIsEmpty)
{
    HKEY key;
    // A hive without a file reads as empty: the key is absent, but the empty path still opens the
    // root itself.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_READ, &key));
    EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, "", 0, KEY_READ, &key));
    std::string bytes;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExA(key, "x", nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(key));
    // After these reads the hive is still empty.
    EXPECT_EQ("", m_roots.ReadHive("HKLM"));
}

TEST_F(RegistryTest, TextsRoundTripThroughTheFileWithEscaping)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* fileLine; // "" when the text is not written as a plain quoted text
    };
    // In the file, backslashes and quotes are escaped in names as well as in texts, and the empty
    // name is written as @. Cases with an empty fileLine, which hold characters beyond ASCII, line
    // breaks, or equals signs with quotes, need not appear as a plain quoted text. They must still
    // read back unchanged.
    const Case cases[] = {
        {"Plain", "hello", "\"Plain\"=\"hello\""},
        {"Folder", "C:\\Program Files\\Varnholt\\",
         "\"Folder\"=\"C:\\\\Program Files\\\\Varnholt\\\\\""},
        {"Unc", "\\\\srv\\share", "\"Unc\"=\"\\\\\\\\srv\\\\share\""},
        {"Quote\"d", "say \"hi\"", "\"Quote\\\"d\"=\"say \\\"hi\\\"\""},
        {"Empty", "", "\"Empty\"=\"\""},
        {"Utf8",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC \xF0\x9F\x98\x80",
         ""},
        {"Lines", "a\r\nb\nc", ""},
        {"Equals", "x=\"y\"=z ; not a comment", ""},
        {"", "the default", "@=\"the default\""},
    };
    for (const Case& c : cases)
        ASSERT_EQ(ERROR_SUCCESS, WriteText(HKEY_LOCAL_MACHINE, kProductKey, c.name, c.text))
            << c.name;
    std::string file = m_roots.ReadHive("HKLM");
    // The file begins with the export header, and the key's line shows its full path under the
    // root's long name.
    EXPECT_EQ(0u, file.find(kHeader));
    EXPECT_NE(std::string::npos,
              file.find("[HKEY_LOCAL_MACHINE\\Software\\Varnholt\\Kestravue]\n"));
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.text, ReadText(HKEY_LOCAL_MACHINE, kProductKey, c.name)) << c.name;
        if (*c.fileLine != '\0')
        {
            EXPECT_NE(std::string::npos, file.find(std::string(c.fileLine) + "\n")) << c.name;
        }
    }
    // The file read back and written again by another write keeps every value.
    ASSERT_EQ(ERROR_SUCCESS, WriteText(HKEY_LOCAL_MACHINE, kProductKey, "Another", "1"));
    for (const Case& c : cases)
        EXPECT_EQ(c.text, ReadText(HKEY_LOCAL_MACHINE, kProductKey, c.name)) << c.name;
}

TEST_F(RegistryTest, DwordsAreWrittenInExportFormat)
{
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, CreateKey(HKEY_CURRENT_USER, kProductKey, key));
    // Zero, 0x2c5 and all bits set are written as eight lower-case hex digits with leading zeros,
    // for example 0x2c5 as dword:000002c5.
    const DWORD numbers[] = {0x2c5, 0, 0xFFFFFFFF};
    const char* names[] = {"ClientRID", "Zero", "AllBits"};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, names[i], 0, REG_DWORD,
                                                reinterpret_cast<const BYTE*>(&numbers[i]), 4));
    // A REG_DWORD of fewer than four bytes is refused with ERROR_INVALID_PARAMETER.
    EXPECT_EQ(ERROR_INVALID_PARAMETER, RegSetValueExA(key, "Short", 0, REG_DWORD,
                                                      reinterpret_cast<const BYTE*>(numbers), 2));
    RegCloseKey(key);
    std::string file = m_roots.ReadHive("HKCU");
    EXPECT_NE(std::string::npos, file.find("\"ClientRID\"=dword:000002c5\n"));
    EXPECT_NE(std::string::npos, file.find("\"AllBits\"=dword:ffffffff\n"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(numbers[i], ReadDword(HKEY_CURRENT_USER, kProductKey, names[i])) << names[i];
    std::string bytes;
    DWORD type = 0;
    // The value name is matched ignoring case, and the type comes back as REG_DWORD.
    EXPECT_EQ(ERROR_SUCCESS, ReadValue(HKEY_CURRENT_USER, kProductKey, "clientrid", bytes, &type));
    EXPECT_EQ(REG_DWORD, type);
}

// The identity of a hive file: a write replaces it by a new file (rename), so a new inode or
// modification time shows that it was written.
struct SFileIdentity
{
    ino_t inode = 0;
    timespec modified = {};
    // Both the seconds and the nanoseconds of the time are compared, so a rewrite within the same
    // second still shows.
    bool operator==(const SFileIdentity& other) const
    {
        return inode == other.inode && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

SFileIdentity IdentityOf(const std::string& path)
{
    struct stat info = {};
    // A failed stat leaves the zeroed identity, the same for every missing file.
    stat(path.c_str(), &info);
    return SFileIdentity{info.st_ino, info.st_mtim};
}

TEST_F(RegistryTest, AValueSetAgainUnchangedLeavesTheHiveFileAlone)
{
    const DWORD number = 0x2c5;
    const DWORD otherNumber = 0x2c6;
    const BYTE* numberBytes = reinterpret_cast<const BYTE*>(&number);
    const BYTE* otherNumberBytes = reinterpret_cast<const BYTE*>(&otherNumber);
    const BYTE* text = reinterpret_cast<const BYTE*>("C:\\Kestravue\\");
    // 14 is the 13 characters of text plus its NUL; 19 adds the NUL and the four letters of the
    // tail and the final NUL; 22 is otherText with its NUL.
    const BYTE* textWithTail = reinterpret_cast<const BYTE*>("C:\\Kestravue\\\0tail");
    const BYTE* otherText = reinterpret_cast<const BYTE*>("C:\\Kestravue\\Program\\");
    // written tells whether the set must replace the hive file. A set leaves the file alone only
    // when it matches the stored value in name (in any case), type and text up to the first NUL.
    // The same bytes under REG_EXPAND_SZ or REG_BINARY count as a change.
    struct SCase
    {
        const char* what;
        const char* name;
        DWORD type;
        const BYTE* data;
        DWORD size;
        bool written;
    };
    // Each case starts from "Folder"="C:\Kestravue\" and "Role"=dword:000002c5.
    const SCase cases[] = {
        {"the same text", "Folder", REG_SZ, text, 14, false},
        {"the same text, name in other case", "FOLDER", REG_SZ, text, 14, false},
        {"the same text up to its NUL", "Folder", REG_SZ, textWithTail, 19, false},
        {"the same number", "Role", REG_DWORD, numberBytes, 4, false},
        {"another text", "Folder", REG_SZ, otherText, 22, true},
        {"the same text of another type", "Folder", REG_EXPAND_SZ, text, 14, true},
        {"the same bytes as binary", "Role", REG_BINARY, numberBytes, 4, true},
        {"another number", "Role", REG_DWORD, otherNumberBytes, 4, true},
        {"a new value", "New", REG_SZ, text, 14, true},
    };
    const std::string path = m_roots.GetHivePath("HKLM");
    for (const SCase& item : cases)
    {
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, CreateKey(HKEY_LOCAL_MACHINE, kProductKey, key));
        RegDeleteValueA(key, "New"); // left by the case before, if any
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, "Folder", 0, REG_SZ, text, 14));
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, "Role", 0, REG_DWORD, numberBytes, 4));
        // Identity and content are taken after the setup writes, so only the set under test can
        // change them.
        const SFileIdentity before = IdentityOf(path);
        const std::string content = m_roots.ReadHive("HKLM");
        EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(key, item.name, 0, item.type, item.data, item.size))
            << item.what;
        RegCloseKey(key);
        // A write shows as a changed inode or modification time.
        EXPECT_EQ(item.written, !(IdentityOf(path) == before)) << item.what;
        // An unchanged value must leave the content exactly as it was, and a change must show in
        // the content.
        if (!item.written)
            EXPECT_EQ(content, m_roots.ReadHive("HKLM")) << item.what;
        else
            EXPECT_NE(content, m_roots.ReadHive("HKLM")) << item.what;
    }
}

TEST_F(RegistryTest, AnUnchangedValueIsComparedWithTheFileAsItIsNow)
{
    ASSERT_EQ(ERROR_SUCCESS, WriteText(HKEY_LOCAL_MACHINE, kProductKey, "Folder", "first"));
    // Another program changes the value meanwhile: setting the first text again is a change.
    m_roots.WriteHive("HKLM", std::string(kHeader) +
                                  "[HKEY_LOCAL_MACHINE\\Software\\Varnholt\\Kestravue]\n"
                                  "\"Folder\"=\"second\"\n");
    // The set is compared with the file as it reads now, which holds second and not the first of
    // the earlier write, so the set is written.
    ASSERT_EQ(ERROR_SUCCESS, WriteText(HKEY_LOCAL_MACHINE, kProductKey, "Folder", "first"));
    EXPECT_EQ("first", ReadText(HKEY_LOCAL_MACHINE, kProductKey, "Folder"));
    EXPECT_NE(std::string::npos, m_roots.ReadHive("HKLM").find("\"Folder\"=\"first\""));
}

TEST_F(RegistryTest, ReadsAHandWrittenExportFileAndKeepsWhatItDoesNotChange)
{
    // The hand-written file has a byte-order mark, CRLF line ends, a comment, a root and key name
    // in other case, spaces around the equals sign, upper-case hex digits, the default value, and
    // a hex value that goes on to the next line after a trailing backslash.
    const std::string hive =
        "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
        "\r\n"
        "; written by an administrator\r\n"
        "[hkey_local_machine\\SOFTWARE\\Varnholt\\Kestravue]\r\n"
        "\"ProgDataFolder\"=\"D:\\\\Data\\\\\"\r\n"
        "\"Count\" = dword:0000002A\r\n"
        "@=\"default text\"\r\n"
        "\"Blob\"=hex:01,02,\\\r\n"
        "  ff\r\n"
        "\"Expand\"=hex(2):25,00,41,00,25,00,00,00\r\n"
        "\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Varnholt\\Kestravue\\Server\\Trace]\r\n"
        "\"Configuration\"=\"c:\\\\trace.txt\"\r\n";
    ASSERT_TRUE(m_roots.WriteHive("HKLM", hive));
    EXPECT_EQ("D:\\Data\\", ReadText(HKEY_LOCAL_MACHINE, kProductKey, "progdatafolder"));
    EXPECT_EQ(42u, ReadDword(HKEY_LOCAL_MACHINE, kProductKey, "COUNT"));
    // A null name and an empty name both reach the default value that the file writes as @.
    EXPECT_EQ("default text", ReadText(HKEY_LOCAL_MACHINE, kProductKey, nullptr));
    EXPECT_EQ("default text", ReadText(HKEY_LOCAL_MACHINE, kProductKey, ""));
    EXPECT_EQ("c:\\trace.txt",
              ReadText(HKEY_LOCAL_MACHINE, "software\\varnholt\\kestravue\\server\\trace",
                       "Configuration"));
    std::string bytes;
    DWORD type = 0;
    ASSERT_EQ(ERROR_SUCCESS, ReadValue(HKEY_LOCAL_MACHINE, kProductKey, "Blob", bytes, &type));
    EXPECT_EQ(REG_BINARY, type);
    // The continued hex line joins into the three bytes 01, 02 and ff.
    EXPECT_EQ(std::string("\x01\x02\xff"), bytes);
    ASSERT_EQ(ERROR_SUCCESS, ReadValue(HKEY_LOCAL_MACHINE, kProductKey, "Expand", bytes, &type));
    EXPECT_EQ(REG_EXPAND_SZ, type);
    // hex(2) comes back as REG_EXPAND_SZ, but as narrow bytes: the file's 25,00,41,00,25,00,00,00
    // reads as %A% with its NUL, four bytes.
    EXPECT_EQ(std::string("%A%\0", 4), bytes);

    // A write changes its one value and keeps the others, the key names' case included.
    ASSERT_EQ(ERROR_SUCCESS, WriteText(HKEY_LOCAL_MACHINE, "SOFTWARE\\VARNHOLT\\KESTRAVUE",
                                       "ProgDataFolder", "E:\\"));
    std::string file = m_roots.ReadHive("HKLM");
    // The key keeps the case it has in the file, although the write named it in upper case. Lines
    // now end in LF, and the Blob's continuation is joined into one line.
    EXPECT_NE(std::string::npos,
              file.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Varnholt\\Kestravue]\n"));
    EXPECT_NE(std::string::npos, file.find("\"ProgDataFolder\"=\"E:\\\\\"\n"));
    EXPECT_NE(std::string::npos, file.find("\"Blob\"=hex:01,02,ff\n"));
    EXPECT_NE(std::string::npos, file.find("\"Expand\"=hex(2):25,00,41,00,25,00,00,00\n"));
    EXPECT_EQ(42u, ReadDword(HKEY_LOCAL_MACHINE, kProductKey, "Count"));
    EXPECT_EQ("c:\\trace.txt",
              ReadText(HKEY_LOCAL_MACHINE, "Software\\Varnholt\\Kestravue\\Server\\Trace",
                       "Configuration"));
}

TEST_F(RegistryTest, DamagedHiveAnswersBadDatabaseAndIsNeverOverwritten)
{
    const std::string header = kHeader;
    const std::string key = "[HKEY_LOCAL_MACHINE\\Software]\n";
    const struct
    {
        const char* label;
        std::string text;
        const char* where; // the line and the reason that the parse error names
    } cases[] = {
        {"no header", key + "\"a\"=\"b\"\n",
         "line 1: the first line is not \"Windows Registry Editor Version 5.00\""},
        {"half-written value", header + key + "\"a\"=\"unterminated\n",
         "line 4: a text without its closing quote"},
        {"garbage line", header + key + "this is not a value\n",
         "line 4: neither a [key] nor a \"value\""},
        {"bad dword", header + key + "\"n\"=dword:12345678x\n",
         "line 4: a dword that is not 1 to 8 hex digits"},
        // One blank line more than the case before: a file rewritten in place at the same size
        // within one clock tick would read as unchanged.
        {"long dword", header + key + "\"n\"=dword:123456789\n\n",
         "line 4: a dword that is not 1 to 8 hex digits"},
        {"bad hex", header + key + "\"n\"=hex:1g\n",
         "line 4: hex bytes that are not two-digit pairs separated by commas"},
        {"odd UTF-16", header + key + "\"n\"=hex(1):41\n",
         "line 4: a UTF-16 text of an odd number of bytes"},
        {"other root", header + "[HKEY_CURRENT_USER\\Software]\n",
         "line 3: a key outside the hive's root"},
        {"value before key", header + "\"a\"=\"b\"\n", "line 3: a value before the first [key]"},
        {"open section", header + "[HKEY_LOCAL_MACHINE\\Software\n",
         "line 3: a key name without its closing ']'"},
        {"binary junk", header + std::string("[HKEY_LOCAL_MACHINE]\n\x01\x02\x00\x03", 25),
         "line 4: neither a [key] nor a \"value\""},
        {"continued hex counted from its first line",
         header + key + "\"b\"=hex:01,\\\n  02,\\\n  03\n\"c\"=\"x\" y\n",
         "line 7: more after the text's closing quote"},
    };
    for (const auto& c : cases)
    {
        // Opening a key, creating one and setting a value must all answer ERROR_BADDB.
        ASSERT_TRUE(m_roots.WriteHive("HKLM", c.text)) << c.label;
        HKEY key = nullptr;
        DWORD disposition;
        EXPECT_EQ(ERROR_BADDB, RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key))
            << c.label;
        EXPECT_EQ(m_roots.GetHivePath("HKLM") + ": " + c.where, GetHiveParseError()) << c.label;
        EXPECT_EQ(ERROR_BADDB, CreateKey(HKEY_LOCAL_MACHINE, "Software\\New", key, &disposition))
            << c.label;
        const BYTE data[] = "x";
        // The value is set on the root handle itself.
        EXPECT_EQ(ERROR_BADDB, RegSetValueExA(HKEY_LOCAL_MACHINE, "a", 0, REG_SZ, data, 2))
            << c.label;
        // The damaged file stays byte for byte as it was written.
        EXPECT_EQ(c.text, m_roots.ReadHive("HKLM")) << c.label;
    }
}

TEST_F(RegistryTest, ReadsEveryEncodingAndKeepsItWhenWriting)
{
    const std::string hive = "Windows Registry Editor Version 5.00\n"
                             "\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Varnholt]\n"
                             "\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Varnholt\\Kestravue]\n"
                             "\"ProgDataFolder\"=\"D:\\\\Data\\\\\"\n"
                             "\"Title\"=\"Daten f\xC3\xBCr \xE2\x82\xAC \xF0\x9F\x98\x80\"\n"
                             "\"Count\"=dword:0000002a\n"
                             "\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Varnholt\\Kestravue\\Server\\Trace]\n"
                             "\"Configuration\"=\"\"\n"
                             "\n";
    // Each file must keep its encoding and its byte-order mark when it is rewritten. byteOrderMark
    // is what the new file has to begin with.
    const struct
    {
        const char* label;
        std::string bytes;
        bool utf16;
        std::string byteOrderMark; // what the rewritten file begins with
    } cases[] = {
        {"UTF-8", hive, false, ""},
        {"UTF-8 with BOM and CRLF", "\xEF\xBB\xBF" + WithCrLf(hive), false, "\xEF\xBB\xBF"},
        {"UTF-16LE with BOM and CRLF, as regedit writes it", ToUtf16LeBytes(WithCrLf(hive), true),
         true, "\xFF\xFE"},
        {"UTF-16LE without BOM", ToUtf16LeBytes(WithCrLf(hive), false), true, ""},
        {"UTF-16LE without BOM, LF", ToUtf16LeBytes(hive, false), true, ""},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(m_roots.WriteHive("HKLM", c.bytes)) << c.label;
        EXPECT_EQ("D:\\Data\\", ReadText(HKEY_LOCAL_MACHINE, kProductKey, "ProgDataFolder"))
            << c.label;
        EXPECT_EQ("Daten f\xC3\xBCr \xE2\x82\xAC \xF0\x9F\x98\x80",
                  ReadText(HKEY_LOCAL_MACHINE, kProductKey, "Title"))
            << c.label;
        EXPECT_EQ(42u, ReadDword(HKEY_LOCAL_MACHINE, kProductKey, "Count")) << c.label;
        EXPECT_EQ("", ReadText(HKEY_LOCAL_MACHINE, "Software\\Varnholt\\Kestravue\\Server\\Trace",
                               "Configuration"))
            << c.label;

        ASSERT_EQ(ERROR_SUCCESS,
                  WriteText(HKEY_LOCAL_MACHINE, kProductKey, "ProgDataFolder", "E:\\"))
            << c.label;
        std::string file = m_roots.ReadHive("HKLM");
        ASSERT_EQ(c.byteOrderMark, file.substr(0, c.byteOrderMark.size())) << c.label;
        file.erase(0, c.byteOrderMark.size());
        // After the mark, a NUL as the second byte shows UTF-16LE, because the header's first
        // character is ASCII.
        ASSERT_EQ(c.utf16, file.size() > 1 && file[1] == '\0') << c.label;
        if (c.utf16)
        {
            EXPECT_EQ(0u, file.size() % 2) << c.label;
            file = FromUtf16LeBytes(file);
        }
        // The expected file is the original with only the ProgDataFolder line swapped. UTF-16
        // files come back with CRLF even when they had LF, and UTF-8 files come back with LF even
        // when they had CRLF.
        const std::string expected = hive.substr(0, hive.find("\"ProgDataFolder\"")) +
                                     "\"ProgDataFolder\"=\"E:\\\\\"\n" +
                                     hive.substr(hive.find("\"Title\""));
        EXPECT_EQ(c.utf16 ? WithCrLf(expected) : expected, file) << c.label;
    }
}

TEST_F(RegistryTest, AHiveThatDoesNotParseIsNamedWithItsLineAndKeptAsItIs)
{
    const std::string damaged = "Windows Registry Editor Version 5.00\n"
                                "\n"
                                "[HKEY_LOCAL_MACHINE\\Software\\Varnholt\\Kestravue]\n"
                                "\"ProgDataFolder\"=\"D:\\\\Data\\\\\"\n"
                                "\"Count\"=dword:0000002a\n"
                                "\n"
                                "\"Broken\"=dword:not-hex\n";
    const std::string path = m_roots.GetHivePath("HKLM");
    const std::string badDword = path + ": line 7: a dword that is not 1 to 8 hex digits";
    const struct
    {
        const char* label;
        std::string bytes;
        std::string error;
    } cases[] = {
        {"UTF-8", damaged, badDword},
        {"UTF-16LE with BOM and CRLF", ToUtf16LeBytes(WithCrLf(damaged), true), badDword},
        {"UTF-16LE cut in a character behind the last line end",
         ToUtf16LeBytes(WithCrLf(damaged), true) + "x",
         path + ": line 8: UTF-16 text cut in a character"},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(m_roots.WriteHive("HKLM", c.bytes)) << c.label;
        // A hive that does not parse gives no values at all, not even those before the broken
        // line.
        EXPECT_EQ("<missing>", ReadText(HKEY_LOCAL_MACHINE, kProductKey, "ProgDataFolder"))
            << c.label;
        EXPECT_EQ(c.error, GetHiveParseError()) << c.label;
        EXPECT_EQ(ERROR_BADDB, WriteText(HKEY_LOCAL_MACHINE, kProductKey, "Other", "x")) << c.label;
        EXPECT_EQ(c.bytes, m_roots.ReadHive("HKLM")) << c.label;
    }

    // The most recent failure is named until its hive reads well again.
    ASSERT_TRUE(m_roots.WriteHive("HKCU", "[HKEY_CURRENT_USER]\n"));
    EXPECT_EQ(ERROR_BADDB, WriteText(HKEY_CURRENT_USER, kProductKey, "Other", "x"));
    EXPECT_EQ(m_roots.GetHivePath("HKCU") + ": line 1: the first line is not \"Windows Registry "
                                            "Editor Version 5.00\"",
              GetHiveParseError());
    ASSERT_TRUE(m_roots.WriteHive("HKCU", kHeader));
    EXPECT_EQ(ERROR_SUCCESS, WriteText(HKEY_CURRENT_USER, kProductKey, "Other", "x"));
    // The user hive reads well again, so the error goes back to the machine hive's failure from
    // the last case, which still stands.
    EXPECT_EQ(cases[2].error, GetHiveParseError());
    ASSERT_TRUE(m_roots.WriteHive("HKLM", kHeader));
    EXPECT_EQ(ERROR_SUCCESS, WriteText(HKEY_LOCAL_MACHINE, kProductKey, "Other", "x"));
    // Once no hive fails, the error is empty.
    EXPECT_EQ("", GetHiveParseError());
}

TEST_F(RegistryTest, QueryFollowsTheBufferRules)
{
    ASSERT_EQ(ERROR_SUCCESS, WriteText(HKEY_LOCAL_MACHINE, kProductKey, "Name", "abcdef"));
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_READ, &key));
    DWORD type = 0, size = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "Name", nullptr, &type, nullptr, &size));
    EXPECT_EQ(REG_SZ, type);
    // The size of a REG_SZ counts the NUL: six letters plus one.
    EXPECT_EQ(7u, size);
    char buffer[16];
    memset(buffer, '#', sizeof buffer);
    size = 6;
    EXPECT_EQ(ERROR_MORE_DATA, RegQueryValueExA(key, "Name", nullptr, nullptr,
                                                reinterpret_cast<BYTE*>(buffer), &size));
    EXPECT_EQ(7u, size);
    EXPECT_EQ('#', buffer[0]) << "nothing is written into a buffer that is too small";
    size = 7;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "Name", nullptr, nullptr,
                                              reinterpret_cast<BYTE*>(buffer), &size));
    EXPECT_STREQ("abcdef", buffer);
    // Exactly seven bytes are written, and the eighth keeps its fill.
    EXPECT_EQ('#', buffer[7]);
    // A buffer without a size pointer is refused.
    EXPECT_EQ(ERROR_INVALID_PARAMETER, RegQueryValueExA(key, "Name", nullptr, nullptr,
                                                        reinterpret_cast<BYTE*>(buffer), nullptr));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              RegQueryValueExA(key, "Other", nullptr, nullptr, nullptr, &size));
    const BYTE data[] = "x";
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegSetValueExA(key, "Name", 0, REG_SZ, data, 2))
        << "a key opened for reading is not written";
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(key));
    // A handle that is already closed answers ERROR_INVALID_HANDLE, for a close and for a query
    // alike.
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(key));
    EXPECT_EQ(ERROR_INVALID_HANDLE,
              RegQueryValueExA(key, "Name", nullptr, nullptr, nullptr, &size));
}

TEST_F(RegistryTest, KeysAreCreatedWithTheirParentsAndOpenedRelatively)
{
    HKEY key;
    DWORD disposition = 0;
    ASSERT_EQ(ERROR_SUCCESS, CreateKey(HKEY_CURRENT_USER, "A\\B\\C", key, &disposition));
    EXPECT_EQ(REG_CREATED_NEW_KEY, disposition);
    RegCloseKey(key);
    // Key paths are matched ignoring case, so the lower-case create opens the key made before.
    ASSERT_EQ(ERROR_SUCCESS, CreateKey(HKEY_CURRENT_USER, "a\\b\\c", key, &disposition));
    EXPECT_EQ(REG_OPENED_EXISTING_KEY, disposition);
    RegCloseKey(key);
    HKEY parent, child;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "A\\B", 0, KEY_ALL_ACCESS, &parent));
    // Opening C relative to the handle of A\B reaches the same key that was created as A\B\C.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(parent, "C", 0, KEY_ALL_ACCESS, &child));
    const BYTE data[] = "deep";
    EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(child, "V", 0, REG_SZ, data, sizeof data));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExA(parent, "D", 0, KEY_READ, &key));
    RegCloseKey(child);
    RegCloseKey(parent);
    EXPECT_EQ("deep", ReadText(HKEY_CURRENT_USER, "A\\B\\C", "v"));
    std::string file = m_roots.ReadHive("HKCU");
    // Each parent on the way gets its own section line, even though it has no values.
    EXPECT_NE(std::string::npos, file.find("[HKEY_CURRENT_USER\\A]\n"));
    EXPECT_NE(std::string::npos, file.find("[HKEY_CURRENT_USER\\A\\B]\n"));
    EXPECT_NE(std::string::npos, file.find("[HKEY_CURRENT_USER\\A\\B\\C]\n\"V\"=\"deep\"\n"));
}

TEST_F(RegistryTest, HivesLiveInTheirRootsAndTheUserHiveIsPrivate)
{
    ASSERT_EQ(ERROR_SUCCESS, WriteText(HKEY_CURRENT_USER, kProductKey, "Who", "user"));
    ASSERT_EQ(ERROR_SUCCESS, WriteText(HKEY_LOCAL_MACHINE, kProductKey, "Who", "machine"));
    // HKEY_CLASSES_ROOT has a hive file of its own, HKCR.
    ASSERT_EQ(ERROR_SUCCESS, WriteText(HKEY_CLASSES_ROOT, ".htm", "", "htmlfile"));
    struct stat info;
    ASSERT_EQ(0, stat(m_roots.GetHivePath("HKCU").c_str(), &info));
    // The user hive is created with mode 0600, so only its owner can read or write it.
    EXPECT_EQ(0600u, info.st_mode & 0777);
    EXPECT_NE(std::string::npos, m_roots.ReadHive("HKCU").find("\"Who\"=\"user\""));
    EXPECT_NE(std::string::npos, m_roots.ReadHive("HKLM").find("\"Who\"=\"machine\""));
    EXPECT_NE(std::string::npos,
              m_roots.ReadHive("HKCR").find("[HKEY_CLASSES_ROOT\\.htm]\n@=\"htmlfile\""));
}

TEST_F(RegistryTest, DeletesValues)
{
    ASSERT_EQ(ERROR_SUCCESS, WriteText(HKEY_LOCAL_MACHINE, kProductKey, "Gone", "x"));
    ASSERT_EQ(ERROR_SUCCESS, WriteText(HKEY_LOCAL_MACHINE, kProductKey, "Kept", "y"));
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS,
              RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_ALL_ACCESS, &key));
    // Deleting matches the name ignoring case, so a second delete finds nothing.
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteValueA(key, "GONE"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteValueA(key, "Gone"));
    RegCloseKey(key);
    EXPECT_EQ("<missing>", ReadText(HKEY_LOCAL_MACHINE, kProductKey, "Gone"));
    EXPECT_EQ("y", ReadText(HKEY_LOCAL_MACHINE, kProductKey, "Kept"));
}

TEST_F(RegistryTest, KeysWithFewOrManyValuesFindThemIgnoringCaseAfterDeletes)
{
    for (int count : {3, 15, 16, 17, 40})
    {
        // middle is count / 2 + 1, for example 2 for 3 values and 21 for 40 values.
        const int middle = count / 2 + 1;
        const std::string path = std::string(kProductKey) + "\\Count" + std::to_string(count);
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(ERROR_SUCCESS,
                      WriteText(HKEY_LOCAL_MACHINE, path.c_str(),
                                ("Value" + std::to_string(i)).c_str(), std::to_string(i)))
                << count;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(std::to_string(i), ReadText(HKEY_LOCAL_MACHINE, path.c_str(),
                                                  ("VALUE" + std::to_string(i)).c_str()))
                << count << " " << i;
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS,
                  RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &key));
        EXPECT_EQ(ERROR_SUCCESS, RegDeleteValueA(key, "VALUE0")) << count;
        EXPECT_EQ(ERROR_SUCCESS, RegDeleteValueA(key, ("value" + std::to_string(middle)).c_str()))
            << count;
        RegCloseKey(key);
        // A value written again replaces the one of any case, in its place.
        ASSERT_EQ(ERROR_SUCCESS, WriteText(HKEY_LOCAL_MACHINE, path.c_str(), "VALUE1", "again"));
        std::string expectedLines;
        for (int i = 1; i < count; ++i)
        {
            if (i == middle)
            {
                EXPECT_EQ("<missing>", ReadText(HKEY_LOCAL_MACHINE, path.c_str(),
                                                ("VALUE" + std::to_string(i)).c_str()))
                    << count;
                continue;
            }
            const std::string text = i == 1 ? "again" : std::to_string(i);
            EXPECT_EQ(text, ReadText(HKEY_LOCAL_MACHINE, path.c_str(),
                                     ("vAlUe" + std::to_string(i)).c_str()))
                << count << " " << i;
            // Values stay in the order they were first written, and Value1 keeps its place and its
            // first spelling even though it was written again as VALUE1.
            expectedLines += "\"Value" + std::to_string(i) + "\"=\"" + text + "\"\n";
        }
        EXPECT_EQ("<missing>", ReadText(HKEY_LOCAL_MACHINE, path.c_str(), "Value0")) << count;
        // The key's section must hold exactly these lines, in order, followed by a blank line.
        EXPECT_NE(std::string::npos, m_roots.ReadHive("HKLM").find("Count" + std::to_string(count) +
                                                                   "]\n" + expectedLines + "\n"))
            << count;
    }
}

// Writes values Writer<id>-<n> after all writers have been released together.
void RunWriter(int barrier, char id, int count)
{
    char go;
    // read answers 0 only once every write end is closed, so both writers start together; any data
    // or error ends the child with 3.
    if (read(barrier, &go, 1) != 0)
        _exit(3);
    HKEY key;
    // Exit codes 3, 4 and 5 tell which step failed, and the parent sees them in the status it
    // checks.
    if (CreateKey(HKEY_LOCAL_MACHINE, kProductKey, key) != ERROR_SUCCESS)
        _exit(4);
    for (int i = 0; i < count; ++i)
    {
        std::string name = std::string("Writer") + id + "-" + std::to_string(i);
        if (RegSetValueExA(key, name.c_str(), 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(name.c_str()),
                           static_cast<DWORD>(name.size() + 1)) != ERROR_SUCCESS)
            _exit(5);
    }
    RegCloseKey(key);
    _exit(0);
}

TEST_F(RegistryTest, TwoProcessesWritingTheSameHiveLoseNothing)
{
    const int count = 1000;
    int barrier[2];
    ASSERT_EQ(0, pipe(barrier));
    pid_t writers[2];
    for (int w = 0; w < 2; ++w)
    {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0)
        {
            // The child closes its copy of the write end, or it would keep the pipe open itself
            // and never see end of file.
            close(barrier[1]);
            RunWriter(barrier[0], static_cast<char>('A' + w), count);
        }
    }
    close(barrier[0]);
    close(barrier[1]); // releases both writers at once
    for (pid_t writer : writers)
    {
        int status = -1;
        ASSERT_EQ(writer, waitpid(writer, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;
    }
    // Each name is also its value, so a value that was lost or overwritten by the other writer
    // shows as a mismatch.
    int missing = 0;
    for (char id : {'A', 'B'})
    {
        for (int i = 0; i < count; ++i)
        {
            std::string name = std::string("Writer") + id + "-" + std::to_string(i);
            if (ReadText(HKEY_LOCAL_MACHINE, kProductKey, name.c_str()) != name)
                ++missing;
        }
    }
    EXPECT_EQ(0, missing);
}

TEST_F(RegistryTest, HiveThatTheUserMayNotWriteAnswersAccessDenied)
{
    ASSERT_EQ(ERROR_SUCCESS, WriteText(HKEY_LOCAL_MACHINE, kProductKey, "Name", "original"));
    ASSERT_EQ(ERROR_SUCCESS, WriteText(HKEY_CURRENT_USER, kProductKey, "Name", "mine"));
    // Readable for everybody, writable for nobody but root.
    ASSERT_EQ(0, chmod(m_roots.GetHivePath("HKLM").c_str(), 0444));
    ASSERT_EQ(0, chmod(m_roots.GetHivePath("HKCU").c_str(), 0444));
    // With the user root read-only, no file can be created or renamed inside it.
    ASSERT_EQ(0, chmod(m_roots.GetUserRoot().c_str(), 0555));
    const std::string before = m_roots.ReadHive("HKLM");
    setenv("VH_CHILD_REGISTRY", kProductKey, 1);
    std::string output;
    // The child finds the key to try in VH_CHILD_REGISTRY, and its output is the report that is
    // parsed below.
    int exitCode = CTempRoots::RunUnprivileged({GetChildProgramPath()}, output);
    unsetenv("VH_CHILD_REGISTRY");
    // The folder's mode is set back before the assertion, so it is restored even when that
    // assertion fails.
    chmod(m_roots.GetUserRoot().c_str(), 0755);
    ASSERT_EQ(0, exitCode) << output;
    std::map<std::string, std::string> report = ParseChildReport(output);
    // The reads answer 0 and see the machine value, while every attempt to set, open for writing
    // or create answers 5, ERROR_ACCESS_DENIED.
    const std::map<std::string, std::string> expected = {
        {"open-read", "0"},       {"query", "0"},         {"value", "original"},
        {"set-on-read-key", "5"}, {"open-write", "5"},    {"create-existing-write", "5"},
        {"create-new", "5"},      {"set-user-root", "5"},
    };
    for (const auto& [what, result] : expected)
        EXPECT_EQ(result, report[what]) << what << "\n" << output;
    // The denied writes leave the machine hive as it was.
    EXPECT_EQ(before, m_roots.ReadHive("HKLM"));
}

} // namespace
