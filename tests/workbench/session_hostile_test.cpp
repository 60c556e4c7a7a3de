// Session files under hostile input: special files, huge and binary files, odd names, links,
// and files and folders of other users. Every case ends in its message or its sound result
// within a few seconds.
#include "Bounded.h"
#include "failure.h"
#include "replacefile.h"
#include "session.h"
#include "session_file_size_limit.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

using namespace bio;
using bio::test::withinSeconds;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kOtherUser = 65534; // "nobody" on most systems

// The failure reason of fn, or nothing when it succeeded.
std::optional<std::string> failureOf(const std::function<void()>& fn)
{
    // Only a Failure becomes a reason. Another exception goes on through withinSeconds, which
    // rethrows it on the test's thread, so it fails the case instead of passing for a refusal.
    try {
        fn();
    } catch (const Failure& f) {
        return std::string(f.what());
    }
    return std::nullopt;
}

std::string bytes(const fs::path& p)
{
    // A file that cannot be opened reads as an empty string, so a comparison with expected text
    // still fails.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Truncates a file that exists rather than replacing it, so its owner, permissions and other names
// stay as they were.
void put(const fs::path& p, const std::string& content) { std::ofstream(p, std::ios::binary) << content; }

// One text for each line of a session, numbered from 1: the prefix "g" gives "g1", "g2" and so on
// up to kLineCount.
std::vector<std::string> numbered(const std::string& prefix)
{
    std::vector<std::string> texts;
    for (int i = 1; i <= session::kLineCount; ++i) texts.push_back(prefix + std::to_string(i));
    return texts;
}

// The bytes a session file holds for numbered(prefix), with CR LF after each line, the last
// included. It serves both as input for reading and as the expected result of a save.
std::string sessionText(const std::string& prefix)
{
    std::string s;
    for (const auto& t : numbered(prefix)) s += t + "\r\n";
    return s;
}

// While it lives, the process acts as another user (only root can do this).
class ActingAs {
public:
    // Only the effective user changes; the real one stays root, which is what lets the destructor
    // switch back. The change holds for the whole process, so the thread withinSeconds starts acts
    // as that user too. Group ids are left alone.
    explicit ActingAs(uid_t uid) { EXPECT_EQ(::seteuid(uid), 0); }
    ~ActingAs() { EXPECT_EQ(::seteuid(0), 0); }
};

// Each case fails within seconds with a reason that holds its text.
struct Refusal {
    // Names the case in the failure trace and in the message printed if the step hangs.
    const char* what;
    fs::path file;
    // A part of the expected message, not the whole of it.
    const char* reason;
};
// Runs op on each file in turn. The message must hold the file's path as well as the reason, so
// that the user learns which file was refused. A case that does not fail ends the loop, and the
// cases after it are not tried.
void expectRefused(const std::vector<Refusal>& cases, const std::function<void(const fs::path&)>& op)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<std::string> reason;
        // The Failure is caught inside the timed step, on its own thread. Writing to the local
        // reason from there is sound because withinSeconds returns only after the step has ended,
        // and otherwise ends the program.
        withinSeconds(c.what, [&] { reason = failureOf([&] { op(c.file); }); });
        ASSERT_TRUE(reason) << "no failure";
        EXPECT_NE(reason->find(c.reason), std::string::npos) << *reason;
        EXPECT_NE(reason->find(c.file.string()), std::string::npos) << *reason;
    }
}

class SessionHostile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An array rather than a pointer to a literal, because mkdtemp writes the chosen letters
        // over the X's.
        char name[] = "/tmp/session_hostile_XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
        // mkdtemp makes a folder that only its owner can enter. The cases that act as another user
        // must pass through it to reach files by name, which needs the execute right but not the
        // right to list.
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    }
    void TearDown() override
    {
        std::error_code ec;
        // A case may leave a folder without write permission, and a user other than root could
        // then not delete what is in it. Each folder comes up before its content is visited, so it
        // is opened in time. Links are left out because fs::permissions would change the folder
        // they point to.
        for (auto& e : fs::recursive_directory_iterator(dir, ec))
            if (e.is_directory(ec) && !e.is_symlink(ec)) fs::permissions(e.path(), fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    // Asks for the effective user, so it answers false while an ActingAs for another user lives.
    static bool root() { return ::geteuid() == 0; }

    fs::path dir;
};

} // namespace

