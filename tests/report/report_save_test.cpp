// Save Report at the edges of what a name and a disk allow: the name that is written is the one
// the user was asked about, names as long as the folder takes are saved, and a file-size limit
// ends in "File was not saved" with nothing left behind.
#include "WindowTest.h"
#include "frmBioreactor.h"
#include "readback.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>

namespace bio::test {
namespace {

class ReportSave : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        previousFolder = QDir::currentPath();
        QDir::setCurrent(dir.path()); // the exceedance window's chart bitmaps go here
        main = Forms::get<frmBioreactor>();
        if (!canReadWorkbooks()) GTEST_SKIP() << "unzip is not installed; workbooks cannot be read back";
    }
    void TearDown() override
    {
        QDir::setCurrent(previousFolder);
        WindowTest::TearDown();
    }
    // Save Report with the dialog answering the name in the test's folder, and the answers to
    // any question after it.
    void save(const QString& name, std::initializer_list<int> answers = {})
    {
        platform->messages.clear();
        platform->answers.assign(answers);
        platform->files.push_back(dir.filePath(name));
        click(main, QStringLiteral("cmdReportSheet(1)"));
    }
    void put(const QString& name, const QByteArray& content)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray bytes(const QString& name) const
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }

    QTemporaryDir dir;
    QString previousFolder;
    frmBioreactor* main = nullptr;
};

// The dialog asks itself before a chosen name that exists is replaced; where the extension the
// workbook needs makes another name, that name's file is asked about before it is replaced.
TEST_F(ReportSave, ANameTheExtensionMakesIsAskedAboutBeforeItsFileIsReplaced)
{
    struct Case {
        const char* what;
        const char* chosen;
        const char* written;
        bool exists;   // a file of the written name is there before
        bool asked;
        int answer;    // to the question
        bool replaced;
    };
    const Case cases[] = {
        {"extension added, answered No", "keep", "keep.xlsx", true, true, AnswerNo, false},
        {"\".xls\" made \".xlsx\", answered No", "old.xls", "old.xlsx", true, true, AnswerNo, false},
        {"extension added, answered Yes", "keep", "keep.xlsx", true, true, AnswerYes, true},
        {"the name as chosen (the dialog asked)", "old.xlsx", "old.xlsx", true, false, 0, true},
        {"extension added, no file there", "fresh", "fresh.xlsx", false, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString written = QString::fromLatin1(c.written);
        QFile::remove(dir.filePath(written));
        if (c.exists) put(written, "earlier workbook");
        save(QString::fromLatin1(c.chosen), {c.answer});
        QStringList shown = platform->messageTexts();
        if (c.asked) {
            ASSERT_GE(platform->messages.size(), 1u);
            const ShownMessage& q = platform->messages[0];
            EXPECT_EQ(q.buttons, MsgButtons::YesNo);
            EXPECT_TRUE(q.text.contains(QDir::toNativeSeparators(dir.filePath(written)))) << q.text.toStdString();
            EXPECT_TRUE(q.text.contains(QStringLiteral("replace"))) << q.text.toStdString();
            shown.removeFirst();
        }
        EXPECT_EQ(shown, c.replaced ? QStringList() : QStringList{QStringLiteral("File was not saved")});
        if (c.replaced) {
            const auto wb = readWorkbook(dir.filePath(written));
            ASSERT_TRUE(wb);
            EXPECT_EQ(wb->text("A1"), "Bioreactor Design Report");
        } else {
            EXPECT_EQ(bytes(written), "earlier workbook");
        }
        if (QString::fromLatin1(c.chosen) != written) EXPECT_FALSE(QFileInfo::exists(dir.filePath(QString::fromLatin1(c.chosen))));
    }
}

// A temporary under the chosen name plus a tail would pass the folder's limit of 255 bytes.
TEST_F(ReportSave, NamesAsLongAsTheFolderTakesAreSaved)
{
    for (int length : {248, 251, 255}) {
        SCOPED_TRACE(length);
        const QString name = QString(length - 5, QLatin1Char('r')) + QStringLiteral(".xlsx");
        save(name);
        EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join('\n').toStdString();
        const auto wb = readWorkbook(dir.filePath(name));
        ASSERT_TRUE(wb);
        EXPECT_EQ(wb->text("E10"), " 23.02");
    }
    EXPECT_EQ(entries().size(), 3);
}

// Under a file-size limit (ulimit -f) the system ends a program that writes past it unless the
// program has said it wants the write to fail instead.
TEST_F(ReportSave, AFileSizeLimitEndsInFileWasNotSavedWithNothingLeft)
{
    struct sigaction now {};
    ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &now), 0);
    ASSERT_EQ(now.sa_handler, SIG_IGN) << "a write past a file-size limit would end the program";

    // The limit is meaningful only below the size of the workbook.
    save(QStringLiteral("whole.xlsx"));
    ASSERT_TRUE(platform->messages.empty());
    constexpr rlim_t kLimit = 50 * 1024; // ulimit -f 50
    ASSERT_GT(QFileInfo(dir.filePath("whole.xlsx")).size(), static_cast<qint64>(kLimit));

    QTemporaryDir temporaries;
    ASSERT_TRUE(temporaries.isValid());
    const QByteArray previousTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporaries.path().toLocal8Bit());
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = kLimit;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    put(QStringLiteral("kept.xlsx"), "earlier workbook");
    QStringList shown;
    for (const char* name : {"kept.xlsx", "new.xlsx"}) {
        save(QString::fromLatin1(name));
        shown += platform->messageTexts();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    qputenv("TMPDIR", previousTmp);

    EXPECT_EQ(shown, (QStringList{QStringLiteral("File was not saved"), QStringLiteral("File was not saved")}));
    EXPECT_EQ(bytes(QStringLiteral("kept.xlsx")), "earlier workbook");
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("kept.xlsx"), QStringLiteral("whole.xlsx")}));
    EXPECT_TRUE(QDir(temporaries.path()).isEmpty()) << QDir(temporaries.path()).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString();
}

} // namespace
} // namespace bio::test
