/*
 * Tests CVhcBase: names built from a text and a number, the base item comparisons and cloning,
 * trace files bound through a registry value, the line format and thread safety of Trace, its
 * reentrant lock, and the assertion log it appends under the mapped C: drive. The fixture pins the
 * clock with CFakeClock so that Stamp, which reads the local clock, yields the same [hh:mm:ss]
 * prefix that Trace writes. Bind replaces the HKLM hive with one holding the trace value and must
 * run before tracing, since an unbound object writes nothing.
 */
#include "common/VhcBase.h"
#include "common/SysHelpers.h"
#include "common/VhcList.h"
#include "platform/Clock.h"
#include "platform/FakeClock.h"
#include "tests/support/TempRoots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The key whose Configuration value names the trace file.
const char* const kTraceKey = "Software\\Varnholt\\Kestravue\\Server\\Trace";

// getline drops each line break, so lines compare against the text without it.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

// Formats the current local clock as Trace prefixes its lines; with the fake clock fixed, this
// matches lines written earlier in the test.
std::string Stamp()
{
    int hour = 0, minute = 0, second = 0;
    GetLocalClock(hour, minute, second);
    CVhcString stamp;
    return stamp.Format("[%02d:%02d:%02d]", hour, minute, second).GetText();
}

class VhcBaseTest : public ::testing::Test
{
protected:
    std::string TracePath() const { return m_roots.GetSystemRoot() + "/trace.log"; }

    // Binds a traced object to a trace value holding the given text.
    void Bind(CVhcBase& object, const std::string& value)
    {
        // The hive is replaced as a whole, holding only the trace key and its Configuration value.
        ASSERT_TRUE(m_roots.WriteHive("HKLM", "Windows Registry Editor Version 5.00\n\n"
                                              "[HKEY_LOCAL_MACHINE\\Software\\Varnholt\\Kestravue\\"
                                              "Server\\Trace]\n\"Configuration\"=\"" +
                                                  value + "\"\n"));
        object.BindTraceFile(HKEY_LOCAL_MACHINE, kTraceKey, "Configuration");
    }

    CTempRoots m_roots;
    // The clock stays fixed for the whole test, so the stamps in trace lines and Stamp always
    // agree.
    CFakeClock m_clock{1000, 1800000000};
};

TEST_F(VhcBaseTest, Names)
{
    struct Case
    {
        const char* name;
        int number;
        const char* expected;
    };
    // The number is appended when nonzero, a negative number keeps its sign, a null name gives an
    // empty name even with a number, and an empty name leaves only the number.
    const Case cases[] = {{"CVhcIIS", 2, "CVhcIIS2"},
                          {"CVhcIIS", 0, "CVhcIIS"},
                          {nullptr, 5, ""},
                          {"X", -3, "X-3"},
                          {"", 4, "4"}};
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, CVhcBase(c.name, c.number).GetName()) << c.expected;
    const CVhcBase named("CKvCfg");
    // A copy keeps the original's name.
    EXPECT_STREQ("CKvCfg", CVhcBase(named).GetName());
}

TEST_F(VhcBaseTest, BaseItemOperations)
{
    // The base class compares no contents, so equal, greater and less all report 0, even for an
    // object with itself.
    const CVhcBase a("a"), b("a");
    EXPECT_EQ(0, a.IsEqual(b));
    EXPECT_EQ(0, a.IsEqual(a));
    EXPECT_EQ(0, a.IsGreater(b));
    EXPECT_EQ(0, a.IsLess(b));
    std::unique_ptr<CVhcBase> clone(a.Clone());
    ASSERT_NE(nullptr, clone);
    // The clone does not carry the name over.
    EXPECT_STREQ("", clone->GetName());
}