TEST_F(SessionHostile, RestoringFromWhatIsNoSessionFileEndsInAClearMessage)
{
    put(dir / "good.bdf", sessionText("g"));
    // Opening a pipe for reading waits for a writer, and none ever comes here, so a reader that
    // did not look at the file type first could hang.
    ASSERT_EQ(::mkfifo((dir / "pipe.bdf").c_str(), 0644), 0);
    fs::create_directories(dir / "folder.bdf");
    {
        // Ten gigabytes without a line end, taking no room on disk.
        std::ofstream(dir / "huge.bdf").close();
        fs::resize_file(dir / "huge.bdf", 10ull << 30);
    }
    put(dir / "binary.bdf", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + sessionText("b"));
    fs::create_symlink(dir / "gone.bdf", dir / "dangling.bdf");

    expectRefused({{"named pipe", dir / "pipe.bdf", "is not a plain file but a named pipe"},
                   {"endless device", "/dev/zero", "is not a plain file but a device"},
                   {"folder", dir / "folder.bdf", "is a folder"},
                   {"huge file", dir / "huge.bdf", "far larger than a session file"},
                   {"binary file", dir / "binary.bdf", "line 3 holds a zero byte"},
                   {"dangling link", dir / "dangling.bdf", "cannot be opened (No such file or directory)"}},
                  [](const fs::path& p) { session::read(p); });
}

