#include "marketsim/SimCommand.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <csignal>
#include <cstdio>
#include <httplib.h>
#include <sys/wait.h>
#include <unistd.h>

// The command runs in a child process, as `tickerly sim` does, until it is told to stop.
TEST(SimCommand, ServesUntilSigtermAndAnnouncesItsAddress) {
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::_exit(RunMarketSim(0));
    }
    ::close(out[1]);
    FILE* stream = ::fdopen(out[0], "r");
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, stream), nullptr);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Simulated market on http://127\\.0\\.0\\.1:(\\d+)\\n$"))
            .match(QString::fromLatin1(line));
    ASSERT_TRUE(m.hasMatch()) << line;

    httplib::Client client("127.0.0.1", m.captured(1).toInt());
    auto res = client.Get("/q=sh600000,");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body.rfind("v_sh600000=\"1~", 0), 0u);

    ASSERT_EQ(::kill(child, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::fclose(stream);
}
