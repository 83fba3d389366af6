#include "remote/remote_session.h"

#include "remote_fixture.h"

namespace remotetest {
namespace {

using velmora::remote::kMaxLineLength;
using velmora::remote::RemoteSession;
using Clock = RemoteSession::Clock;
using std::chrono::seconds;

constexpr size_t kAll = size_t(-1);

RemoteSession::Output receive(RemoteSession& session, std::string_view bytes) {
    session.take(bytes);
    return session.answer(kAll, Clock::time_point());
}

// How bytes become requests: lines cut where they end, whatever the chunks; CR-LF and blank
// lines; several requests in one chunk; quit ends the session and nothing after it is read.
TEST_F(RigControlTest, SessionAnswersEveryWholeLine) {
    panel->setText("Text2", "7,000,000");
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        std::string replies;
        bool closed;
    };
    const Case cases[] = {
        {"one line", {"f\n"}, "7000000\n", false},
        {"split", {"\\get", "_fr", "eq\n"}, "7000000\n", false},
        {"crlf and blanks", {"f\r\n\r\n\n  \n"}, "7000000\n", false},
        {"two in one", {"f\n\\chk_vfo\n"}, "7000000\n0\n", false},
        {"no end yet", {"f"}, "", false},
        {"quit", {"f\nq\nf\n"}, "7000000\nRPRT 0\n", true},
        {"tab", {"l\tSTRENGTH\n"}, "-100\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteSession session(rig);
        std::string replies;
        bool closed = false;
        for (const std::string& chunk : c.chunks) {
            const RemoteSession::Output out = receive(session, chunk);
            replies += out.reply;
            closed = closed || out.close;
        }
        EXPECT_EQ(replies, c.replies);
        EXPECT_EQ(closed, c.closed);
    }
}

// Junk and overlong lines end the connection with a protocol error; what came before them is
// still answered, nothing after them runs.
TEST_F(RigControlTest, SessionClosesOnJunkAndOverlongLines) {
    panel->setText("Text2", "7,000,000");
    const std::string longest(kMaxLineLength, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        std::string replies;
        bool closed;
    };
    const Case cases[] = {
        {"control byte", std::string("f\n\x01\nF 1000\n"), "7000000\nRPRT -8\n", true},
        {"nul", std::string("F 10\0\n", 6), "RPRT -8\n", true},
        {"high byte", "\xff\xfb\x01", "RPRT -8\n", true},
        {"delete", "f\x7f\n", "RPRT -8\n", true},
        {"overlong", longest + "y\n", "RPRT -8\n", true},
        {"just long enough", longest + "\n", "RPRT -11\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteSession session(rig);
        const RemoteSession::Output out = receive(session, c.bytes);
        EXPECT_EQ(out.reply, c.replies);
        EXPECT_EQ(out.close, c.closed);
        if (c.closed) {
            EXPECT_EQ(receive(session, "f\n").reply, "");
        }
    }
    EXPECT_EQ(panel->text("Text2"), "7,000,000");
}

// A client's requests beyond the turn's share wait, in order, for the next turns; a refusal
// among them still ends the connection when it is reached.
TEST_F(RigControlTest, SessionAnswersAShareOfTheRequestsATurn) {
    panel->setText("Text2", "7,000,000");
    RemoteSession session(rig);
    session.take("f\n\\chk_vfo\n\n\nm\nq\nf\n");
    std::vector<std::string> turns;
    for (int turn = 0; turn < 4 && (turn == 0 || session.waiting() > 0); ++turn)
        turns.push_back(session.answer(2, Clock::time_point()).reply);
    EXPECT_EQ(turns, (std::vector<std::string>{"7000000\n0\n", "USB\n24000\nRPRT 0\n"}));
    EXPECT_EQ(session.waiting(), 0u);

    RemoteSession junk(rig);
    junk.take("f\nf\n\x01f\n");
    EXPECT_EQ(junk.answer(1, Clock::time_point()).reply, "7000000\n");
    const RemoteSession::Output out = junk.answer(2, Clock::time_point());
    EXPECT_EQ(out.reply, "7000000\nRPRT -8\n");
    EXPECT_TRUE(out.close);
}

// A line's clock starts at its first byte and is not wound back by the bytes that follow; a
// line that ends stops it, and the next line starts its own.
TEST_F(RigControlTest, SessionTimesEachLineFromItsFirstByte) {
    const Clock::time_point start;
    const seconds limit(5);
    RemoteSession session(rig);
    EXPECT_FALSE(session.lineOverdue(start + seconds(100), limit));
    session.take("\\chk");
    session.answer(kAll, start);
    for (int s = 1; s <= 5; ++s) {
        session.take("_");
        session.answer(kAll, start + seconds(s));
    }
    EXPECT_FALSE(session.lineOverdue(start + seconds(5), limit));
    EXPECT_TRUE(session.lineOverdue(start + seconds(6), limit));

    session.take("vfo\nf");
    session.answer(kAll, start + seconds(6));
    EXPECT_FALSE(session.lineOverdue(start + seconds(10), limit));
    EXPECT_TRUE(session.lineOverdue(start + seconds(12), limit));
    const RemoteSession::Output out = session.refuseSlowLine();
    EXPECT_EQ(out.reply, "RPRT -5\n");
    EXPECT_TRUE(out.close);
    EXPECT_FALSE(session.lineOverdue(start + seconds(20), limit));
}

}  // namespace
}  // namespace remotetest
