// Waiting for started programs, the progress labels and removing a window's Close command.
#include "DisableXX.h"
#include "Form.h"
#include "Platform.h"
#include "WindowTest.h"
#include "clsExeCmd.h"
#include "clsStdProgress.h"
#include "failure.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <climits>
#include <csignal>

using namespace bio;
using namespace bio::test;

namespace {

// Signal 0 delivers nothing and only asks whether the process can be signalled. An ended child
// that nobody has collected still answers, so false after a wait means the child was collected
// too.
bool processExists(qint64 pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0; }

class WaitForTerm : public ::testing::Test {
protected:
    // platform() and clsExeCmd work on whatever platform is installed, so each of these tests
    // installs one of its own and TearDown takes it away again.
    void SetUp() override { setPlatform(makeQtPlatform()); }
    void TearDown() override { setPlatform(nullptr); }

    // Milliseconds that WaitForTerm took.
    qint64 timedWait(qint64 pid)
    {
        QElapsedTimer t;
        t.start();
        clsExeCmd().WaitForTerm(pid);
        return t.elapsed();
    }
};

// Counts its paint events. A paint asked for with update() arrives through the event loop, so a
// rising count shows that events were handled.
class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::white);
    }
};

} // namespace

TEST_F(WaitForTerm, ReturnsOnceARunningProgramHasEnded)
{
    const qint64 pid = platform().startProgram(QStringLiteral("/bin/sleep"), {QStringLiteral("0.3")}, true);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(processExists(pid));
    const qint64 ms = timedWait(pid);
    EXPECT_GE(ms, 250);
    EXPECT_LT(ms, 5000);
    EXPECT_FALSE(processExists(pid));
}

TEST_F(WaitForTerm, ReturnsAtOnceForAnEndedProgram)
{
    const qint64 pid = platform().startProgram(QStringLiteral("/bin/true"), {}, true);
    ASSERT_GT(pid, 0);
    clsExeCmd().WaitForTerm(pid);
    EXPECT_LT(timedWait(pid), 100);
    // Also once the program's process object is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_LT(timedWait(pid), 100);
}

// How a started program ended: what the drainage-model runs rely on to tell a failed run.
TEST_F(WaitForTerm, TellsTheExitStatusAndTheLastErrorLine)
{
    // A program ended by a signal has no exit code of its own, so code is not compared in a
    // crashed row.
    struct Case { const char* script; int code; bool crashed; const char* line; };
    // The expected line is the last one written to standard error, whether or not a line end
    // follows it: "first", a line end and "last, unended" give "last, unended" alone.
    const Case cases[] = {
        {"exit 0", 0, false, ""},
        {"echo first >&2; echo 'run1.gen line 13: bad spacing' >&2; exit 3", 3, false,
         "run1.gen line 13: bad spacing"},
        {"printf 'no line end' >&2; exit 1", 1, false, "no line end"},
        {"echo first >&2; printf 'last, unended' >&2; exit 2", 2, false, "last, unended"},
        {"kill -9 $$", 0, true, ""},
    };
    for (const Case& c : cases) {
        const qint64 pid = platform().startProgram(QStringLiteral("/bin/sh"),
                                                   {QStringLiteral("-c"), QString::fromUtf8(c.script)}, true);
        ASSERT_GT(pid, 0) << c.script;
        platform().waitForProcess(pid);
        const ProgramExit e = platform().programExit(pid);
        EXPECT_TRUE(e.known) << c.script;
        EXPECT_EQ(e.crashed, c.crashed) << c.script;
        if (!c.crashed) EXPECT_EQ(e.exitCode, c.code) << c.script;
        EXPECT_EQ(e.lastErrorLine, QString::fromUtf8(c.line)) << c.script;
    }
    EXPECT_FALSE(platform().programExit(999999999).known);
}

