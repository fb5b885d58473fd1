#pragma once
// The base of nearly every object: a name, a lock, an optional trace log and the item
// operations through which lists compare and copy their objects.

#include "common/VhcString.h"
#include "platform/WinTypes.h"

#include <atomic>
#include <memory>
#include <mutex>

class CVhcBase
{
public:
    // The name is the text followed by the number when the number is not 0.
    explicit CVhcBase(const char* name = nullptr, int number = 0);
    // A copy has the same name and trace file, and a lock of its own.
    CVhcBase(const CVhcBase& other);
    CVhcBase& operator=(const CVhcBase& other);
    virtual ~CVhcBase();

    // Item operations of lists; the other object is of the same class.
    virtual int IsEqual(const CVhcBase& other) const;
    virtual int IsGreater(const CVhcBase& other) const;
    virtual int IsLess(const CVhcBase& other) const;
    // A new object with the same contents, owned by the caller.
    virtual CVhcBase* Clone() const;

    const CVhcString& GetName() const { return m_name ? *m_name : GetEmptyText(); }
    const CVhcString& GetTraceFilePath() const
    {
        return m_traceFilePath ? *m_traceFilePath : GetEmptyText();
    }

    // Re-entrant, like a critical section; std::lock_guard<CVhcBase> holds it for a scope.
    void Lock() { GetLock().lock(); }
    void Unlock() { GetLock().unlock(); }
    void lock() { Lock(); }
    void unlock() { Unlock(); }

    // Reads the trace file path from the registry value (created empty when missing).
    void BindTraceFile(HKEY root, const char* keyPath, const char* valueName);
    // Flags 1 appends one time-stamped line to the trace file; line ends inside are marked.
    void Trace(int flags, const char* format, ...) VHC_PRINTF_CHECK(3, 4);
    // Appends a line to "c:\vhdebug\assert.txt" when the condition is 0 and that folder exists.
    static void AssertLog(int condition, const char* sourceFile, LONG line);

private:
    static const CVhcString& GetEmptyText();
    // Made by the first Lock, by whichever thread comes first.
    std::recursive_mutex& GetLock();

    // Most objects (every node of a large tree) never get a name or a trace file and are never
    // locked: those parts take one pointer each until they are used.
    std::unique_ptr<CVhcString> m_traceFilePath;
    std::unique_ptr<char[]> m_lineBuffer;
    std::atomic<std::recursive_mutex*> m_lock{nullptr};
    std::unique_ptr<CVhcString> m_name;
};
