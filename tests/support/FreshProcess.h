#pragma once

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace testing_support {

namespace detail {

// A death test's child reports nothing of its own: it collects its failures and writes them to
// standard error, which the parent shows, then exits with 1 if there were any.
template <class Body> [[noreturn]] void runReportingFailures(Body& body) {
    testing::TestPartResultArray results;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
        body();
    }
    bool failed = false;
    for (int i = 0; i < results.size(); ++i) {
        const testing::TestPartResult& result = results.GetTestPartResult(i);
        if (!result.failed()) continue;
        failed = true;
        std::fprintf(stderr, "%s:%d: Failure\n%s\n", result.file_name() ? result.file_name() : "?",
                     result.line_number(), result.message());
    }
    std::fflush(nullptr);
    std::_Exit(failed ? 1 : 0);
}

} // namespace detail

// Runs `body` in a fresh process: this program started again for the current test alone, as a
// death test's child is, where what is made once per process (the shared managers, the default
// collection) is made anew. For a test that needs a process of its own, so that the whole program
// still runs in one. The child's failures fail the test, and their messages show with it.
template <class Body> void inFreshProcess(Body&& body) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(detail::runReportingFailures(body), testing::ExitedWithCode(0), "");
}

} // namespace testing_support
