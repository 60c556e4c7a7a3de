/*
 * Checks how windows are created, loaded, kept and discarded by Forms, when a field's leave step
 * runs, and how a Failure thrown in a step becomes a message. Small probe windows are reached
 * through Forms::get, which builds a window and runs its load step on the first touch. Their steps
 * write to counters, lists and flags at namespace scope, which the tests read back. Those outlive
 * a test, so a test sets the ones it depends on before it acts. The file filter and picture box
 * tests at the end use neither the registry nor the fixture.
 */
#include "ClickLabel.h"
#include "Form.h"
#include "Guard.h"
#include "PictureBox.h"
#include "Platform.h"
#include "WindowTest.h"
#include "failure.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace bio;
using namespace bio::test;

namespace {

int loads = 0;

// The text of txtA tells what has happened to the window: "20" when newly built, " left" once the
// leave step has run. The button's step fails on each click.
class frmProbe : public Form {
public:
    frmProbe() : Form(QStringLiteral("frmProbe"))
    {
        auto* e = new QLineEdit(QStringLiteral("20"), this);
        e->setObjectName(QStringLiteral("txtA"));
        auto* b = new QPushButton(QStringLiteral("Go"), this);
        b->setObjectName(QStringLiteral("cmdGo"));
        onLeave(e, QStringLiteral("Leaving A"), [this] { setText(QStringLiteral("txtA"), std::string(" left")); });
        onClick(b, QStringLiteral("Go"), [] { throw Failure("the width is 0"); });
    }
    void load() override { ++loads; }
};

// Two windows whose load steps touch each other, as a calculator's load step writes the main
// window's fields; frmLoader's load step fails while failLoad is set.
bool failLoad = false;
int loaderLoads = 0, partnerLoads = 0;

class frmPartner;

class frmLoader : public Form {
public:
    frmLoader() : Form(QStringLiteral("frmLoader"))
    {
        auto* e = new QLineEdit(QStringLiteral("start"), this);
        e->setObjectName(QStringLiteral("txtState"));
    }
    // Defined after frmPartner, because Forms::get needs the complete class there.
    void load() override;
};

class frmPartner : public Form {
public:
    frmPartner() : Form(QStringLiteral("frmPartner"))
    {
        auto* e = new QLineEdit(QStringLiteral("start"), this);
        e->setObjectName(QStringLiteral("txtSeen"));
    }
    void load() override
    {
        ++partnerLoads;
        // The loader is being loaded: this touch must find it, not create a second one.
        setText(QStringLiteral("txtSeen"), Forms::get<frmLoader>()->text(QStringLiteral("txtState")));
    }
};

// The order matters to the tests. "loading" is written before the partner is touched, so that is
// what the partner copies on its first load. The failure comes after that touch and before
// "loaded", so a failed load leaves a loaded partner behind.
void frmLoader::load()
{
    ++loaderLoads;
    setText(QStringLiteral("txtState"), QStringLiteral("loading"));
    Forms::get<frmPartner>();
    if (failLoad) throw Failure("the area is too large");
    setText(QStringLiteral("txtState"), QStringLiteral("loaded"));
}

// A window with a field that records its leave step, a button and a clickable label.
QStringList steps;

class frmFocus : public Form {
public:
    frmFocus() : Form(QStringLiteral("frmFocus"))
    {
        auto* a = new QLineEdit(QStringLiteral("1"), this);
        a->setObjectName(QStringLiteral("txtA"));
        a->setGeometry(10, 10, 80, 22);
        // Created right after txtA, so Tab goes from there to here; it has no leave step that
        // could add to the list.
        auto* b = new QLineEdit(QStringLiteral("2"), this);
        b->setObjectName(QStringLiteral("txtB"));
        b->setGeometry(10, 40, 80, 22);
        auto* go = new QPushButton(QStringLiteral("Go"), this);
        go->setObjectName(QStringLiteral("cmdGo"));
        go->setGeometry(10, 70, 80, 26);
        // Clicking the label is expected to record "explain" alone: the focus stays in txtA, so
        // its leave step does not run.
        auto* label = new ClickLabel(QString(), this);
        label->setObjectName(QStringLiteral("lblExplain(0)"));
        label->setGeometry(100, 10, 12, 12);
        onLeave(a, QStringLiteral("Leaving A"), [] { steps << QStringLiteral("leave"); });
        onClick(go, QStringLiteral("Go"), [] { steps << QStringLiteral("click"); });
        onClick(label, QStringLiteral("Explain"), [] { steps << QStringLiteral("explain"); });
        resize(200, 110);
    }
};

// A field whose leave step and a button whose click fail with the reasons given.
QString leaveReason, clickReason;

class frmFailing : public Form {
public:
    frmFailing() : Form(QStringLiteral("frmFailing"))
    {
        auto* a = new QLineEdit(this);
        a->setObjectName(QStringLiteral("txtA"));
        a->setGeometry(10, 10, 80, 22);
        auto* b = new QLineEdit(this);
        b->setObjectName(QStringLiteral("txtB"));
        b->setGeometry(10, 40, 80, 22);
        auto* go = new QPushButton(QStringLiteral("Go"), this);
        go->setObjectName(QStringLiteral("cmdGo"));
        go->setGeometry(10, 70, 80, 26);
        // An empty reason makes the step succeed.
        auto failWith = [](const QString& reason) {
            if (!reason.isEmpty()) throw Failure(reason.toStdString());
        };
        // The reasons are read when the step runs, not when the window is built, so one window
        // serves all the cases.
        onLeave(a, QStringLiteral("Leaving A"), [failWith] { failWith(leaveReason); });
        onClick(go, QStringLiteral("Go"), [failWith] { failWith(clickReason); });
        resize(200, 110);
    }
};

} // namespace