TEST_F(VhcBaseTest, BindCreatesMissingValueEmpty)
{
    // A hive with no keys, so both the key and the value are missing.
    ASSERT_TRUE(m_roots.WriteHive("HKLM", "Windows Registry Editor Version 5.00\n"));
    CVhcBase object("CKvCfg");
    object.BindTraceFile(HKEY_LOCAL_MACHINE, kTraceKey, "Configuration");
    EXPECT_STREQ("", object.GetTraceFilePath());
    CVhcString value;
    // Binding creates the missing value empty; the "<missing>" default would show if it had not
    // been created.
    EXPECT_STREQ("",
                 RegReadText(HKEY_LOCAL_MACHINE, kTraceKey, "Configuration", "<missing>", value));
    object.Trace(1, "nothing %d\n", 1);
    // Every entry under the system root must be a hive file, so the trace call created no file.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_roots.GetSystemRoot()))
        EXPECT_EQ(0u, entry.path().filename().string().rfind("HKLM", 0)) << entry.path();
}

TEST_F(VhcBaseTest, BindTrimsAndWritesBack)
{
    CVhcBase object("CKvCfg");
    // Blanks and a tab around the path are trimmed before it is used.
    Bind(object, "  " + TracePath() + "\t ");
    EXPECT_EQ(TracePath(), object.GetTraceFilePath().GetText());
    CVhcString value;
    RegReadText(HKEY_LOCAL_MACHINE, kTraceKey, "Configuration", "<missing>", value);
    // The trimmed path is written back into the registry value.
    EXPECT_EQ(TracePath(), value.GetText());
}

