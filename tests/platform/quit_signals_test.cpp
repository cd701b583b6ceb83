#include "platform/QuitSignals.h"
#include "support/TestSupport.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {

class QuitSignalsTest : public testing::TestWithParam<int> {};

bool HandlerIsDefault(int signal) {
    struct sigaction current = {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}

} // namespace

// Each signal reaches the main thread once; a second one would end the
// program at once instead of waiting for a shut-down that may hang.
TEST_P(QuitSignalsTest, FirstSignalIsDeliveredOnTheEventLoopThenDefaultsReturn) {
    const int signal = GetParam();
    int calls = 0;
    QuitSignals watcher([&calls] { ++calls; });
    EXPECT_FALSE(HandlerIsDefault(signal));

    ASSERT_EQ(std::raise(signal), 0);
    EXPECT_EQ(calls, 0) << "the handler itself must not call back";
    EXPECT_TRUE(ProcessEventsUntil([&] { return calls > 0; }, 5000));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(HandlerIsDefault(signal));
}

INSTANTIATE_TEST_SUITE_P(TerminateInterruptHangUp, QuitSignalsTest, testing::Values(SIGTERM, SIGINT, SIGHUP));

TEST(QuitSignals, GoingAwayUnwatchedRestoresTheDefaults) {
    {
        QuitSignals watcher([] {});
        EXPECT_FALSE(HandlerIsDefault(SIGTERM));
    }
    EXPECT_TRUE(HandlerIsDefault(SIGTERM));
}