TEST_F(WaitForTerm, AProgramNamedWithExeIsFoundWithoutIt)
{
    QTemporaryDir dir;
    const QString prog = dir.filePath(QStringLiteral("engine"));
    QFile f(prog);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nexit 7\n");
    // Writes out the buffered script and releases the file; Linux refuses to run a file that is
    // still open for writing.
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    const qint64 pid = platform().startProgram(prog + QStringLiteral(".exe"), {}, true);
    ASSERT_GT(pid, 0);
    platform().waitForProcess(pid);
    EXPECT_EQ(platform().programExit(pid).exitCode, 7);
    EXPECT_EQ(platform().startProgram(dir.filePath(QStringLiteral("none.exe")), {}, true), 0);
}

TEST_F(WaitForTerm, ReturnsAtOnceWhenThereIsNoSuchProcess)
{
    // To kill(), 0 means the caller's own process group and -1 every process it may signal, so a
    // bare existence check would succeed for both and the wait would not end. INT_MAX lies above
    // the ids Linux hands out.
    for (qint64 pid : {qint64(0), qint64(-1), qint64(INT_MAX)}) {
        EXPECT_LT(timedWait(pid), 100) << pid;
    }
}

TEST_F(WaitForTerm, WaitsForAProgramStartedElsewhere)
{
    // The test's own QProcess starts this program, so the platform gets an id that did not come
    // from its startProgram.
    QProcess other;
    other.start(QStringLiteral("/bin/sleep"), {QStringLiteral("0.3")});
    ASSERT_TRUE(other.waitForStarted());
    EXPECT_GE(timedWait(other.processId()), 250);
}

TEST_F(WaitForTerm, KeepsTheWindowsPaintedWhileItWaits)
{
    PaintCounter w;
    w.resize(100, 100);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Lets the paints caused by showing the window happen now, so that they are in the count taken
    // next and not mistaken for a paint during the wait.
    QApplication::processEvents();
    const int before = w.paints;
    // Falls due 50 ms into a sleep of 300 ms. It fires, and the paint it asks for arrives, only if
    // the wait keeps handling events.
    QTimer::singleShot(50, &w, [&w] { w.update(); });
    const qint64 pid = platform().startProgram(QStringLiteral("/bin/sleep"), {QStringLiteral("0.3")}, true);
    ASSERT_GT(pid, 0);
    clsExeCmd().WaitForTerm(pid);
    EXPECT_GT(w.paints, before);
}

TEST(ExeCmd, WaitsThroughThePlatform)
{
    auto p = std::make_unique<ScriptedPlatform>();
    // setPlatform takes over the object, so this plain pointer serves just until
    // setPlatform(nullptr) below; the recorded ids have to be read before that.
    ScriptedPlatform* scripted = p.get();
    setPlatform(std::move(p));
    clsExeCmd().WaitForTerm(4242);
    EXPECT_EQ(scripted->waited, std::vector<qint64>{4242});
    setPlatform(nullptr);
}

namespace {

// A window with the two progress labels, hidden as at design.
struct ProgressWindow {
    // Owns the labels as their parent; back and face are plain pointers to them and stay null for
    // a label left out.
    QWidget window;
    QLabel* back = nullptr;
    QLabel* face = nullptr;
    explicit ProgressWindow(bool withBack = true, bool withFace = true)
    {
        window.setObjectName(QStringLiteral("frmRun"));
        if (withBack) {
            back = new QLabel(&window);
            back->setObjectName(QStringLiteral("lblBack"));
            back->setGeometry(20, 200, 300, 24);
            // Needed because a child of a window not yet shown does not count as hidden until
            // hide() is called, and the tests ask isHidden().
            back->hide();
        }
        if (withFace) {
            face = new QLabel(&window);
            face->setObjectName(QStringLiteral("lblFace"));
            face->setGeometry(22, 202, 40, 20);
            face->hide();
        }
    }
};

} // namespace

TEST(StdProgress, ShowsBothLabelsWithTheFaceAtItsDesignWidth)
{
    // The value does not size the bar: for 0, 1 and 1000 alike the face keeps its 40 pixels in
    // front of the back's 300.
    for (int value : {0, 1, 1000}) {
        ProgressWindow w;
        clsStdProgress().SetProgress(&w.window, value);
        EXPECT_FALSE(w.face->isHidden()) << value;
        EXPECT_FALSE(w.back->isHidden()) << value;
        EXPECT_EQ(w.face->geometry(), QRect(22, 202, 40, 20)) << value;
        EXPECT_EQ(w.back->geometry(), QRect(20, 200, 300, 24)) << value;
    }
}

