// The report screen of the main window and the design report built from it: the sheet's fields
// and pictures are read from the windows (created on first read, as any touch creates them),
// written as a workbook, then opened for viewing or saved under a name the user chooses.
#include "frmBioreactor.h"

#include "Controls.h"
#include "Guard.h"
#include "PictureBox.h"
#include "Platform.h"
#include "ReportViews.h"
#include "failure.h"
#include "frmBioEfficacy.h"
#include "frmExceedanceProbability.h"
#include "frmResidenceTime.h"
#include "frmTileInfluence.h"
#include "replacefile.h"
#include "workbook.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QTemporaryFile>
#include <QTime>
#include <QUrl>

#include <filesystem>
#include <system_error>

namespace bio {

namespace {

// The report screen's captions: bold, dark blue, in their family or the nearest of its kind, in
// a size given in points on the 96-per-inch design grid.
void reportLook(QLabel* label, const QString& family, QFont::StyleHint kind, double points)
{
    QFont f(family);
    f.setStyleHint(kind);
    f.setPixelSize(qRound(points * 96 / 72));
    f.setBold(true);
    label->setFont(f);
    setColour(label, QPalette::WindowText, QColor(0, 0, 192));
}

Form* reportWindow(report::Window w)
{
    switch (w) {
    case report::Window::Bioreactor: return Forms::get<frmBioreactor>();
    case report::Window::TileInfluence: return Forms::get<frmTileInfluence>();
    case report::Window::Exceedance: return Forms::get<frmExceedanceProbability>();
    case report::Window::BioEfficacy: return Forms::get<frmBioEfficacy>();
    case report::Window::ResidenceTime: return Forms::get<frmResidenceTime>();
    }
    throw Failure("the report names a window this program does not have");
}

QString qname(const report::Field& f) { return QString::fromStdString(f.name); }

// The picture box's own image (without the controls lying on it), as PNG in memory.
report::Image pictureImage(const report::Field& f)
{
    QImage img = reportWindow(f.window)->control<PictureBox>(qname(f))->image();
    if (img.isNull()) throw Failure("the picture " + f.name + " has no image");
    img.setDotsPerMeterX(3780); // 96 pixels per inch
    img.setDotsPerMeterY(3780);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!img.save(&buffer, "PNG")) throw Failure("the picture " + f.name + " could not be encoded");
    return {bytes.toStdString(), img.width(), img.height(), 3780 * 0.0254, 3780 * 0.0254};
}

const report::Sources kWindowSources{
    [](const report::Field& f) { return reportWindow(f.window)->text(qname(f)).toStdString(); },
    pictureImage,
};

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The workbook writer writes only to a path: it writes a private copy in the temporary folder,
// which then replaces the chosen file as every save of the program does.
void saveWorkbook(const report::SheetContent& content, const QString& target)
{
    QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/report-XXXXXX.xlsx"));
    if (!copy.open()) throw Failure("no file can be written in the temporary folder " + localPath(QDir::tempPath()));
    copy.close();
    report::writeWorkbook(content, localPath(copy.fileName()), report::Protection::None);
    if (!copy.open()) throw Failure("the workbook written to " + localPath(copy.fileName()) + " cannot be read back");
    const QByteArray bytes = copy.readAll();
    if (copy.error() != QFileDevice::NoError)
        throw Failure("the workbook written to " + localPath(copy.fileName()) + " cannot be read back");
    replaceFile(localPath(target), std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// The workbook is an .xlsx file; a name that says otherwise is made to say so (".xls" gets its
// "x", any other name the whole extension), as a spreadsheet program refuses a mismatch.
QString xlsxName(const QString& chosen)
{
    if (chosen.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) return chosen;
    if (chosen.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive)) return chosen + QLatin1Char('x');
    return chosen + QStringLiteral(".xlsx");
}

} // namespace

void frmBioreactor::buildReportScreen(QWidget* s)
{
    // The one screen without a border.
    if (auto* frame = qobject_cast<QFrame*>(s)) frame->setFrameStyle(QFrame::NoFrame);
    setColour(s, QPalette::WindowText, QColor(0, 0, 128));
    auto* title = caption(s, QStringLiteral("Label25"), QStringLiteral("Bioreactor Design Report"), {24, 14, 457, 34},
                          Qt::AlignCenter, Wrap::None);
    reportLook(title, QStringLiteral("Georgia"), QFont::Serif, 20.25);

    auto* note = caption(s, QStringLiteral("Label29"),
                         QStringLiteral("Information from this routine is stored in an Excel file that can be viewed  "
                                        "or printed as required. This file can only be access on computers with "
                                        "Microsoft Excel. "),
                         {32, 64, 457, 169}, Qt::AlignCenter);
    reportLook(note, QStringLiteral("OCR A Extended"), QFont::TypeWriter, 18);

    auto* view = button(s, indexed(QStringLiteral("cmdReportSheet"), 0), QStringLiteral("View Report"), {8, 238, 105, 33});
    auto* save = button(s, indexed(QStringLiteral("cmdReportSheet"), 1), QStringLiteral("Save Report"), {204, 238, 105, 33});
    auto* close = button(s, QStringLiteral("cmdCloseReportForm"), QStringLiteral("Close Window"), {400, 238, 105, 33});
    onClick(view, QStringLiteral("View Report"), [this] { BuildDesignReport(0); });
    onClick(save, QStringLiteral("Save Report"), [this] { BuildDesignReport(1); });
    onClick(close, QStringLiteral("Close Window"), [this] { showScreen(MainScreen); });

    // Built once a run, at its start: the view copies of runs that have ended are not needed
    // any more.
    removeEndedReportViews(QDir::tempPath());
}

void frmBioreactor::showReportScreen() { showScreen(ReportScreen); }

void frmBioreactor::BuildDesignReport(int index)
{
    const report::SheetContent content = report::buildSheet(report::designReport(), kWindowSources,
                                                            QTime::currentTime().toString(QStringLiteral("hh:mm")).toStdString());
    if (index == 0) {
        viewReport(content);
        return;
    }
    cdlOpen.filter = QStringLiteral("Save as EXCEL File(*.xlsx) |*.xlsx");
    cdlOpen.initDir = QDir::currentPath();
    const auto chosen = cdlOpen.showSave(this);
    try {
        if (!chosen) throw Failure("the file dialog was cancelled");
        const QString name = xlsxName(*chosen);
        // The dialog asked about replacing the name chosen, not the one the extension made.
        std::error_code ec;
        if (name != *chosen && std::filesystem::exists(std::filesystem::symlink_status(localPath(name), ec)) &&
            showMessage(QDir::toNativeSeparators(name) + QStringLiteral(" already exists.\nDo you want to replace it?"),
                        QString(), 48 + 4) != AnswerYes)
            throw Failure("the existing file is kept");
        saveWorkbook(content, name);
    } catch (const std::exception&) {
        showMessage(QStringLiteral("File was not saved"), QString(), 0);
    }
}

void frmBioreactor::viewReport(const report::SheetContent& content)
{
    // A new file of its own in this run's folder, left for the spreadsheet program that shows it.
    const QString path = newReportViewPath(QDir::tempPath());
    try {
        report::writeWorkbook(content, localPath(path), report::Protection::Protected);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    if (!platform().openUrl(QUrl::fromLocalFile(path).toString()))
        showMessage(QStringLiteral("The report could not be opened: no program on this computer opens "
                                   "spreadsheet files (.xlsx). It was written to %1, which the next start of this "
                                   "program removes; Save Report keeps a copy.")
                        .arg(QDir::toNativeSeparators(path)),
                    QString(), 48);
}

} // namespace bio