using Registry = WindowTest;

TEST_F(Registry, OneFailureOfAFieldGivesOneMessage)
{
    const QString tooLarge = QStringLiteral("the number \"1E999\" is too large");
    struct Case {
        const char* what;
        QString leave, click;
        bool tabFirst; // leave the field by the keyboard, then click as a second action
        QStringList expected;
    };
    // In the first case the click takes the focus off txtA, whose leave step fails, and then the
    // button's step fails with the same reason: one message. A different reason, or the same one
    // in a later action, gives a second message.
    const Case cases[] = {
        {"the click fails as its leave step did", tooLarge, tooLarge, false,
         {"Leaving A stopped: " + tooLarge + "."}},
        {"the click fails for another reason", tooLarge, QStringLiteral("the width is 0"), false,
         {"Leaving A stopped: " + tooLarge + ".", "Go stopped: the width is 0."}},
        {"a later click is an action of its own", tooLarge, tooLarge, true,
         {"Leaving A stopped: " + tooLarge + ".", "Go stopped: " + tooLarge + "."}},
        {"only the click fails", QString(), tooLarge, false, {"Go stopped: " + tooLarge + "."}},
    };
    auto* f = Forms::get<frmFailing>();
    f->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        f->txt(QStringLiteral("txtA"))->setFocus(Qt::OtherFocusReason);
        leaveReason = c.leave;
        clickReason = c.click;
        // Cleared after the focus is back in txtA, so that the setup of a case adds nothing to its
        // messages.
        platform->messages.clear();
        if (c.tabFirst) {
            QTest::keyClick(f->txt(QStringLiteral("txtA")), Qt::Key_Tab);
            QApplication::processEvents(); // the user acts again later
        }
        // Without the tab this one click runs both steps, leave before click. After the tab the
        // focus is already in txtB, so the click runs the button's step alone.
        QTest::mouseClick(f->control(QStringLiteral("cmdGo")), Qt::LeftButton);
        EXPECT_EQ(platform->messageTexts(), c.expected);
    }
}

