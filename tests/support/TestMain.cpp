// The test programs' main(): a skipped test fails the run, so that a missing tool or an
// unmet precondition can never pass unnoticed.
#include "resources/Resources.h"
#include "tests/support/PrivatePostgres.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace
{
// Forwards every event to GoogleTest's printer, but reports a skipped test as a failure
// (CTest would otherwise count a "SKIPPED" line as a test that did not run).
class CSkipIsFailurePrinter : public testing::EmptyTestEventListener
{
public:
    explicit CSkipIsFailurePrinter(testing::TestEventListener* printer) : m_printer(printer) {}

    void OnTestProgramStart(const testing::UnitTest& unit) override
    {
        m_printer->OnTestProgramStart(unit);
    }
    void OnTestIterationStart(const testing::UnitTest& unit, int iteration) override
    {
        m_printer->OnTestIterationStart(unit, iteration);
    }
    void OnEnvironmentsSetUpStart(const testing::UnitTest& unit) override
    {
        m_printer->OnEnvironmentsSetUpStart(unit);
    }
    void OnTestSuiteStart(const testing::TestSuite& suite) override
    {
        m_printer->OnTestSuiteStart(suite);
    }
    void OnTestStart(const testing::TestInfo& info) override { m_printer->OnTestStart(info); }
    void OnTestPartResult(const testing::TestPartResult& result) override
    {
        m_printer->OnTestPartResult(result);
    }
    void OnTestEnd(const testing::TestInfo& info) override
    {
        if (info.result()->Skipped())
            std::printf("[  FAILED  ] %s.%s was skipped; a skipped test counts as a failure\n",
                        info.test_suite_name(), info.name());
        else
            m_printer->OnTestEnd(info);
    }
    void OnTestSuiteEnd(const testing::TestSuite& suite) override
    {
        m_printer->OnTestSuiteEnd(suite);
    }
    void OnTestIterationEnd(const testing::UnitTest& unit, int iteration) override
    {
        if (unit.skipped_test_count() > 0)
            std::printf("%d test(s) were skipped and count as failures\n",
                        unit.skipped_test_count());
        else
            m_printer->OnTestIterationEnd(unit, iteration);
    }
    void OnTestProgramEnd(const testing::UnitTest& unit) override
    {
        m_printer->OnTestProgramEnd(unit);
    }

private:
    std::unique_ptr<testing::TestEventListener> m_printer;
};

// The private PostgreSQL server, when a test started it, ends after the last test.
class CPrivatePostgresEnvironment : public testing::Environment
{
public:
    void TearDown() override { CPrivatePostgres::StopIfStarted(); }
};
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Dialogs of the tests run without the application's start-up.
    RegisterResourceTables();
    testing::AddGlobalTestEnvironment(new CPrivatePostgresEnvironment);
    testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
    testing::TestEventListener* printer = listeners.Release(listeners.default_result_printer());
    if (printer != nullptr)
        listeners.Append(new CSkipIsFailurePrinter(printer));
    const int result = RUN_ALL_TESTS();
    if (testing::UnitTest::GetInstance()->skipped_test_count() > 0)
        return 1;
    return result;
}