TEST_F(SessionHostile, OddButSoundFilesRestoreWhole)
{
    // With ".bdf" the name has 254 characters, one below the usual limit of 255 bytes for a file
    // name.
    const std::string name254(250, 'n');
    put(dir / (name254 + ".bdf"), sessionText("long"));
    put(dir / "real.bdf", sessionText("r"));
    fs::create_symlink("real.bdf", dir / "link.bdf");
    fs::create_hard_link(dir / "real.bdf", dir / "hard.bdf");
    // substr(4) drops "u1\r\n", whose place the accented line takes, so the number of lines stays
    // right. The literal is split after the mark because the "ca" of "caf" would otherwise be read
    // as more hex digits of \xBF. The mark itself must not show up in the first line read.
    put(dir / "marked.bdf", "\xEF\xBB\xBF" "caf\xC3\xA9 \xE2\x89\xA5 5\r\n" + sessionText("u").substr(4));

    const struct { const char* what; fs::path file; const char* first; } cases[] = {
        {"254-character name", dir / (name254 + ".bdf"), "long1"},
        {"symbolic link", dir / "link.bdf", "r1"},
        {"hard link", dir / "hard.bdf", "r1"},
        {"UTF-8 with a byte-order mark", dir / "marked.bdf", "caf\xC3\xA9 \xE2\x89\xA5 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines;
        withinSeconds(c.what, [&] { lines = session::read(c.file); });
        // Stops here on a wrong count, since lines[0] below needs at least one line.
        ASSERT_EQ(lines.size(), static_cast<size_t>(session::kLineCount));
        EXPECT_EQ(lines[0], c.first);
    }
}

TEST_F(SessionHostile, SavingOverWhatIsNoPlainFileIsRefusedAndLeavesItAlone)
{
    ASSERT_EQ(::mkfifo((dir / "pipe.bdf").c_str(), 0644), 0);
    fs::create_directories(dir / "folder.bdf");
    fs::create_symlink("/dev/null", dir / "null.bdf");
    // The two links point at each other, so following them never arrives at a file.
    fs::create_symlink("link2.bdf", dir / "link1.bdf");
    fs::create_symlink("link1.bdf", dir / "link2.bdf");
    // Written in place (it has a second name), it is too large to keep a copy of meanwhile.
    std::ofstream(dir / "big.bdf").close();
    fs::resize_file(dir / "big.bdf", 2 * session::kMaxFileBytes);
    fs::create_hard_link(dir / "big.bdf", dir / "big-too.bdf");

    expectRefused({{"named pipe", dir / "pipe.bdf", "is not a plain file but a named pipe"},
                   {"link to a device", dir / "null.bdf", "is not a plain file but a device"},
                   {"folder", dir / "folder.bdf", "is a folder"},
                   {"loop of links", dir / "link1.bdf", "loop of links"},
                   {"huge hard-linked file", dir / "big.bdf", "too large to keep a copy of"}},
                  [](const fs::path& p) { session::write(p, numbered("n")); });
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.bdf"));
    EXPECT_TRUE(fs::is_symlink(dir / "null.bdf"));
    EXPECT_TRUE(fs::is_directory(dir / "folder.bdf"));
    // Looked at through the second name, which shows that the shared content was not cut short by
    // the refused save.
    EXPECT_EQ(fs::file_size(dir / "big-too.bdf"), 2 * session::kMaxFileBytes);
    // The seven are the pipe, the folder, the link to the device, the two looping links and the
    // two names of the big file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 7) << "no temporary file is left";
}

TEST_F(SessionHostile, SavingKeepsWhatTheNameStandsFor)
{
    const std::string name254(250, 'n');
    put(dir / "real.bdf", "old\r\n");
    fs::create_symlink("real.bdf", dir / "link.bdf");
    put(dir / "shared.bdf", "old\r\n");
    fs::create_hard_link(dir / "shared.bdf", dir / "other-name.bdf");
    fs::create_directories(dir / "sub");
    // The target is relative to the folder of the link, not to the working folder. Its folder
    // exists but the file does not, so the save has to create sub/new.bdf and keep the link.
    fs::create_symlink("sub/new.bdf", dir / "dangling.bdf");
    put(dir / (name254 + ".bdf"), "old\r\n");

    // holder is where the new text must be found after saving to file; for links it is the other
    // name or the target.
    const struct { const char* what; fs::path file; fs::path holder; } cases[] = {
        {"symbolic link", dir / "link.bdf", dir / "real.bdf"},
        {"hard link", dir / "shared.bdf", dir / "other-name.bdf"},
        {"dangling link", dir / "dangling.bdf", dir / "sub" / "new.bdf"},
        {"254-character name replaced", dir / (name254 + ".bdf"), dir / (name254 + ".bdf")},
        {"254-character name created", dir / "sub" / (name254 + ".bdf"), dir / "sub" / (name254 + ".bdf")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<std::string> reason;
        withinSeconds(c.what, [&] { reason = failureOf([&] { session::write(c.file, numbered(c.what)); }); });
        // The message is only evaluated when the check fails, which is when reason holds a value.
        EXPECT_FALSE(reason) << *reason;
        EXPECT_EQ(bytes(c.holder), sessionText(c.what));
    }
    EXPECT_TRUE(fs::is_symlink(dir / "link.bdf"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.bdf"));
    // Replacing the file by a rename would leave other-name.bdf with the old text and both names
    // with a count of 1, so the save must write into the shared file itself.
    EXPECT_EQ(fs::hard_link_count(dir / "shared.bdf"), 2u);
    EXPECT_TRUE(fs::equivalent(dir / "shared.bdf", dir / "other-name.bdf"));
    for (const auto& e : fs::recursive_directory_iterator(dir))
        EXPECT_FALSE(e.path().filename().string().starts_with(kSaveTemporaryPrefix)) << e.path();
}

// The permission cases need a second user: as root the test acts as one (root itself passes
// every permission check), otherwise it uses what the user can make alone.
TEST_F(SessionHostile, AnotherUsersFileInAFolderAnyoneMayWriteIsNotReplaced)
{
    if (!root()) GTEST_SKIP() << "needs a file of another user, which only root can make";
    const fs::path open = dir / "open";
    fs::create_directories(open);
    // In such a folder the system lets any user rename a new file over this one. The refusal
    // therefore has to come from the permissions of the file itself.
    fs::permissions(open, fs::perms::all); // anyone may write, no sticky bit
    put(open / "theirs.bdf", "their design\r\n");
    fs::permissions(open / "theirs.bdf", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                             fs::perms::others_read);
    std::optional<std::string> reason;
    {
        // The block ends the other user's role before the checks, so they and TearDown run as root
        // again.
        ActingAs user(kOtherUser);
        withinSeconds("another user's file", [&] { reason = failureOf([&] { session::write(open / "theirs.bdf", numbered("n")); }); });
    }
    ASSERT_TRUE(reason) << "replaced";
    EXPECT_NE(reason->find("cannot be written (Permission denied), so it is not replaced"), std::string::npos) << *reason;
    EXPECT_EQ(bytes(open / "theirs.bdf"), "their design\r\n");
    EXPECT_EQ(fs::status(open / "theirs.bdf").permissions() & fs::perms::owner_write, fs::perms::owner_write);
    // Only theirs.bdf is there, so the refused save left no temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(open), {}), 1);
}

TEST_F(SessionHostile, AnotherUsersLinkInASharedFolderIsNotFollowed)
{
    if (!root()) GTEST_SKIP() << "needs a link of another user, which only root can make";
    const fs::path shared = dir / "shared";
    fs::create_directories(shared);
    // Like /tmp: everyone may add names, but only the owner of an entry, the owner of the folder
    // or root may remove or rename it.
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    put(dir / "precious", "keep me\r\n");
    fs::create_symlink(dir / "precious", shared / "design.bdf");
    // lchown changes the link and not the file behind it, so "precious" still belongs to root, who
    // does the saving here.
    ASSERT_EQ(::lchown((shared / "design.bdf").c_str(), kOtherUser, kOtherUser), 0);

    expectRefused({{"another user's link", shared / "design.bdf", "another user's link in a shared folder"}},
                  [](const fs::path& p) { session::write(p, numbered("n")); });
    EXPECT_EQ(bytes(dir / "precious"), "keep me\r\n");
    EXPECT_TRUE(fs::is_symlink(shared / "design.bdf"));
}

TEST_F(SessionHostile, AWritableFileInAFolderTheUserCannotWriteIsSavedSafely)
{
    const fs::path closed = dir / "closed";
    fs::create_directories(closed);
    put(closed / "mine.bdf", "earlier\r\n");
    // Root would pass the permission checks, so both the folder and the file go to the other user,
    // who then stands where an ordinary user stands with files of their own.
    if (root()) {
        ASSERT_EQ(::chown(closed.c_str(), kOtherUser, kOtherUser), 0);
        ASSERT_EQ(::chown((closed / "mine.bdf").c_str(), kOtherUser, kOtherUser), 0);
    }
    // No one has the write right on the folder, so no temporary file can be made beside mine.bdf,
    // while the file itself stays writable for its owner. The file had to be put there before
    // this.
    fs::permissions(closed, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    auto save = [&](const std::string& prefix) {
        // Optional because only root can switch users. It lives until the lambda returns, so the
        // lines after each save run as the original user again.
        std::optional<ActingAs> user;
        if (root()) user.emplace(kOtherUser);
        // Meaningful only when the folder takes no new file for this user.
        EXPECT_NE(::faccessat(AT_FDCWD, closed.c_str(), W_OK, AT_EACCESS), 0);
        std::optional<std::string> reason;
        // Runs while the user is switched, and hands back the reason, which is empty when the save
        // succeeded.
        withinSeconds("read-only folder", [&] { reason = failureOf([&] { session::write(closed / "mine.bdf", numbered(prefix)); }); });
        return reason;
    };

    auto reason = save("n");
    EXPECT_FALSE(reason) << *reason;
    EXPECT_EQ(bytes(closed / "mine.bdf"), sessionText("n"));

    // A write that stops part way puts the earlier content back.
    put(closed / "mine.bdf", "earlier\r\n");
    {
        // Each of the first lines takes 28 bytes: 25 of prefix, a digit and CR LF. Two make 56, so
        // the limit of 64 cuts the write in the third line. The earlier content is 9 bytes and can
        // still be put back under the same limit.
        bio::test::FileSizeLimit limit(64);
        reason = save("a fairly long field text ");
    }
    ASSERT_TRUE(reason) << "saved";
    EXPECT_NE(reason->find("could not be written"), std::string::npos) << *reason;
    EXPECT_NE(reason->find("the earlier file is kept"), std::string::npos) << *reason;
    EXPECT_EQ(bytes(closed / "mine.bdf"), "earlier\r\n");
    // Neither the good save nor the failed one left a second file in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(closed), {}), 1);
}
