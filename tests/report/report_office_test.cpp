// The saved workbook in a real spreadsheet program: LibreOffice, headless, with a profile of its
// own, turns it into a PDF (the printed page with its pictures, whose text pdftotext reads) and
// into CSV (the cells as it read them). Skipped where LibreOffice is not installed.
#include "WindowTest.h"
#include "frmBioreactor.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace bio::test {
namespace {

QString office()
{
    for (const char* name : {"soffice", "libreoffice"}) {
        const QString p = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!p.isEmpty()) return p;
    }
    return {};
}

// The text of a PDF's pages, one line a line as laid out; null when pdftotext is not installed.
QString pdfText(const QString& pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return {};
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed: " << p.readAllStandardError().toStdString();
        return QString(QLatin1String(""));
    }
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// One CSV line into its fields, and whether each was quoted (a text cell, with all text cells
// quoted).
struct CsvField { QString text; bool quoted; };
std::vector<CsvField> csvFields(const QString& line)
{
    std::vector<CsvField> out(1, {QString(), false});
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (inQuotes) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') out.back().text += c, ++i;
            else if (c == '"') inQuotes = false;
            else out.back().text += c;
        } else if (c == '"') {
            inQuotes = out.back().quoted = true;
        } else if (c == ',') {
            out.push_back({QString(), false});
        } else {
            out.back().text += c;
        }
    }
    return out;
}

class OfficeTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        program = office();
        if (program.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
        ASSERT_TRUE(dir.isValid());
        workbook = dir.filePath(QStringLiteral("report.xlsx"));
        platform->files.push_back(workbook);
        click(Forms::get<frmBioreactor>(), QStringLiteral("cmdReportSheet(1)"));
        ASSERT_TRUE(QFileInfo::exists(workbook)) << platform->messageTexts().join('\n').toStdString();
    }
    // Converts the workbook; the path of the result, empty when the conversion failed.
    QString convert(const QString& to, const QString& suffix)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(dir.filePath("profile")).toString(),
                          QStringLiteral("--headless"), QStringLiteral("--convert-to"), to, QStringLiteral("--outdir"),
                          dir.path(), workbook});
        if (!p.waitForFinished(90000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "LibreOffice did not finish within 90 s";
            return {};
        }
        const QString out = dir.filePath(QStringLiteral("report.") + suffix);
        EXPECT_TRUE(QFileInfo::exists(out)) << p.readAll().toStdString();
        return QFileInfo::exists(out) ? out : QString();
    }

    QString program, workbook;
    QTemporaryDir dir;
};

TEST_F(OfficeTest, PrintsOneLandscapePageWithEverySectionAndItsPictures)
{
    const QString pdf = convert(QStringLiteral("pdf"), QStringLiteral("pdf"));
    ASSERT_FALSE(pdf.isEmpty());
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    const QString raw = QString::fromLatin1(bytes);
    EXPECT_EQ(raw.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 1);
    const auto box = QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)")).match(raw);
    ASSERT_TRUE(box.hasMatch());
    EXPECT_GT(box.captured(1).toDouble(), box.captured(2).toDouble()) << "not landscape";
    // The two blank plots are one image in the workbook, so six images at least.
    EXPECT_GE(raw.count(QRegularExpression(QStringLiteral("/Subtype\\s*/Image"))), 6);

    const QString text = pdfText(pdf);
    if (text.isNull()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the page's text is not read";
    // Every heading and the labels that reach furthest right and down, whole on the page.
    for (const char* shown : {"Bioreactor Design Report", "Contributing Area of Drainage System",
                              "Drain Flow Emperical Distribution Function", "Monthly Design Flow (in/day)",
                              "Bioreactor Efficacy Curve and Dimensions", "Design Parameters", "Cost Analysis",
                              "Performance Analysis", "Residence Time (hr)", "Flowrate (Jan thru Dec)",
                              "COST OF STRUCTURES AND INSTALLATION ($)", "Date and Time:", "Page: 1 of 1"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown << " is not on the page:\n" << text.toStdString();
}

TEST_F(OfficeTest, ReadsEveryValueAsTheTextItWasWritten)
{
    // All text cells quoted: a value read as a number would stand unquoted.
    const QString csv = convert(QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true"), QStringLiteral("csv"));
    ASSERT_FALSE(csv.isEmpty());
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    std::vector<std::vector<CsvField>> rows;
    while (!f.atEnd()) rows.push_back(csvFields(QString::fromUtf8(f.readLine()).chopped(1)));
    auto at = [&](int row, int col) -> CsvField {
        if (row - 1 >= static_cast<int>(rows.size()) || col >= static_cast<int>(rows[size_t(row - 1)].size())) return {};
        return rows[size_t(row - 1)][size_t(col)];
    };
    struct Case { int row, col; const char* text; };
    const Case cases[] = {
        {1, 0, "Bioreactor Design Report"}, {10, 4, " 23.02"}, {5, 4, "10000"}, {19, 4, "10"},
        {4, 18, "1"}, {9, 21, "38"}, {18, 23, "1.0"}, {7, 9, "Anticipated Annual Load Removal (%) "},
        {26, 15, "10"}, {13, 5, "Monthly Design Flow (in/day)"},
    };
    for (const Case& c : cases) {
        const CsvField cell = at(c.row, c.col);
        EXPECT_EQ(cell.text, c.text) << "row " << c.row << " column " << c.col;
        EXPECT_TRUE(cell.quoted) << "row " << c.row << " column " << c.col << " was not read as a text";
    }
}

// For looking at the printed page: run with --gtest_also_run_disabled_tests; the PDF and, where
// pdftoppm is installed, its page as PNG go to the temporary folder.
TEST_F(OfficeTest, DISABLED_Screenshots)
{
    const QString pdf = convert(QStringLiteral("pdf"), QStringLiteral("pdf"));
    ASSERT_FALSE(pdf.isEmpty());
    const QString kept = QDir::temp().filePath(QStringLiteral("report_page.pdf"));
    QFile::remove(kept);
    ASSERT_TRUE(QFile::copy(pdf, kept));
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty()) return;
    QProcess p;
    p.start(tool, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"), QStringLiteral("-singlefile"),
                   kept, QDir::temp().filePath(QStringLiteral("report_page"))});
    EXPECT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
}

} // namespace
} // namespace bio::test