TEST_F(Registry, LeaveStepFollowsTheRealFocusMoves)
{
    // The text is never changed: the step runs for an unchanged field too.
    struct Case {
        const char* move;
        std::function<void(frmFocus*)> act;
        QStringList expected;
    };
    const Case cases[] = {
        {"click a button", [](frmFocus* f) { QTest::mouseClick(f->control(QStringLiteral("cmdGo")), Qt::LeftButton); },
         {"leave", "click"}},
        {"tab to the next field", [](frmFocus* f) { QTest::keyClick(f->txt(QStringLiteral("txtA")), Qt::Key_Tab); },
         {"leave"}},
        {"click a label", [](frmFocus* f) { QTest::mouseClick(f->control(QStringLiteral("lblExplain(0)")), Qt::LeftButton); },
         {"explain"}},
        {"another window", [](frmFocus*) {
             QWidget other;
             other.resize(60, 60);
             other.show();
             other.activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
         }, {}},
        {"a popup menu", [](frmFocus*) {
             QMenu menu;
             menu.addAction(QStringLiteral("x"));
             // exec() blocks in an event loop of its own until the menu closes, so the closing has
             // to be arranged beforehand.
             QTimer::singleShot(50, &menu, [&menu] { menu.close(); });
             menu.exec(QPoint(20, 20));
         }, {}},
    };
    frmFocus* f = Forms::get<frmFocus>();
    f->show();
    for (const Case& c : cases) {
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f)) << c.move;
        f->txt(QStringLiteral("txtA"))->setFocus(Qt::OtherFocusReason);
        // Without the focus in txtA the cases that expect no step at all would pass for the wrong
        // reason.
        ASSERT_TRUE(f->txt(QStringLiteral("txtA"))->hasFocus()) << c.move;
        steps.clear();
        c.act(f);
        EXPECT_EQ(steps.join(QLatin1Char(',')), c.expected.join(QLatin1Char(','))) << c.move;
    }
}

TEST_F(Registry, LoadStepThatTouchesAnotherWindowFindsItselfLoading)
{
    failLoad = false;
    loaderLoads = partnerLoads = 0;
    // This touch loads frmLoader, which writes "loading" and touches frmPartner, whose load step
    // touches frmLoader again. That inner touch must return the window under construction; a
    // second one would raise loaderLoads to 2.
    frmLoader* a = Forms::get<frmLoader>();
    EXPECT_EQ(loaderLoads, 1);
    EXPECT_EQ(partnerLoads, 1);
    EXPECT_EQ(text(a, QStringLiteral("txtState")), "loaded");
    EXPECT_EQ(text(Forms::get<frmPartner>(), QStringLiteral("txtSeen")), "loading");
    EXPECT_EQ(Forms::get<frmLoader>(), a);
}

TEST_F(Registry, WindowWhoseLoadStepFailedIsCreatedAnewOnTheNextTouch)
{
    failLoad = true;
    loaderLoads = partnerLoads = 0;
    EXPECT_THROW(Forms::get<frmLoader>(), Failure);
    // The failed window is not kept; what its load step wrote elsewhere before it failed stays.
    EXPECT_EQ(Forms::existing<frmLoader>(), nullptr);
    ASSERT_NE(Forms::existing<frmPartner>(), nullptr);
    EXPECT_EQ(text(Forms::existing<frmPartner>(), QStringLiteral("txtSeen")), "loading");

    // Touched through a guarded handler, the failure is one message.
    EXPECT_FALSE(guarded(QStringLiteral("Performance Analysis"), [] { Forms::get<frmLoader>(); }));
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_EQ(platform->messages[0].text, "Performance Analysis stopped: the area is too large.");
    EXPECT_EQ(Forms::existing<frmLoader>(), nullptr);
    EXPECT_EQ(loaderLoads, 2);

    failLoad = false;
    frmLoader* a = Forms::get<frmLoader>();
    EXPECT_EQ(loaderLoads, 3);
    EXPECT_EQ(text(a, QStringLiteral("txtState")), "loaded");
    EXPECT_EQ(Forms::get<frmLoader>(), a);
    // The partner survived the first failed attempt, so the two later loads of frmLoader found it
    // and did not run its load step again.
    EXPECT_EQ(partnerLoads, 1);
}

TEST_F(Registry, CreatesOnFirstTouchAndLoadsOnce)
{
    loads = 0;
    EXPECT_EQ(Forms::existing<frmProbe>(), nullptr);
    frmProbe* a = Forms::get<frmProbe>();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Forms::get<frmProbe>(), a);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(a->objectName(), "frmProbe");
}

