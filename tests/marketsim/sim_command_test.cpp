/*
 * Runs the market simulator command in a forked child whose standard output is piped back, reads
 * its first line to learn the port it announced, talks to it over HTTP with httplib, then stops it
 * with SIGTERM and expects exit status 0. SimChild owns the child's pid and the read end of the
 * pipe. announcedPort must come before any request, because the port is known only from that line.
 * terminate is the normal way out; the destructor uses SIGKILL only when terminate was never
 * called. A separate table test checks ParseSimArgs on its own, with no process.
 */
#include "marketsim/SimCommand.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <csignal>
#include <cstdio>
#include <httplib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The command in a child process, as `tickerly sim` runs, until it is told to stop.
class SimChild {
public:
    // If pipe fails, FPid stays -1 and FStream null, so announcedPort returns 0 and the test's
    // ASSERT_GT fails at once instead of hanging.
    explicit SimChild(const SimOptions& options) {
        int out[2];
        if (::pipe(out) != 0)
            return;
        // In the child (fork returned 0), stdout becomes the pipe's write end, and the process
        // leaves through _exit with RunMarketSim's result as its exit status, so no atexit
        // handlers or static destructors of the test program run there.
        FPid = ::fork();
        if (FPid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::_exit(RunMarketSim(options));
        }
        ::close(out[1]);
        // The parent closes its copy of the write end first, so fgets sees end of file once the
        // child is gone instead of blocking forever.
        FStream = ::fdopen(out[0], "r");
    }
    ~SimChild() {
        if (FPid > 0 && !FStopped) {
            ::kill(FPid, SIGKILL);
            ::waitpid(FPid, nullptr, 0);
        }
        if (FStream)
            std::fclose(FStream);
    }
    // The announced port, 0 when the first line is not the announcement.
    int announcedPort(std::string& line) {
        char buffer[256] = {};
        // At most 255 characters of the first line are read; no line, or no child, gives 0.
        if (FPid <= 0 || !FStream || !std::fgets(buffer, sizeof buffer, FStream))
            return 0;
        line = buffer;
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^Simulated market on http://127\\.0\\.0\\.1:(\\d+)\\n$"))
                .match(QString::fromLatin1(buffer));
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    }
    // The exit status after SIGTERM, -1 when it did not exit normally.
    int terminate() {
        FStopped = true;
        int status = 0;
        // A child ended by a signal instead of returning fails WIFEXITED and gives -1, so the test
        // can tell that apart from exit status 0.
        if (::kill(FPid, SIGTERM) != 0 || ::waitpid(FPid, &status, 0) != FPid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

private:
    pid_t FPid = -1;
    FILE* FStream = nullptr;
    bool FStopped = false;
};

} // namespace

TEST(SimCommand, ServesUntilSigtermAndAnnouncesItsAddress) {
    // Default options leave port 0, as the argument table shows for no arguments, yet the
    // announced port must still be positive.
    SimChild sim(SimOptions{});
    std::string line;
    const int port = sim.announcedPort(line);
    ASSERT_GT(port, 0) << line;

    httplib::Client client("127.0.0.1", port);
    auto res = client.Get("/q=sh600000,");
    ASSERT_TRUE(res);
    // rfind with position 0 only looks at the start, so this is a prefix test for a normal quote
    // reply.
    EXPECT_EQ(res->body.rfind("v_sh600000=\"1~", 0), 0u);

    EXPECT_EQ(sim.terminate(), 0);
}

TEST(SimCommand, FaultsFromTheCommandLineMeetTheVeryFirstRequest) {
    SimOptions options;
    QString error;
    // The faults are listed in this order and the tests below expect them to act in it: garbage on
    // the first quote request, then a dropped connection.
    ASSERT_TRUE(ParseSimArgs({"--faults", "garbage,reset"}, options, error)) << error.toStdString();
    SimChild sim(options);
    std::string line;
    const int port = sim.announcedPort(line);
    ASSERT_GT(port, 0) << line;

    httplib::Client client("127.0.0.1", port);
    auto listed = client.Get("/_faults");
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->body, "garbage,reset\n");
    auto garbage = client.Get("/q=sh600000,");
    ASSERT_TRUE(garbage);
    EXPECT_EQ(garbage->status, 200);
    // The reply still has status 200, but its body must not start like a normal quote.
    EXPECT_NE(garbage->body.rfind("v_sh600000=", 0), 0u) << "the first reply is already garbage";
    EXPECT_FALSE(client.Get("/q=sh600000,")) << "the second request meets the dropped connection";

    EXPECT_EQ(sim.terminate(), 0);
}

TEST(SimCommand, ArgumentsAreReadOrRefused) {
    struct Case {
        QStringList args;
        bool ok;
        int port;
        qsizetype faults;
    };
    // Each row gives the arguments, whether they parse, and the port and fault count expected on
    // success; fault names are accepted in any case ("TRICKLE"), an empty list gives no faults,
    // and 65536, a non-number, a missing value, an unknown fault or an unknown option are refused.
    const Case cases[] = {
        {{}, true, 0, 0},
        {{"--port", "8123"}, true, 8123, 0},
        {{"--faults", "error,stall"}, true, 0, 2},
        {{"--faults", "TRICKLE", "--port", "0"}, true, 0, 1},
        {{"--faults", ""}, true, 0, 0},
        {{"--port", "65536"}, false, 0, 0},
        {{"--port", "x"}, false, 0, 0},
        {{"--port"}, false, 0, 0},
        {{"--faults", "error,meltdown"}, false, 0, 0},
        {{"--fault", "error"}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        SimOptions options;
        QString error;
        EXPECT_EQ(ParseSimArgs(c.args, options, error), c.ok);
        // A non-empty error message must come with every refusal and never with success.
        EXPECT_EQ(error.isEmpty(), c.ok) << error.toStdString();
        if (c.ok) {
            EXPECT_EQ(options.port, c.port);
            EXPECT_EQ(options.faults.size(), c.faults);
        }
    }
    QString error;
    SimOptions options;
    // Parsing an unknown fault alone must produce a message that quotes the bad name and lists the
    // known ones, "badfields" among them.
    ParseSimArgs({"--faults", "meltdown"}, options, error);
    EXPECT_TRUE(error.contains("meltdown") && error.contains("badfields")) << "names the known faults";
}
