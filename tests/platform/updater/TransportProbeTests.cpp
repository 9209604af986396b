/*
 * Runs the transport probe as a child process and expects it to exit with 0 after printing exactly
 * "loaded" and a newline.
 */
#include "ChildProcess.h"

#include <gtest/gtest.h>

namespace {

TEST(HttpTransportTest, AProgramHoldingTheUpdatersCodeLoadsTheModuleFromItsLibraries) {
    testing_support::ChildProcess probe(UPDATER_TRANSPORT_PROBE_PATH, {});
    ASSERT_TRUE(probe.isStarted());
    const std::string output = probe.readAll();
    EXPECT_EQ(probe.finish(), 0) << output;
    EXPECT_EQ(output, "loaded\n");
}

} // namespace
