/*
 * Emulates COM activation inside the process. A per-thread counter stands in for CoInitializeEx
 * and CoUninitialize, and CoCreateInstance refuses to work while that counter is zero. Creating an
 * object reads the class's InprocServer32 library path from the registry, loads that library,
 * looks up its factory export by a fixed name and lets the factory fill the object pointer.
 * Because the counter is thread_local, each thread must initialize before it creates objects.
 */
#include "platform/Com.h"

#include "platform/Library.h"
#include "platform/Registry.h"

#include <cstring>
#include <vector>

namespace
{
// Counts unmatched initializations on this thread only, so initializing on one thread does not let
// another thread create objects.
thread_local int g_comInitCount = 0;

// The registered library path of a class, or "" when the class is not registered.
std::string ReadInprocServerPath(REFCLSID clsid)
{
    std::string keyPath = "CLSID\\" + GuidToString(clsid) + "\\InprocServer32";
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "";
    // The first query usually fits in 1024 bytes; when it does not, ERROR_MORE_DATA sets size to
    // the length needed, and the buffer grows once to that size for a second query.
    std::vector<BYTE> data(1024);
    DWORD type = REG_NONE;
    DWORD size = static_cast<DWORD>(data.size());
    LONG result = RegQueryValueExA(key, nullptr, nullptr, &type, data.data(), &size);
    if (result == ERROR_MORE_DATA)
    {
        data.resize(size);
        result = RegQueryValueExA(key, nullptr, nullptr, &type, data.data(), &size);
    }
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ || size == 0)
        return "";
    // strnlen stops at the first NUL within size, so a terminating NUL stored with the value never
    // becomes part of the text.
    return std::string(reinterpret_cast<const char*>(data.data()),
                       strnlen(reinterpret_cast<const char*>(data.data()), size));
}
} // namespace

HRESULT CoInitializeEx(void*, DWORD)
{
    // The first call on a thread answers S_OK and later ones S_FALSE; every call still counts and
    // needs its own CoUninitialize.
    return g_comInitCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    // Extra calls stop at zero instead of driving the count negative.
    if (g_comInitCount > 0)
        --g_comInitCount;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown*, DWORD, REFIID iid, void** object)
{
    // Clearing *object before any other check means that every failure below leaves the caller's
    // pointer null.
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (g_comInitCount == 0)
        return CO_E_NOTINITIALIZED;
    std::string path = ReadInprocServerPath(clsid);
    if (path.empty())
        return REGDB_E_CLASSNOTREG;
    // The library stays loaded until the process ends, as its objects may outlive any caller.
    HMODULE module = LoadLibraryA(path.c_str());
    if (module == nullptr)
        return CO_E_DLLNOTFOUND;
    auto factory = reinterpret_cast<VH_COM_FACTORY>(GetProcAddress(module, VH_COM_FACTORY_NAME));
    if (factory == nullptr)
        return CO_E_ERRORINDLL;
    // The factory receives the class and interface ids by address and writes the interface into
    // object; its HRESULT is returned unchanged.
    return factory(&clsid, &iid, object);
}
