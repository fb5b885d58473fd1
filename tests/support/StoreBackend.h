#pragma once
// The two databases a store can live in, for suites that run their tests on both.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

enum class EStoreBackend
{
    Sqlite,
    Postgres,
};

inline void PrintTo(EStoreBackend backend, std::ostream* out)
{
    *out << (backend == EStoreBackend::Postgres ? "PostgreSQL" : "SQLite");
}

inline auto AllStoreBackends()
{
    return testing::Values(EStoreBackend::Sqlite, EStoreBackend::Postgres);
}

// The test name suffix: "Sqlite" or "Postgres".
inline std::string StoreBackendName(const testing::TestParamInfo<EStoreBackend>& info)
{
    return info.param == EStoreBackend::Postgres ? "Postgres" : "Sqlite";
}
