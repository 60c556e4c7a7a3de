// Save DRAINMOD Daily File over what is already at the chosen name: a protected file stops the
// save with its reason, links and other names keep what they are, another user's file keeps its
// owner, and a name as long as the folder takes is saved. Each case ends within seconds.
#include "dmodrun_fixture.h"

#include "replacefile.h"

#include <QDir>
#include <QElapsedTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace bio::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534; // "nobody" on most systems

using DMODRunSave = DMODRunTest;

// One run supplies the output for all cases, and each case prepares its own file name, saves over
// it and then looks at what became of it. The names differ, so no case depends on an earlier one.
TEST_F(DMODRunSave, WhatIsAtTheChosenNameIsReplacedOnlyAsItMayBe)
{
    engineWrites(dailyOutput());
    auto* w = handOver();
    click(w, QStringLiteral("cmdContinue1"));
    const std::string output = read(QStringLiteral("outputs/run1.plt"));
    const fs::path dir = root.toStdString();
    // With ".plt" this makes 255 characters, the usual limit for one file name on Linux. A
    // temporary name made by lengthening the chosen one would be refused by the file system.
    const std::string long251(251, 'f');
    auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::mask; };
    // If the file cannot be looked up, the result is an owner number that no case expects, so a
    // missing file fails the check.
    auto owner = [](const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_uid : uid_t(-1);
    };

    struct Case {
        const char* what;
        std::string chosen;
        std::function<void()> prepare;
        const char* refusal; // a text of the message; nullptr: saved
        std::function<void()> check;
        bool needsRoot = false;
    };
    const Case cases[] = {
        {"the user's own read-only file", "ro.plt",
         [&] {
             write("ro.plt", "kept\r\n");
             fs::permissions(dir / "ro.plt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         "is read-only",
         [&] {
             // Comparing inside EXPECT_TRUE keeps a failure from printing both file contents.
             EXPECT_TRUE(read("ro.plt") == "kept\r\n") << "replaced";
             // This case also runs as root, who may write to a file whatever its mode, so the
             // refusal cannot rest on a failed open.
             EXPECT_EQ(mode(dir / "ro.plt"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         }},
        {"a symbolic link", "link.plt",
         [&] {
             write("real.plt", "earlier\r\n");
             // The target is relative and so is looked up in the link's own folder.
             fs::create_symlink("real.plt", dir / "link.plt");
         },
         nullptr,
         [&] {
             // Renaming a new file over the link would leave a plain file here and the old text in
             // real.plt.
             EXPECT_TRUE(fs::is_symlink(dir / "link.plt"));
             EXPECT_TRUE(read("real.plt") == output);
         }},
        {"a file with a second name", "shared.plt",
         [&] {
             write("shared.plt", "earlier\r\n");
             fs::create_hard_link(dir / "shared.plt", dir / "other-name.plt");
         },
         nullptr,
         [&] {
             // The same bytes must be reachable by both names. A new file put in place of the old
             // one would drop the count to 1 and leave the other name with the earlier text.
             EXPECT_EQ(fs::hard_link_count(dir / "shared.plt"), 2u);
             EXPECT_TRUE(read("other-name.plt") == output);
         }},
        {"a named pipe", "pipe.plt", [&] { ASSERT_EQ(::mkfifo((dir / "pipe.plt").c_str(), 0644), 0); },
         "is not a plain file but a named pipe", [&] { EXPECT_TRUE(fs::is_fifo(dir / "pipe.plt")); }},
        {"a folder", "folder.plt", [&] { fs::create_directory(dir / "folder.plt"); }, "is a folder",
         [&] { EXPECT_TRUE(fs::is_directory(dir / "folder.plt")); }},
        {"a name of 255 characters", long251 + ".plt", [] {}, nullptr,
         [&] { EXPECT_TRUE(read(QString::fromStdString(long251 + ".plt")) == output); }},
        {"another user's file", "theirs.plt",
         [&] {
             write("theirs.plt", "their flows\r\n");
             // A failing ASSERT leaves only this lambda; the loop still goes on to the save.
             ASSERT_EQ(::chown((dir / "theirs.plt").c_str(), kOtherUser, kOtherUser), 0);
         },
         nullptr,
         [&] {
             // A file newly made by root would belong to root, so the owner has to be kept or
             // restored.
             EXPECT_EQ(owner(dir / "theirs.plt"), kOtherUser);
             EXPECT_TRUE(read("theirs.plt") == output);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::geteuid() != 0) {
            std::cout << c.what << ": skipped, only root can make another user's file\n";
            continue;
        }
        c.prepare();
        platform->messages.clear();
        platform->files.push_back(path(QString::fromStdString(c.chosen)));
        QElapsedTimer clock;
        clock.start();
        click(w, QStringLiteral("cmdSavePlot(0)"));
        // Opening a named pipe for writing waits for a reader, and there is none here, so the save
        // has to recognise the pipe before opening it.
        EXPECT_LT(clock.elapsed(), 10000);
        if (c.refusal) {
            // An ASSERT would end the whole test. This way the case's own check still reports what
            // happened to the file, and the remaining cases run.
            if (platform->messages.size() != 1) {
                ADD_FAILURE() << "saved";
                c.check();
                continue;
            }
            const QString m = platform->messages[0].text;
            EXPECT_TRUE(m.startsWith(QStringLiteral("Save DRAINMOD Daily File stopped: the daily flow file"))) << m.toStdString();
            EXPECT_TRUE(m.contains(QString::fromLatin1(c.refusal))) << m.toStdString();
            EXPECT_TRUE(m.contains(QString::fromStdString(c.chosen))) << m.toStdString();
        } else {
            EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join('\n').toStdString();
        }
        c.check();
    }
    // Looks once over the folder after all cases, so a temporary file left by a refused save is
    // found as well as one left by a completed save.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_FALSE(e.path().filename().string().starts_with(kSaveTemporaryPrefix)) << e.path();
}

} // namespace
} // namespace bio::test