TEST_F(VhcBaseTest, TraceLines)
{
    struct Case
    {
        const char* message;
        const char* expected;
    };
    // One trace line per call: the stamp, a space, the text without trailing line breaks, and
    // inner CR, LF and CR LF shown as markers with a space on each side.
    const Case cases[] = {
        {"Load all nodes: starting...\n", " Load all nodes: starting..."},
        {"A\r\nB\n", " A <CRLF> B"},
        {"\r\n\n\r", " "},
        {"a\rb\nc\r\nd", " a <CR> b <LF> c <CRLF> d"},
        {"\n\r\nx", "  <LF>  <CRLF> x"},
        {"100%", " 100%"},
    };
    CVhcBase object("CKvCfg");
    Bind(object, TracePath());
    for (const Case& c : cases)
        object.Trace(1, "%s", c.message);
    const std::vector<std::string> lines = ReadLines(TracePath());
    ASSERT_EQ(std::size(cases), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(Stamp() + cases[i].expected, lines[i]) << cases[i].message;
}

TEST_F(VhcBaseTest, TraceWritesNothingWhenOff)
{
    // Tracing before binding, with flags 0, with an empty text or with a null text writes nothing,
    // so no file exists afterwards.
    CVhcBase object("CKvCfg");
    object.Trace(1, "unbound\n");
    Bind(object, TracePath());
    object.Trace(0, "flags 0\n");
    const std::string empty;
    object.Trace(1, empty.c_str());
    object.Trace(1, nullptr);
    EXPECT_FALSE(std::filesystem::exists(TracePath()));
    object.Trace(1, "first\n");
    object.Trace(1, "second\n");
    const std::vector<std::string> lines = ReadLines(TracePath());
    ASSERT_EQ(2u, lines.size());
    // The second call appends rather than overwriting the first line.
    EXPECT_EQ(Stamp() + " second", lines[1]);
}

TEST_F(VhcBaseTest, TraceOfUnopenableFileIsDropped)
{
    CVhcBase object("CKvCfg");
    // The folders on this path do not exist.
    Bind(object, m_roots.GetSystemRoot() + "/missing/folder/trace.log");
    object.Trace(1, "lost\n");
    // The lost line creates no folders on the way to the file.
    EXPECT_FALSE(std::filesystem::exists(m_roots.GetSystemRoot() + "/missing"));
}

TEST_F(VhcBaseTest, TraceFromSeveralThreadsKeepsLinesWhole)
{
    CVhcBase object("CKvCfg");
    Bind(object, TracePath());
    // Long lines from two threads make an interleaved write likely to show up as a line of the
    // wrong length.
    const int perThread = 200;
    auto traceMany = [&object](char tag)
    {
        for (int i = 0; i < perThread; ++i)
            object.Trace(1, "%c%04d %s\n", tag, i, std::string(300, tag).c_str());
    };
    std::thread first(traceMany, 'a');
    std::thread second(traceMany, 'b');
    first.join();
    second.join();
    const std::vector<std::string> lines = ReadLines(TracePath());
    ASSERT_EQ(2u * perThread, lines.size());
    for (const std::string& line : lines)
        EXPECT_EQ(Stamp().size() + 1 + 5 + 1 + 300, line.size()) << line;
}

TEST_F(VhcBaseTest, LockIsReentrant)
{
    CVhcBase object("CKvCfg");
    Bind(object, TracePath());
    {
        // lock_guard calls Lock and Unlock, so the object is locked twice on one thread here; a
        // lock that is not reentrant would hang.
        std::lock_guard<CVhcBase> guard(object);
        object.Lock();
        object.Trace(1, "inside\n");
        object.Unlock();
    }
    // The trace call made while locked still wrote its line.
    EXPECT_EQ(1u, ReadLines(TracePath()).size());
}

class AssertLogTest : public VhcBaseTest
{
protected:
    // The vhdebug folder under the mapped C: drive of the system root.
    std::string LogFolder() const { return m_roots.GetSystemRoot() + "/drives/c/vhdebug"; }
    std::string LogPath() const { return LogFolder() + "/assert.txt"; }

    // Builds the line AssertLog writes: stamp, program name, file and line number in a fixed text.
    std::string ExpectedLine(const char* file, long line) const
    {
        CVhcString program;
        GetProgramFileName(program);
        CVhcString text;
        text.Format("%s VARNHOLT ASSERTION FAILURE, MODULE: [%s], FILE: [%s]; LINE: %ld",
                    Stamp().c_str(), program.GetText(), file, line);
        return text.GetText();
    }
};

TEST_F(AssertLogTest, WithoutFolderNothingIsWritten)
{
    // Without the vhdebug folder nothing is written and the folder is not created.
    CVhcBase::AssertLog(0, "Tree.cpp", 12);
    EXPECT_FALSE(std::filesystem::exists(m_roots.GetSystemRoot() + "/drives/c/vhdebug"));
}

TEST_F(AssertLogTest, FailedConditionsAreAppended)
{
    std::filesystem::create_directories(LogFolder());
    // A condition of 1 holds, so nothing is logged and the file is not even created.
    CVhcBase::AssertLog(1, "Tree.cpp", 1);
    EXPECT_FALSE(std::filesystem::exists(LogPath()));
    CVhcBase::AssertLog(0, "Tree.cpp", 12);
    // A negative line number is printed as given.
    CVhcBase::AssertLog(0, "Folders.cpp", -7);
    EXPECT_EQ(
        (std::vector<std::string>{ExpectedLine("Tree.cpp", 12), ExpectedLine("Folders.cpp", -7)}),
        ReadLines(LogPath()));
}

TEST_F(AssertLogTest, CopyIntoNonOwningListSharesItemsAndLogs)
{
    std::filesystem::create_directories(LogFolder());
    // The items live on the stack; the lists only hold their addresses.
    CVhcBase first("first"), second("second");
    CVhcList source(0, "source");
    source.Add(&first, 1);
    source.Add(&second, 1);
    CVhcList copy(0, "copy");
    // The copy's list was created with 0 as its first argument and ends up holding the same item
    // pointers as the source.
    copy.CopyFrom(source);
    EXPECT_EQ(&first, copy.GetFirst());
    EXPECT_EQ(&second, copy.GetNext());
    // Copying writes exactly two assertion lines, the first naming VhcList.cpp.
    const std::vector<std::string> lines = ReadLines(LogPath());
    ASSERT_EQ(2u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("FILE: [VhcList.cpp]; LINE: ")) << lines[0];
}
} // namespace
