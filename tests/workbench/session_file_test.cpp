// Writing and reading session files on disk.
#include "failure.h"
#include "session.h"
#include "session_file_size_limit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace bio;
namespace fs = std::filesystem;

namespace {

// Runs the session reader and writer on real files and judges them by the bytes on disk, the lines
// read back and what is left in the folder. Each test works in its own folder, named after the
// test and the process so that parallel runs do not collide, and emptied before and after use.
// put() and bytes() go round the session code, so an error made alike in writing and reading
// cannot hide itself. entries() shows whether a temporary file stayed behind.
class SessionFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("session_file_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Binary mode keeps CR LF as two bytes on all platforms. A file that cannot be opened reads as
    // an empty string, not as an error.
    static std::string bytes(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void put(const fs::path& p, const std::string& content)
    {
        // The unnamed stream is closed at the end of this statement, so the content is on disk
        // before the session code opens the file.
        std::ofstream(p, std::ios::binary) << content;
    }
    static std::vector<std::string> numbered(const std::string& prefix)
    {
        std::vector<std::string> texts;
        for (int i = 1; i <= session::kLineCount; ++i) texts.push_back(prefix + std::to_string(i));
        return texts;
    }
    size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {})); }

    fs::path dir;
};

} // namespace

TEST_F(SessionFile, WritesWindows1252WithCrLfAndReadsItBack)
{
    auto texts = numbered("t");
    texts[0] = "Woodchip caf\xC3\xA9 \xE2\x82\xAC\r\n"; // trailing line break is not kept
    texts[10] = " .061";
    texts[12] = "";
    fs::path p = dir / "design.bdf";
    session::write(p, texts);

    std::string expected = "Woodchip caf\xE9 \x80\r\n";
    for (int i = 2; i <= session::kLineCount; ++i)
        expected += (i == 11 ? std::string(" .061") : i == 13 ? std::string() : "t" + std::to_string(i)) + "\r\n";
    EXPECT_EQ(bytes(p), expected);

    auto back = session::read(p);
    // Reading cannot bring back the dropped line break, so the expected text loses it as well.
    texts[0] = "Woodchip caf\xC3\xA9 \xE2\x82\xAC";
    EXPECT_EQ(back, texts);
    EXPECT_EQ(entries(), 1u) << "no temporary file is left beside it";
}

// A final line end closes the last line and does not start an empty one, so an empty file gives no
// lines at all. A short file is returned as it is, not filled up to the session's length.
TEST_F(SessionFile, ReadsCrLfAndLfLineEndsAlike)
{
    const struct { const char* what; std::string content; std::vector<std::string> lines; } cases[] = {
        {"CR LF", "a\r\n b \r\n\r\nc\r\n", {"a", " b ", "", "c"}},
        {"LF", "a\n b \n\nc\n", {"a", " b ", "", "c"}},
        {"no line end after the last line", "a\r\nc", {"a", "c"}},
        {"empty file", "", {}},
        {"code page and marked line break", "caf\xE9\vnext\r\n", {"caf\xC3\xA9\r\nnext"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put(dir / "in.bdf", c.content);
        EXPECT_EQ(session::read(dir / "in.bdf"), c.lines);
    }
}

TEST_F(SessionFile, ReadsNoMoreThanTheSessionLines)
{
    std::string content;
    for (int i = 1; i <= 40; ++i) content += "line" + std::to_string(i) + "\r\n";
    put(dir / "long.bdf", content);
    auto lines = session::read(dir / "long.bdf");
    ASSERT_EQ(lines.size(), static_cast<size_t>(session::kLineCount));
    EXPECT_EQ(lines.back(), "line29");
}

// The name is used without adding an extension, so the file the user named is the one replaced.
TEST_F(SessionFile, ReplacesAnEarlierFileAsTyped)
{
    fs::path p = dir / "noext";
    put(p, "old content\r\n");
    session::write(p, numbered("new"));
    EXPECT_EQ(session::read(p).front(), "new1");
    EXPECT_FALSE(fs::exists(dir / "noext.bdf"));
    EXPECT_EQ(entries(), 1u);
}

TEST_F(SessionFile, AFailedWriteKeepsTheEarlierFile)
{
    fs::path p = dir / "kept.bdf";
    std::string earlier(4000, 'x');
    put(p, earlier);

    std::string reason;
    {
        // The first line alone is 26 characters, so the write breaks off within it. The inner
        // block lifts the limit again before the checks run.
        test::FileSizeLimit limit(16);
        try {
            session::write(p, numbered("a fairly long field text "));
        } catch (const Failure& f) {
            reason = f.what();
        }
    }

    // If nothing was thrown, reason is still empty and these searches fail, so a write that
    // wrongly succeeds is caught too.
    EXPECT_NE(reason.find("could not be written"), std::string::npos) << reason;
    EXPECT_NE(reason.find("the earlier file is kept"), std::string::npos) << reason;
    EXPECT_NE(reason.find("kept.bdf"), std::string::npos) << reason;
    EXPECT_EQ(bytes(p), earlier);
    EXPECT_EQ(entries(), 1u) << "the partial temporary file is removed";
}

TEST_F(SessionFile, KeepsThePermissionsOfTheFileItReplaces)
{
    fs::path p = dir / "shared.bdf";
    put(p, "old\r\n");
    // Group write is the telling bit: under the common umask 022 a newly made file would lack it,
    // so it survives only if the old permissions are carried over.
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                           fs::perms::group_write | fs::perms::others_read);
    auto before = fs::status(p).permissions();
    session::write(p, numbered("n"));
    EXPECT_EQ(fs::status(p).permissions(), before);
}

// Putting a new file in place at the link's own path would turn the link into a plain file and
// leave the real one old. is_symlink() looks at the link itself, and the content is read by the
// real path.
TEST_F(SessionFile, WritesThroughALinkToTheFileItPointsTo)
{
    fs::path real = dir / "real.bdf";
    put(real, "old\r\n");
    fs::create_symlink(real, dir / "link.bdf");
    session::write(dir / "link.bdf", numbered("n"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.bdf"));
    EXPECT_EQ(session::read(real).front(), "n1");
}

TEST_F(SessionFile, ClearFailuresForFilesThatCannotBeUsed)
{
    fs::create_directories(dir / "folder.bdf");
    put(dir / "readonly.bdf", "protected\r\n");
    fs::permissions(dir / "readonly.bdf", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The actions are stored as lambdas so that each one runs inside the try block below and a
    // failure in one does not stop the rest.
    const struct { const char* what; std::function<void()> run; const char* reason; } cases[] = {
        {"read a missing file", [&] { session::read(dir / "missing.bdf"); }, "cannot be opened"},
        {"read a folder", [&] { session::read(dir / "folder.bdf"); }, "is a folder"},
        {"write into a missing folder", [&] { session::write(dir / "no" / "x.bdf", numbered("n")); },
         "cannot be created"},
        {"write over a folder", [&] { session::write(dir / "folder.bdf", numbered("n")); }, "is a folder"},
        {"write over a read-only file", [&] { session::write(dir / "readonly.bdf", numbered("n")); }, "is read-only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.run();
            // Reached only if the call returned normally. An exception of another type is not
            // caught here and ends the test as failed.
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_NE(std::string(f.what()).find(c.reason), std::string::npos) << f.what();
        }
    }
    // A refused write must also leave its target as it was.
    EXPECT_TRUE(fs::is_directory(dir / "folder.bdf"));
    EXPECT_EQ(bytes(dir / "readonly.bdf"), "protected\r\n");
}
