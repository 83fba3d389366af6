#include "remote/remote_session.h"

#include "remote_fixture.h"

namespace remotetest {
namespace {

using velmora::remote::kMaxLineLength;
using velmora::remote::RemoteSession;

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
            const RemoteSession::Output out = session.receive(chunk);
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
        const RemoteSession::Output out = session.receive(c.bytes);
        EXPECT_EQ(out.reply, c.replies);
        EXPECT_EQ(out.close, c.closed);
        if (c.closed) {
            EXPECT_EQ(session.receive("f\n").reply, "");
        }
    }
    EXPECT_EQ(panel->text("Text2"), "7,000,000");
}

}  // namespace
}  // namespace remotetest