TEST_F(Registry, HideKeepsStateCloseDiscards)
{
    loads = 0;
    frmProbe* a = Forms::get<frmProbe>();
    a->setText(QStringLiteral("txtA"), QStringLiteral("7"));
    a->hide();
    EXPECT_EQ(Forms::get<frmProbe>()->text(QStringLiteral("txtA")), "7");
    // Closing discards the window, so a is not used after this; the next touch builds a new one
    // with the design text "20".
    a->close();
    EXPECT_EQ(Forms::existing<frmProbe>(), nullptr);
    frmProbe* b = Forms::get<frmProbe>();
    EXPECT_EQ(b->text(QStringLiteral("txtA")), "20");
    EXPECT_EQ(loads, 2);
}

TEST_F(Registry, LeaveRunsOnlyForFocusWithinTheWindow)
{
    frmProbe* a = Forms::get<frmProbe>();
    // This reason says that the focus went because another window became active, as when a dialog
    // opens; the leave step must not run for it.
    QFocusEvent toDialog(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(a->txt(QStringLiteral("txtA")), &toDialog);
    EXPECT_EQ(text(a, QStringLiteral("txtA")), "20");
    leave(a, QStringLiteral("txtA"));
    EXPECT_EQ(text(a, QStringLiteral("txtA")), " left");
}

TEST_F(Registry, GuardReportsTheStoppedOperation)
{
    frmProbe* a = Forms::get<frmProbe>();
    click(a, QStringLiteral("cmdGo"));
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_EQ(platform->messages[0].text, "Go stopped: the width is 0.");
    EXPECT_EQ(platform->messages[0].icon, MsgIcon::Critical);
    // Asking for a control that does not exist is a failure, not an empty text.
    EXPECT_THROW(a->text(QStringLiteral("txtMissing")), Failure);
}

TEST(FileFilter, BecomesQtFilter)
{
    // The source form alternates text and pattern between bars, with semicolons between patterns.
    // Qt wants the patterns in brackets, separated by spaces, and ";;" between entries.
    struct Case {
        const char *filter, *qt;
    } cases[] = {
        // A text that names its own pattern keeps it once.
        {"DRAINMOD Plot Files(*.plt) |*.plt", "DRAINMOD Plot Files(*.plt)"},
        {"Save as Bioreactor Design File(*.bdf) |*.bdf", "Save as Bioreactor Design File(*.bdf)"},
        {"Text |*.txt|All |*.*", "Text (*.txt);;All (*.*)"},
        // A text naming another pattern than its own still gets the one that applies.
        {"Plot Files(*.plt) |*.txt", "Plot Files(*.plt) (*.txt)"},
        {"Both |*.plt;*.txt", "Both (*.plt *.txt)"},
    };
    for (const auto& c : cases) EXPECT_EQ(qtFileFilter(QString::fromLatin1(c.filter)), c.qt) << c.filter;
}

TEST(PictureBoxDrawing, ScaleLinesFillAndBmp)
{
    PictureBox pic;
    pic.resize(101, 51);
    pic.setBackColor(Qt::white);
    pic.cls();
    pic.setScale(0, 10, 100, 0); // y grows upward
    // Runs the full width at half height. With 10 at the top and 0 at the bottom, y = 8 lies above
    // the line and y = 2 below it.
    pic.line(0, 5, 100, 5, Qt::red);
    EXPECT_EQ(pic.point(50, 5), QColor(Qt::red));
    EXPECT_EQ(pic.point(50, 8), QColor(Qt::white));
    EXPECT_FALSE(pic.point(200, 5).isValid());
    pic.setFillColor(Qt::blue);
    // Red is the border that stops the fill. The line reaches both edges, so the colour cannot run
    // round its ends into the lower half.
    pic.floodFill(50, 8, QColor(Qt::red), false); // the half above the line
    EXPECT_EQ(pic.point(50, 8), QColor(Qt::blue));
    EXPECT_EQ(pic.point(50, 2), QColor(Qt::white));
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("p.bmp"));
    ASSERT_TRUE(pic.saveBmp(path));
    PictureBox other;
    other.resize(101, 51);
    ASSERT_TRUE(other.loadBmp(path));
    // Read in pixels, not in the scale, with row 0 at the top: of 51 rows, row 45 is below the
    // line and row 10 above it.
    EXPECT_EQ(other.image().pixelColor(50, 45), QColor(Qt::white));
    EXPECT_EQ(other.image().pixelColor(50, 10), QColor(Qt::blue));
}
