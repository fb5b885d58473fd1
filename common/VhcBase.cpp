/*
 * Implements the lazily made parts of CVhcBase: the name and trace path as optional strings, a
 * recursive mutex created on first lock, and a line buffer made on first trace. BindTraceFile
 * loads the trace path from the registry under the object's lock. Trace then formats into the
 * shared buffer under the same lock and appends to that file. AssertLog writes to a fixed file
 * without taking any lock.
 */
#include "common/VhcBase.h"

#include "common/SysHelpers.h"
#include "platform/Clock.h"
#include "platform/FileIo.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace
{
constexpr int kLineBufferSize = 65536;
// The message begins at the second blank behind the time stamp "[hh:mm:ss]  ".
constexpr int kMessageOffset = 11;
constexpr const char* kAssertLogPath = "c:\\vhdebug\\assert.txt";

struct FileCloser
{
    // unique_ptr calls this only for a non-null file.
    void operator()(FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<FILE, FileCloser>;

void AppendLine(const char* windowsPath, const char* line)
{
    // When the file cannot be opened, for example because its folder is missing, the line is
    // dropped silently.
    FileHandle file(OpenFile(windowsPath, "at"));
    if (file)
        std::fprintf(file.get(), "%s\n", line);
}

// Keeps a message on one line of the file.
void MarkLineEnds(CVhcString& line)
{
    // CRLF is replaced first, so a pair becomes one mark instead of <CR> and <LF>.
    line.ReplaceAll("\r\n", " <CRLF> ", 1)
        .ReplaceAll("\r", " <CR> ", 1)
        .ReplaceAll("\n", " <LF> ", 1);
}

void RemoveTrailingLineEnds(char* text)
{
    std::size_t length = std::strlen(text);
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n'))
        text[--length] = '\0';
}
} // namespace

namespace
{
std::unique_ptr<CVhcString> CopyText(const std::unique_ptr<CVhcString>& text)
{
    // Deep copy; a null pointer stays null.
    return text ? std::make_unique<CVhcString>(*text) : nullptr;
}
} // namespace

CVhcBase::CVhcBase(const char* name, int number)
{
    // Without a name m_name stays null, and GetName falls back to the shared empty text.
    if (name == nullptr)
        return;
    m_name = std::make_unique<CVhcString>(name);
    if (number != 0)
        m_name->Append(CVhcString(number));
}

// Only the name and the trace path are copied; the copy's lock and line buffer start empty.
CVhcBase::CVhcBase(const CVhcBase& other)
    : m_traceFilePath(CopyText(other.m_traceFilePath)), m_name(CopyText(other.m_name))
{
}

CVhcBase& CVhcBase::operator=(const CVhcBase& other)
{
    if (this != &other)
    {
        m_traceFilePath = CopyText(other.m_traceFilePath);
        m_name = CopyText(other.m_name);
    }
    return *this;
}

CVhcBase::~CVhcBase()
{
    // Owns the mutex that GetLock released from its unique_ptr; null when the object was never
    // locked.
    delete m_lock.load();
}

const CVhcString& CVhcBase::GetEmptyText()
{
    static const CVhcString empty;
    return empty;
}

std::recursive_mutex& CVhcBase::GetLock()
{
    std::recursive_mutex* lock = m_lock.load(std::memory_order_acquire);
    if (lock != nullptr)
        return *lock;
    auto made = std::make_unique<std::recursive_mutex>();
    // On failure compare_exchange_strong loads the winner into lock, and made frees the losing
    // mutex.
    if (m_lock.compare_exchange_strong(lock, made.get(), std::memory_order_acq_rel))
        return *made.release();
    return *lock; // another thread made it first
}

int CVhcBase::IsEqual(const CVhcBase&) const
{
    // Base items are never equal or ordered, so a list's Find and duplicate check never match
    // them.
    return 0;
}

int CVhcBase::IsGreater(const CVhcBase&) const
{
    return 0;
}

int CVhcBase::IsLess(const CVhcBase&) const
{
    return 0;
}

CVhcBase* CVhcBase::Clone() const
{
    // A fresh, unnamed object; the name and trace path are not carried over.
    return new CVhcBase();
}

void CVhcBase::BindTraceFile(HKEY root, const char* keyPath, const char* valueName)
{
    // Made first because RegWriteText only writes into an existing key.
    EnsureRegKey(root, keyPath);
    std::lock_guard<CVhcBase> guard(*this);
    auto path = std::make_unique<CVhcString>();
    RegReadText(root, keyPath, valueName, "", *path);
    path->Trim();
    // Writes back the trimmed text, which creates the value empty when it was missing.
    RegWriteText(root, keyPath, valueName, *path);
    m_traceFilePath = std::move(path);
}

void CVhcBase::Trace(int flags, const char* format, ...)
{
    std::lock_guard<CVhcBase> guard(*this);
    // Any nonzero flags trace; a missing or empty path makes tracing do nothing.
    if (!m_traceFilePath || m_traceFilePath->IsEmpty() || flags == 0 || !format || !*format)
        return;
    if (!m_lineBuffer)
        m_lineBuffer.reset(new (std::nothrow) char[kLineBufferSize]);
    if (!m_lineBuffer)
        return;
    int hour = 0, minute = 0, second = 0;
    GetLocalClock(hour, minute, second);
    char* buffer = m_lineBuffer.get();
    std::snprintf(buffer, kLineBufferSize, "[%02d:%02d:%02d]  ", hour, minute, second);
    va_list values;
    va_start(values, format);
    // Starts at index 11 and overwrites the second blank, so the line reads "[09:05:07] text".
    std::vsnprintf(buffer + kMessageOffset, kLineBufferSize - kMessageOffset, format, values);
    va_end(values);
    // Trailing line ends are cut before marking, so a message ending in a newline gets no <LF>
    // mark.
    RemoveTrailingLineEnds(buffer);
    CVhcString line(buffer);
    MarkLineEnds(line);
    AppendLine(*m_traceFilePath, line);
}

void CVhcBase::AssertLog(int condition, const char* sourceFile, LONG line)
{
    if (condition)
        return;
    int hour = 0, minute = 0, second = 0;
    GetLocalClock(hour, minute, second);
    CVhcString program;
    GetProgramFileName(program);
    CVhcString text;
    text.Format("[%02d:%02d:%02d] VARNHOLT ASSERTION FAILURE, MODULE: [%s], "
                "FILE: [%s]; LINE: %ld",
                hour, minute, second, program.GetText(), sourceFile ? sourceFile : "",
                static_cast<long>(line));
    AppendLine(kAssertLogPath, text);
}
