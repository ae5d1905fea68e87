/*
 * Raises real signals in the test process and checks the flags that the installed handler sets.
 * std::raise returns only after the handler has run, so the flags can be read at once.
 */
#include "platform/interrupt.h"

#include <gtest/gtest.h>

#include <csignal>

namespace tavio {
namespace {

TEST(InterruptHandler, SignalSetsTheCancelFlagInsteadOfEndingTheProcess) {
    std::atomic<bool> cancel{false};
    InstallInterruptHandler(&cancel);
    EXPECT_EQ(LastInterruptSignal(), 0);
    std::raise(SIGINT);
    EXPECT_TRUE(cancel.load());
    EXPECT_EQ(LastInterruptSignal(), SIGINT);
    // Cleared by hand while the handler stays installed, to show that a later signal sets it
    // again.
    cancel = false;
    std::raise(SIGTERM);
    EXPECT_TRUE(cancel.load());
    EXPECT_EQ(LastInterruptSignal(), SIGTERM);
    RemoveInterruptHandler();
}

// The first signal lets the file in progress finish; any second one abandons it.
TEST(InterruptHandler, ASecondSignalAsksToAbandonTheFileInProgress) {
    for (const int second : {SIGINT, SIGHUP, SIGTERM}) {
        SCOPED_TRACE(second);
        std::atomic<bool> cancel{false};
        std::atomic<bool> abandon{false};
        InstallInterruptHandler(&cancel, &abandon);
        std::raise(SIGINT);
        EXPECT_TRUE(cancel.load());
        EXPECT_FALSE(abandon.load());
        std::raise(second);
        EXPECT_TRUE(abandon.load());
        // The handler has been given the addresses of these local flags, so it must be removed
        // before they go out of scope.
        RemoveInterruptHandler();
    }
    // A handler installed anew starts counting again.
    std::atomic<bool> cancel{false};
    std::atomic<bool> abandon{false};
    InstallInterruptHandler(&cancel, &abandon);
    std::raise(SIGHUP);
    EXPECT_TRUE(cancel.load());
    EXPECT_FALSE(abandon.load());
    RemoveInterruptHandler();
}

}  // namespace
}  // namespace tavio
