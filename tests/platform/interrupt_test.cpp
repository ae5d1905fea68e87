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
    cancel = false;
    std::raise(SIGTERM);
    EXPECT_TRUE(cancel.load());
    EXPECT_EQ(LastInterruptSignal(), SIGTERM);
    RemoveInterruptHandler();
}

}  // namespace
}  // namespace tavio
