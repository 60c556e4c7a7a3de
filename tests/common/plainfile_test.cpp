// Reading a file whole: only plain files within the bound of their kind, every refusal naming the
// file and its reason, none waiting on a named pipe or reading an endless device.
#include "Bounded.h"
#include "failure.h"
#include "plainfile.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace bio;
namespace fs = std::filesystem;

namespace {

// Gives each test a fresh folder under /tmp. put() fills it, refusal() turns a thrown Failure into
// text that can be compared, and TearDown deletes the folder with whatever the test left in it.
class PlainFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char name[] = "/tmp/plainfile_XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
    }
    // remove_all deletes symbolic links without following them, so the links to /dev/zero go and
    // the device stays.
    void TearDown() override { fs::remove_all(dir); }
    fs::path put(const std::string& name, const std::string& bytes)
    {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before its path is handed out.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    }
    // The failure of reading the file as a table of `limit` bytes, "" when it was read.
    static std::string refusal(const fs::path& p, size_t limit)
    {
        std::string reason;
        // Opening a pipe that has no writer can block for good, so the read runs under a time
        // limit. An exception other than Failure is not turned into a reason.
        test::withinSeconds(p.string(), [&] {
            try {
                readPlainFile(p, {"the test table", "a test table", limit});
            } catch (const Failure& f) {
                reason = f.what();
            }
        });
        return reason;
    }
    fs::path dir;
};

TEST_F(PlainFile, APlainFileWithinItsBoundIsReadWhole)
{
    // The length is given because the text holds a zero byte: without it the string would stop
    // after the first 5 of its 11 bytes. The limit below equals the size, so the bound itself is
    // still allowed.
    const std::string bytes("a,1\r\n\0b,2\r\n", 11);
    EXPECT_EQ(readPlainFile(put("t.csv", bytes), {"the test table", "a test table", bytes.size()}), bytes);
    // A relative link target is resolved from the link's own folder, so the current directory does
    // not matter.
    fs::create_symlink("t.csv", dir / "link.csv");
    EXPECT_EQ(readPlainFile(dir / "link.csv", {"the test table", "a test table", bytes.size()}), bytes);
    EXPECT_EQ(readPlainFile(put("empty.csv", ""), {"the test table", "a test table", 1}), "");
}

TEST_F(PlainFile, WhatIsNoPlainFileOrTooLargeIsRefusedWithItsNameAndReason)
{
    ASSERT_EQ(::mkfifo((dir / "pipe.csv").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir / "zero.csv");
    fs::create_symlink(dir / "gone.csv", dir / "dangling.csv");
    fs::create_directories(dir / "folder.csv");
    // bind() creates the socket's file. The address starts zeroed and the copy leaves its last
    // byte alone, so the path stays terminated.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, (dir / "socket.csv").c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    put("big.csv", std::string(101, 'x'));
    std::ofstream(dir / "huge.csv").close();
    fs::resize_file(dir / "huge.csv", 10ull << 30); // sparse: no room taken on disk

    const struct {
        const char* what;
        fs::path file;
        size_t limit;
        const char* reason;
    } cases[] = {
        {"named pipe", dir / "pipe.csv", 100, "is not a plain file but a named pipe"},
        {"endless device", "/dev/zero", 100, "is not a plain file but a device"},
        {"link to an endless device", dir / "zero.csv", 100, "is not a plain file but a device"},
        {"socket", dir / "socket.csv", 100, "is not a plain file but a socket"},
        {"folder", dir / "folder.csv", 100, "is a folder, not a file"},
        {"missing", dir / "none.csv", 100, "cannot be opened (No such file or directory)"},
        {"dangling link", dir / "dangling.csv", 100, "cannot be opened (No such file or directory)"},
        {"one byte over the bound", dir / "big.csv", 100, "is far larger than a test table (more than 100 bytes)"},
        {"ten gigabytes", dir / "huge.csv", 4u << 20, "is far larger than a test table (more than 4 MB)"},
        // A file that tells no size (a kernel's) is bounded while it is read.
        {"a file that tells no size", "/proc/self/maps", 16, "is far larger than a test table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string reason = refusal(c.file, c.limit);
        // rfind with position 0 can match at the start alone, so the message must open with the
        // kind of table and the path as it was given, not a link's target.
        EXPECT_EQ(reason.rfind("the test table \"" + c.file.string() + "\" ", 0), 0u) << reason;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
    ::close(sock);
}

} // namespace
