#include "WindowTest.h"
#include "frmBioreactor.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace bio;
using namespace bio::test;

using Startup = WindowTest;

TEST_F(Startup, MainWindowHasItsNameAndCaption)
{
    auto* w = Forms::get<frmBioreactor>();
    // EXPECT_EQ doesn't stop the test, so a wrong name still leaves the title checked.
    EXPECT_EQ(w->objectName(), "frmBioreactor");
    EXPECT_EQ(w->windowTitle(), "Bioreactor Evaluation");
}

// Under a file-size limit (ulimit -f) the system ends a program that writes past it, unless the
// program asked for the write to fail instead; the program asks at its start, so its saves can
// say that they failed. Started here with the signal at its default, as a shell starts it.
TEST(StartupProgram, AsksThatWritesPastAFileSizeLimitFailInsteadOfEndingIt)
{
    const std::string program = (QCoreApplication::applicationDirPath() + QStringLiteral("/bioreactor")).toStdString();
    if (!QFileInfo::exists(QString::fromStdString(program))) GTEST_SKIP() << "the program is not built";
    posix_spawnattr_t attr;
    ASSERT_EQ(posix_spawnattr_init(&attr), 0);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    std::vector<std::string> env{"QT_QPA_PLATFORM=offscreen"};
    for (char** e = environ; *e; ++e)
        if (!std::string_view(*e).starts_with("QT_QPA_PLATFORM=")) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string arg0 = program;
    char* argv[] = {arg0.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, &attr, argv, envp.data()), 0);
    posix_spawnattr_destroy(&attr);

    // The ignored signals of the running program, from its status.
    auto ignoresFileSizeSignal = [pid] {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("SigIgn:")) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGXFSZ - 1)) & 1;
        return 0ull;
    };
    bool ignored = false;
    for (int i = 0; i < 100 && !ignored; ++i) {
        ignored = ignoresFileSizeSignal();
        if (!ignored) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    EXPECT_TRUE(ignored) << "a write past a file-size limit ends the program";
}
