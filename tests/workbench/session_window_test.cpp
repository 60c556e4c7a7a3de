// Save Session and Restore Session on the real main window.
#include "WindowTest.h"
#include "frmBioreactor.h"
#include "session_file_size_limit.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>


using namespace bio;
using namespace bio::test;

namespace {

// Both dialogs are expected to show this same text, the restoring one too.
const QString kFilter = QStringLiteral("Save as Bioreactor Design File(*.bdf) |*.bdf");

// The session lines, in order, with the texts of a window just opened (line 1 is the device
// description, checked on its own).
const QStringList kFields = {
    "Text1", "txtAnnualNitrateRemoval", "txtAnnualTileFlow", "txtBioArea", "txtBioreactorLife",
    "txtConArea", "TxtConductivity", "txtDC", "txtDesignFlow", "txtDownDepth", "txtFlowCapacity",
    "txtFlowRatio", "txtHRT", "txtInstallationCost", "txtLength", "txtNitrateConcentration",
    "txtNRemovalCost", "txtOtherCosts", "txtOverallCost", "txtPOE", "txtPorosity", "txtRemoval",
    "txtStructureCost", "txtThickness", "txtTruckCapacity", "txtTruckCost", "txtUpDepth", "txtWidth",
    "txtWoodChipsCosts"};
const QStringList kStartLines2to29 = {
    "", "20", "453", "10", "20", "0.15", "0.075", "0.063", "7", "", "", "", "800", "45.3", "12",
    "", "", "", "10", "0.7", "50", "2000", "48", "40", "2000", "24", "10", ""};

// The text as a session file holds it. The window just opened shows it with a line break at its
// end, which does not survive saving.
const QString kDescription = QStringLiteral(
    "We are developing a device that may be used to measure hydraulic conductivity and drainable "
    "porosity of woodchip fill media under varying overlying soil profile depths. This device will "
    "be inexpensive, easy to construct, and easy to operate. With its use, bioreactors can be "
    "designed more efficiently with optimum sizing and residence times.");

class SessionWindow : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        w = Forms::get<frmBioreactor>();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QByteArray bytes(const QString& p) const
    {
        QFile f(p);
        // A file that cannot be opened gives empty bytes, the same as an empty file, so a test
        // that compares two reads must first check that one of them is not empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void put(const QString& p, const QByteArray& content) const
    {
        // The file is closed when f goes out of scope, so the content is written before the caller
        // restores it.
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // The texts come in the order of the session lines, so line k of a file is at index k - 1.
    QStringList fieldTexts() const
    {
        QStringList out;
        for (const QString& f : kFields) out << text(w, f);
        return out;
    }
    // The file to choose must be queued before the click, since the click opens the dialog. With
    // nothing queued, the dialog counts as cancelled.
    void save(const QString& p)
    {
        platform->files.push_back(p);
        click(w, "cmdSaveSession");
    }
    void restore(const QString& p)
    {
        platform->files.push_back(p);
        click(w, "cmdRestoreSession");
    }
    // Types a new text into every kept field.
    void changeEveryField()
    {
        // Each field other than the description gets a text made from its own name, so values
        // restored into the wrong field would show.
        for (const QString& f : kFields) {
            if (f == "Text1") w->setText(f, QStringLiteral("changed description"));
            else setText(w, f, "x" + f);
        }
    }

    // Removed together with the fixture. Every test gets a fixture of its own and so starts with
    // an empty folder, which the checks on leftover files rely on.
    QTemporaryDir dir;
    // Fetched from Forms before each test and not deleted here.
    frmBioreactor* w = nullptr;
};

} // namespace

TEST_F(SessionWindow, SavingAtStartWritesTheStartTextsLineByLine)
{
    save(path("start.bdf"));
    // Fatal, because the next lines index the first dialog.
    ASSERT_EQ(platform->fileDialogs.size(), 1u);
    EXPECT_TRUE(platform->fileDialogs[0].save);
    EXPECT_EQ(platform->fileDialogs[0].request.filter, kFilter);
    EXPECT_EQ(platform->fileDialogs[0].request.startFolder, QDir::currentPath());
    EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join("; ").toStdString();

    // The expected file is 29 lines, each ended by CR LF, the last one included. The texts are
    // plain ASCII, so toLatin1 loses nothing.
    QByteArray expected = kDescription.toLatin1() + "\r\n";
    for (const QString& line : kStartLines2to29) expected += line.toLatin1() + "\r\n";
    EXPECT_EQ(bytes(path("start.bdf")), expected);
}

TEST_F(SessionWindow, RestoringTheStartFileGivesEveryFieldItsStartTextBack)
{
    // Taken before anything is saved or changed, so the comparison rests on what the window showed
    // at its start.
    const QStringList start = fieldTexts();
    save(path("start.bdf"));
    changeEveryField();
    restore(path("start.bdf"));
    QStringList expected = start;
    expected[0] = kDescription; // without the line break at its end
    EXPECT_EQ(fieldTexts(), expected);
    EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join("; ").toStdString();
    // The first dialog belongs to the save, the second to the restore.
    ASSERT_EQ(platform->fileDialogs.size(), 2u);
    EXPECT_FALSE(platform->fileDialogs[1].save);
    EXPECT_EQ(platform->fileDialogs[1].request.filter, kFilter);
    EXPECT_EQ(platform->fileDialogs[1].request.fileName, path("start.bdf")) << "the dialog offers the last name";
}

TEST_F(SessionWindow, RestoringGivesBackTheSavedResultsAsTheyWere)
{
    click(w, "cmdUpdate");
    save(path("update.bdf"));
    // A second Update with another length replaces the results, so the values checked below can
    // only be right if the restore brought back the earlier design.
    setText(w, "txtLength", "60");
    click(w, "cmdUpdate");
    restore(path("update.bdf"));
    EXPECT_EQ(text(w, "txtLength"), "45.3");
    // Results carry a leading space and no zero before the point, and they must come back in
    // exactly that form.
    EXPECT_EQ(text(w, "txtFlowCapacity"), " .061");
    EXPECT_EQ(text(w, "txtHRT"), " 1.9");
    EXPECT_EQ(text(w, "txtFlowRatio"), " 96.2");
}

TEST_F(SessionWindow, RestoringLeavesTheCostScreensRemovalAndTheScreenAlone)
{
    click(w, "cmdCost");
    setText(w, "txtRemoval2", "70");
    save(path("s.bdf"));
    setText(w, "txtRemoval", "65");
    restore(path("s.bdf"));
    EXPECT_EQ(text(w, "txtRemoval"), "50");
    EXPECT_EQ(text(w, "txtRemoval2"), "70");
    EXPECT_EQ(w->screenInFront(), frmBioreactor::CostScreen);
}

TEST_F(SessionWindow, AShortFileRestoresOnlyItsLines)
{
    QByteArray content = "short description\r\n";
    for (int k = 2; k <= 10; ++k) content += "L" + QByteArray::number(k) + "\r\n";
    put(path("ten.bdf"), content);
    const QStringList before = fieldTexts();
    restore(path("ten.bdf"));
    QStringList expected = before;
    expected[0] = "short description";
    // Only indexes 0 to 9 change. The other entries keep the texts read before the restore.
    for (int k = 2; k <= 10; ++k) expected[k - 1] = "L" + QString::number(k);
    EXPECT_EQ(fieldTexts(), expected);
    // The short file is reported and still restored, unlike the files that cannot be used, which
    // change no field.
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_TRUE(platform->messages[0].text.contains("holds 10 of the 29 lines"))
        << platform->messages[0].text.toStdString();
}

TEST_F(SessionWindow, Windows1252FilesRestoreExactlyWithEitherLineEnd)
{
    for (const char* ending : {"\r\n", "\n"}) {
        SCOPED_TRACE(ending[0] == '\r' ? "CR LF" : "LF");
        QByteArray content = "Caf\xE9 chips \x80 5\vsecond line";
        content += ending;
        for (int k = 2; k <= 29; ++k) {
            QByteArray line = k == 11 ? QByteArray(" .061") : k == 12 ? QByteArray() : "\x93v" + QByteArray::number(k) + "\x94";
            content += line + ending;
        }
        put(path("cp.bdf"), content);
        restore(path("cp.bdf"));
        EXPECT_EQ(text(w, "Text1"), QString::fromUtf8("Café chips € 5\nsecond line"));
        EXPECT_EQ(text(w, "txtFlowCapacity"), " .061");
        EXPECT_EQ(text(w, "txtFlowRatio"), "");
        EXPECT_EQ(text(w, "txtWoodChipsCosts"), QString::fromUtf8("“v29”"));
        EXPECT_EQ(text(w, "txtAnnualNitrateRemoval"), QString::fromUtf8("“v2”"));
        EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join("; ").toStdString();

        // Saved again, the file comes back byte for byte with CR LF line ends.
        save(path("again.bdf"));
        QByteArray crlf = content;
        // Only the LF content is converted. The other already has CR LF, and replacing there would
        // double each CR.
        if (ending[0] == '\n') crlf.replace("\n", "\r\n");
        EXPECT_EQ(bytes(path("again.bdf")), crlf);
    }
}

TEST_F(SessionWindow, CancelledDialogsChangeNothing)
{
    setText(w, "txtLength", "60");
    click(w, "cmdSaveSession"); // no file scripted: the dialog is cancelled
    click(w, "cmdRestoreSession");
    EXPECT_EQ(text(w, "txtLength"), "60");
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    // Each cancelled dialog reports its own message, in the order of the clicks.
    EXPECT_EQ(platform->messageTexts(),
              (QStringList{"The session was not saved: the file dialog was cancelled.",
                           "No session was restored: the file dialog was cancelled."}));
}

TEST_F(SessionWindow, FilesThatCannotBeUsedAreReportedAndChangeNothing)
{
    QDir(dir.path()).mkdir("folder.bdf");
    // Nothing ever writes to this pipe, so simply opening it for reading would block.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.bdf")).constData(), 0644), 0);
    const struct { const char* what; bool save; QString file; const char* says; } cases[] = {
        {"restore a missing file", false, path("missing.bdf"), "cannot be opened"},
        {"restore a folder", false, path("folder.bdf"), "is a folder"},
        {"restore a named pipe", false, path("pipe.bdf"), "named pipe"},
        {"restore an endless device", false, QStringLiteral("/dev/zero"), "device"},
        {"save into a missing folder", true, path("nowhere/x.bdf"), "cannot be created"},
        {"save over a named pipe", true, path("pipe.bdf"), "named pipe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must yield exactly one message, so those of the case before are cleared first.
        platform->messages.clear();
        const QStringList before = fieldTexts();
        c.save ? save(c.file) : restore(c.file);
        EXPECT_EQ(fieldTexts(), before);
        ASSERT_EQ(platform->messages.size(), 1u);
        const auto& m = platform->messages[0];
        EXPECT_TRUE(m.text.startsWith(c.save ? "Save Session stopped: " : "Restore Session stopped: "))
            << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(c.says)) << m.text.toStdString();
        // The message must name the full path, not just the file name.
        EXPECT_TRUE(m.text.contains(c.file)) << m.text.toStdString();
        EXPECT_EQ(m.icon, MsgIcon::Critical);
    }
}

TEST_F(SessionWindow, AFailedSaveLeavesTheEarlierFileIntact)
{
    save(path("design.bdf"));
    const QByteArray earlier = bytes(path("design.bdf"));
    // An unreadable file also gives empty bytes, so without this check the comparison after the
    // failed save could pass with no file at all.
    ASSERT_FALSE(earlier.isEmpty());

    setText(w, "txtLength", "60");
    {
        FileSizeLimit limit(64); // the next write stops part way
        save(path("design.bdf"));
    }

    EXPECT_EQ(bytes(path("design.bdf")), earlier);
    // The folder holds only the design, so no temporary file was left by the failed save.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"design.bdf"});
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_TRUE(platform->messages[0].text.startsWith("Save Session stopped: "));
    EXPECT_TRUE(platform->messages[0].text.contains("earlier file")) << platform->messages[0].text.toStdString();
}

TEST_F(SessionWindow, ALineBreakTypedInTheDescriptionSurvivesASession)
{
    // The break is kept in the file as something other than LF. Saved as LF it would add a line,
    // and the split below would give 31 parts instead of 30, the last of which is the empty rest
    // after the final line end.
    w->setText("Text1", QStringLiteral("first line\nsecond line"));
    save(path("lines.bdf"));
    EXPECT_EQ(bytes(path("lines.bdf")).split('\n').size(), 30) << "29 lines and the end";
    w->setText("Text1", QStringLiteral("other"));
    restore(path("lines.bdf"));
    EXPECT_EQ(text(w, "Text1"), "first line\nsecond line");
}

TEST_F(SessionWindow, AFileNameWithoutExtensionIsUsedAsTyped)
{
    // The name is used without ".bdf" added, though the filter names that extension.
    save(path("plain"));
    EXPECT_TRUE(QFile::exists(path("plain")));
    EXPECT_FALSE(QFile::exists(path("plain.bdf")));
}

TEST_F(SessionWindow, ATextLongerThanItsFieldHoldsIsNotRestoredCut)
{
    // Both texts are one character over their limit: 2001 against 2000 for the description and
    // 32768 against 32767 for the text field. %1 is replaced by the path of the file.
    const struct { const char* what; int line; QByteArray text; const char* says; } cases[] = {
        {"description", 1, QByteArray(2001, 'd'), "line 1 of \"%1\" holds 2001 characters, more than the 2000 that the field Text1"},
        {"text field", 15, QByteArray(32768, '4'), "line 15 of \"%1\" holds 32768 characters, more than the 32767 that the field txtLength"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray content;
        for (int k = 1; k <= 29; ++k) content += (k == c.line ? c.text : "L" + QByteArray::number(k)) + "\r\n";
        put(path("long.bdf"), content);
        platform->messages.clear();
        const QStringList before = fieldTexts();
        restore(path("long.bdf"));
        EXPECT_EQ(fieldTexts(), before);
        ASSERT_EQ(platform->messages.size(), 1u);
        EXPECT_TRUE(platform->messages[0].text.contains(QString::fromLatin1(c.says).arg(path("long.bdf"))))
            << platform->messages[0].text.toStdString();
    }

    // At their limits both reach their fields whole; a line break in the description counts once.
    QByteArray content = QByteArray(999, 'a') + "\v" + QByteArray(1000, 'b') + "\r\n";
    for (int k = 2; k <= 29; ++k) content += (k == 15 ? QByteArray(32767, '4') : "L" + QByteArray::number(k)) + "\r\n";
    put(path("full.bdf"), content);
    platform->messages.clear();
    restore(path("full.bdf"));
    EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join("; ").left(300).toStdString();
    // 999 letters, one line break and 1000 letters make exactly 2000 characters.
    EXPECT_EQ(text(w, "Text1"), QString(999, 'a') + "\n" + QString(1000, 'b'));
    EXPECT_EQ(text(w, "txtLength").size(), 32767);
}

TEST_F(SessionWindow, CharactersASessionCannotHoldAreNamedBeforeSaving)
{
    // The é exists in Windows-1252 and is not reported. The omega occurs twice but is listed once
    // for its field.
    w->setText("Text1", QString::fromUtf8("Caf\u00e9 \u03a9 chips \u03a9"));
    setText(w, "txtLength", QString::fromUtf8("\u2265 45"));
    const QString expected = QString::fromUtf8("A session file cannot hold these characters; they would be saved as \"?\":\n"
                                               "Text1: \u03a9\ntxtLength: \u2265\n\nSave the session anyway?");

    // The answer is queued before the click, because the question comes up while the save is
    // running.
    platform->answers.push_back(AnswerCancel);
    save(path("cancelled.bdf"));
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_EQ(platform->messages[0].text, expected);
    EXPECT_EQ(platform->messages[0].buttons, MsgButtons::OkCancel);
    // Declining the question must leave no file behind, not even an empty one.
    EXPECT_FALSE(QFile::exists(path("cancelled.bdf")));

    platform->messages.clear();
    platform->answers.push_back(AnswerOk);
    save(path("saved.bdf"));
    ASSERT_EQ(platform->messages.size(), 1u);
    // Splitting at LF leaves the CR at the end of each line, hence the \r in the expected texts.
    const QList<QByteArray> lines = bytes(path("saved.bdf")).split('\n');
    EXPECT_EQ(lines.value(0), QByteArray("Caf\xE9 ? chips ?\r"));
    EXPECT_EQ(lines.value(14), QByteArray("? 45\r"));
}
