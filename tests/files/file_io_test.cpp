/*
 * Checks, on real files, that replacing a file writes through a link to its target, and that a
 * bounded read ends on a line end. A write returns nullopt when it succeeds; a read carries its
 * error text in the result.
 */
#include "files/file_io.h"

#include "files_fixture.h"

namespace filestest {
namespace {

using velmora::files::readFileStart;
using velmora::files::writeFileReplacing;

TEST_F(FilesTest, ReplacingAFileKeepsItsLinkAndItsPermissions) {
    const fs::path target = folder_ / "traces" / "today.csv";
    fs::create_directories(target.parent_path());
    write(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(target, folder_ / "latest.csv");

    EXPECT_EQ(writeFileReplacing((folder_ / "latest.csv").string(), "new"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(folder_ / "latest.csv"));
    EXPECT_EQ(contentOf(target), "new");
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(namesIn(target.parent_path()), std::vector<std::string>{"today.csv"});
}

TEST_F(FilesTest, ReadingAtMostALimitKeepsWholeLines) {
    write(folder_ / "lines", "one\ntwo\nthree");
    // The first 10 bytes end in "th", so the read drops back to the newline after "two". With 100
    // the file fits, and its unended last line is kept.
    EXPECT_EQ(readFileStart((folder_ / "lines").string(), 10).text, "one\ntwo\n");
    EXPECT_EQ(readFileStart((folder_ / "lines").string(), 100).text, "one\ntwo\nthree");
    EXPECT_EQ(readFileStart(folder_.string(), 100).error, "Is a directory");
}

}  // namespace
}  // namespace filestest