TEST(StdProgress, FailsOnAWindowWithoutTheLabels)
{
    {
        ProgressWindow noFace(true, false);
        try {
            clsStdProgress().SetProgress(&noFace.window, 1);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_NE(std::string(f.what()).find("lblFace"), std::string::npos) << f.what();
        }
        EXPECT_TRUE(noFace.back->isHidden());
    }
    {
        // The face is shown first, so it stays shown when the back is missing.
        ProgressWindow noBack(false, true);
        EXPECT_THROW(clsStdProgress().SetProgress(&noBack.window, 1), Failure);
        EXPECT_FALSE(noBack.face->isHidden());
    }
    EXPECT_THROW(clsStdProgress().SetProgress(nullptr, 1), Failure);
}

TEST(StdProgress, MaxStoresWhatItIsGiven)
{
    clsStdProgress p;
    EXPECT_EQ(p.iMax(), 0);
    for (int v : {100, -5, INT_MAX, INT_MIN}) {
        p.setIMax(v);
        EXPECT_EQ(p.iMax(), v);
    }
}

namespace {

// Has both ways of closing: load() takes the Close command off the window frame, while the button
// calls QWidget::close() from code, which must go on working.
class frmCloseProbe : public Form {
public:
    frmCloseProbe() : Form(QStringLiteral("frmCloseProbe"))
    {
        auto* b = new QPushButton(QStringLiteral("Close"), this);
        b->setObjectName(QStringLiteral("cmdClose"));
        connect(b, &QPushButton::clicked, this, &QWidget::close);
    }
    void load() override { DisableCloseCommand(this); }
};

} // namespace

using DisableClose = WindowTest;

TEST_F(DisableClose, WindowSystemCloseIsRefusedAndTheWindowsOwnCloseWorks)
{
    auto* f = Forms::get<frmCloseProbe>();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    EXPECT_FALSE(f->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(f->windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(f->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

    closeFromWindowSystem(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Forms::existing<frmCloseProbe>(), f);

    click(f, QStringLiteral("cmdClose"));
    // After its own close the window is gone from the registry, so f must not be used from here
    // on.
    EXPECT_EQ(Forms::existing<frmCloseProbe>(), nullptr);
}

TEST_F(DisableClose, ASecondCallChangesNothing)
{
    // Qt hides a visible window when its flags change, so the shown round also checks that the
    // window is visible again after each call.
    for (bool shown : {false, true}) {
        QWidget w;
        w.resize(200, 100);
        if (shown) {
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        }
        DisableCloseCommand(&w);
        const Qt::WindowFlags flags = w.windowFlags();
        // Counts child objects; a second call that hung another helper on the window would raise
        // the number.
        const int filters = w.children().size();
        EXPECT_EQ(w.isVisible(), shown);
        DisableCloseCommand(&w);
        EXPECT_EQ(w.windowFlags(), flags);
        EXPECT_EQ(w.children().size(), filters);
        EXPECT_EQ(w.isVisible(), shown);
        if (shown) {
            closeFromWindowSystem(&w);
            EXPECT_TRUE(w.isVisible());
            EXPECT_TRUE(w.close());
            EXPECT_FALSE(w.isVisible());
        }
    }
}

TEST_F(DisableClose, LeavesWidgetsWithoutACloseCommandAlone)
{
    QWidget parent;
    auto* child = new QWidget(&parent);
    const Qt::WindowFlags childFlags = child->windowFlags();
    DisableCloseCommand(child);
    EXPECT_EQ(child->windowFlags(), childFlags);
    EXPECT_TRUE(child->children().isEmpty());

    // CustomizeWindowHint switches off the default frame buttons, so this window has a title but
    // no Close command to take away.
    QWidget bare(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const Qt::WindowFlags bareFlags = bare.windowFlags();
    DisableCloseCommand(&bare);
    EXPECT_EQ(bare.windowFlags(), bareFlags);
    EXPECT_TRUE(bare.children().isEmpty());

    DisableCloseCommand(nullptr);
}
