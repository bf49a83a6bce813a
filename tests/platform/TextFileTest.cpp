// Text files as lines with their own endings, rewritten atomically.
#include <sys/stat.h>
#include <algorithm>
#include "PlatformFixture.h"
#include "core/SysUtils.h"
#include "platform/TextFile.h"

namespace {

// The names are in directory-iteration order, which is unspecified; callers that compare more than
// one name sort first.
std::vector<String> Entries(const String& dir) {
    std::vector<String> names;
    for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

}  // namespace

// Each line keeps its own ending: CRLF, LF or CR. Text that ends without an ending becomes a last
// line with an empty ending. An ending at the very end adds no empty line, so "\n\r\n\r" gives
// three lines, not four.
TEST(TextLines, SplitKeepsEachLinesEndingAndJoinsBackExactly) {
    struct Case {
        const char* text;
        std::vector<TFileLine> lines;
    } cases[] = {
        {"", {}},
        {"a", {{"a", ""}}},
        {"a\r\nb\nc\rd", {{"a", "\r\n"}, {"b", "\n"}, {"c", "\r"}, {"d", ""}}},
        {"\n\r\n\r", {{"", "\n"}, {"", "\r\n"}, {"", "\r"}}},
        {"x\n\ry", {{"x", "\n"}, {"", "\r"}, {"y", ""}}},  // LF then CR is two endings, not one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitTextLines(c.text), c.lines);
        // Joining must give back the input byte for byte, so a rewrite leaves untouched lines as
        // they were.
        EXPECT_EQ(JoinTextLines(c.lines), c.text);
    }
}

TEST_F(PlatformTest, RewriteChangesOneLineAndKeepsTheOthersBytesAndTheFileMode) {
    String host = DriveC() + "/Help/ide.cnt";
    // The file mixes CRLF with LF and has no final ending, so the rewrite can be checked for
    // keeping each line's own bytes.
    WriteFile(host, ":Base ide.hlp\r\n:Index Old=old.hlp\r\nunix line\nlast");
    chmod(host.c_str(), 0640);
    // The Windows path, in other case, resolves to the host file. Returning true from the callback
    // asks for the lines to be written.
    bool changed = RewriteTextFile("C:\\help\\IDE.CNT", [](std::vector<TFileLine>& lines) {
        lines[1].Text = ":Index New=new.hlp";
        // The inserted line copies the CRLF ending of its neighbour, so the new file stays
        // consistent there.
        lines.insert(lines.begin() + 2, {":Link extra.hlp", lines[1].Ending});
        return true;
    });
    EXPECT_TRUE(changed);
    EXPECT_EQ(ReadFile(host), ":Base ide.hlp\r\n:Index New=new.hlp\r\n:Link extra.hlp\r\nunix line\nlast");
    struct stat st {};
    ASSERT_EQ(stat(host.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Only the rewritten file remains, so the temporary copy was renamed into place.
    EXPECT_EQ(Entries(DriveC() + "/Help"), std::vector<String>{"ide.cnt"}) << "no temporary file is left";

    // The callback returns false, so nothing is written even though it emptied the lines, and
    // RewriteTextFile reports no change.
    EXPECT_FALSE(RewriteTextFile(host, [](std::vector<TFileLine>& lines) {
        lines.clear();
        return false;
    }));
    EXPECT_EQ(ReadFile(host), ":Base ide.hlp\r\n:Index New=new.hlp\r\n:Link extra.hlp\r\nunix line\nlast");
}

TEST_F(PlatformTest, FailuresRaiseAndLeaveNothingBehind) {
    EXPECT_THROW(ReadTextLines("C:\\missing.ini"), EFOpenError);
    // A missing folder fails at creation with EFCreateError, unlike the missing file above, which
    // gives EFOpenError.
    EXPECT_THROW(WriteTextLines("C:\\no such folder\\a.ini", {{"x", "\n"}}), EFCreateError);

    // A rename that cannot replace the name (a folder stands there) leaves no temporary file behind.
    String dir = DriveC() + "/Conf";
    WriteFile(dir + "/a.ini", "old\r\n");
    // A folder named like the target makes the final rename fail.
    std::filesystem::create_directories(dir + "/sub.ini");
    EXPECT_THROW(WriteTextLines(dir + "/sub.ini", {{"new", "\r\n"}}), EFCreateError);
    EXPECT_EQ(ReadFile(dir + "/a.ini"), "old\r\n");
    auto names = Entries(dir);
    // Sorted because the directory order is unspecified.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<String>{"a.ini", "sub.ini"}));
}
