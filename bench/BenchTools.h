/*
 * Two small helpers for the benchmarks: elapsed seconds on a steady clock, and writing a text
 * value into the registry.
 */
#pragma once
// What every benchmark's set-up needs: elapsed seconds and a registry text value.

#include "platform/Registry.h"

#include <chrono>
#include <string>

using BenchClock = std::chrono::steady_clock;

inline double SecondsSince(BenchClock::time_point start)
{
    return std::chrono::duration<double>(BenchClock::now() - start).count();
}

inline bool WriteRegistryText(HKEY root, const char* keyPath, const char* name,
                              const std::string& text)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(root, keyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    // The size counts the terminating zero, as REG_SZ data includes it, so "abc" is written as 4
    // bytes. The key is closed whether or not the write succeeded.
    const LONG result =
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}
