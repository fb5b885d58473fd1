/*
 * Wraps dlopen, dlsym and dlclose under Windows names: paths are mapped first, every symbol
 * resolves at load (RTLD_NOW), and a library's symbols stay out of the global namespace.
 */
#include "platform/Library.h"

#include "platform/Paths.h"

#include <dlfcn.h>

HMODULE LoadLibraryA(LPCSTR windowsPath)
{
    if (windowsPath == nullptr || *windowsPath == '\0')
        return nullptr;
    return static_cast<HMODULE>(dlopen(MapPath(windowsPath).c_str(), RTLD_NOW | RTLD_LOCAL));
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name)
{
    if (module == nullptr || name == nullptr)
        return nullptr;
    return reinterpret_cast<FARPROC>(dlsym(module, name));
}

BOOL FreeLibrary(HMODULE module)
{
    return module != nullptr && dlclose(module) == 0 ? TRUE : FALSE;
}
