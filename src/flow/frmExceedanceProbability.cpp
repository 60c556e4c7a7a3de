/*
 * Turns a daily flow file chosen by the user into summary statistics, a design flow or its
 * probability, twelve monthly design flows and two charts, and passes the results to the main and
 * performance windows. readFile() runs the full chain: count the lines, compute the statistics,
 * fill the monthly boxes, draw the charts, copy to the main window. recalculate() repeats the
 * later part with the line count and sorted flows kept from that reading, so it depends on held_,
 * which is true only after the whole chain succeeded. Controls are found by object name, and the
 * text in the boxes is itself part of the state passed between steps.
 */
#include "frmExceedanceProbability.h"

#include "Controls.h"
#include "FlowCharts.h"
#include "PictureBox.h"
#include "failure.h"
#include "frmBioreactor.h"
#include "frmMsgBox.h"
#include "frmResidenceTime.h"
#include "frmStatemap.h"
#include "numtext.h"

#include <QButtonGroup>
#include <QChartView>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <iterator>

namespace bio {

namespace {

// This window's explanation squares are a little larger than elsewhere.
constexpr ExplainStyle kExplain{13, 4};
constexpr int kRowHeight = 24;

const QString kPieceDesignEvent = QStringLiteral(
    "The recommended 10-year, 24 hour drain flow event for the design of bioreactors can be obtained "
    "by fitting empirical distribution functions to historic daily drain flows, or,");
const QString kPieceSimulated = QStringLiteral(
    " since such data are not readily available for most localities, to simulated daily flows from "
    "the application of DRAINMOD to local soil and historic weather data.");

struct Explanation {
    QString title, text;
};

// The position in this table is the number given to explainBeside() and explainAt() in build(): 0
// and 1 for the two file buttons, 2 for the statistics, 3 for the mode frame. A new entry belongs
// at the end, or those numbers must move with it.
const Explanation kExplanations[] = {
    {QStringLiteral("Creating New Simulated Daily Flow Files"),
     kPieceDesignEvent + kPieceSimulated +
         QStringLiteral(" This routine is supplied with a database with at least 30 years of rainfall and "
                        "temperature data for each county in the Midwest, a limited number of soil data, ") +
         QStringLiteral(" and a subroutine for estimating soil properties based on TAVR soil series "
                        "description. These can be used to create simulated daily flow files.")},
    {QStringLiteral("Using Existing Daily Flow Data"),
     kPieceDesignEvent + kPieceSimulated +
         QStringLiteral(" Existing DRAINMOD Daily plot (.plt) files, or historic data in the same format, can "
                        "be imported directly into the program.")},
    {QStringLiteral("Summary Daily Flow Statistics"),
     QStringLiteral("These statistics are derived from the daily flow data")},
    {QStringLiteral("Probability of Exceedance"),
     QStringLiteral("The Probability of Exceedance (POE) is the inverse of the return period. Thus a 10-year "
                    "event would have a POE of 0.1 (1/10). This routine provides two options; a POE") +
         QStringLiteral(" can be specified, in which case corresponding annual and monthly flow values are "
                        "determined. Alternatively, an annual flow value may be specified, in which case") +
         QStringLiteral(" the associated POE, and corresponding monthly flow values will be determined.")},
};

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// The statistics boxes: grey, centred and read-only.
QLineEdit* statisticsBox(QWidget* parent, const QString& name, QRect r)
{
    auto* e = makeReadOnly(field(parent, name, QString(), r, Cursor::AtEnd), QColor(212, 212, 212));
    e->setAlignment(Qt::AlignCenter);
    return e;
}

// The window's buttons keep the system's face.
QPushButton* plainButton(QWidget* parent, const QString& name, const QString& text, QRect r)
{
    return place<QPushButton>(parent, name, r, text);
}

// The folder is looked up at the moment of the call, so a change of working directory during the
// session changes where the file goes.
QString currentFolderFile(const char* name) { return QDir::current().filePath(QString::fromLatin1(name)); }

} // namespace

frmExceedanceProbability::frmExceedanceProbability() : Form(QStringLiteral("frmExceedanceProbability"))
{
    setCentredOnFirstShow(true);
    setWindowTitle(QStringLiteral("Drain Flow Emperical Distribution Function"));
    build();
}

// The object names given here are the link to the rest of the class: handlers and calculations
// find their controls again through control(), text() and number(). Renaming a control means
// changing those lookups too, and handlers can be attached only after their controls exist.
void frmExceedanceProbability::build()
{
    setFixedSize(930, 478);

    // Left column: the file buttons, the statistics frame with the mode frame, Update and Close.
    explainBeside(plainButton(this, QStringLiteral("cmdGetPlotFile"), QStringLiteral("Create New Daily Flow File"),
                              {12, 12, 230, 30}),
                  0, kExplain);
    explainBeside(plainButton(this, QStringLiteral("picSF"), QStringLiteral("Read Existing Daily Flow File"),
                              {12, 48, 230, 30}),
                  1, kExplain);

    // The empty title has a meaning: recalculate() takes it as the sign that no file has been
    // chosen. A default title here would defeat that test.
    auto* file = frame(this, QStringLiteral("fraFile1"), QString(), {12, 88, 396, 332});
    // Pairs each caption with the box that statistics() or readFile() fills. The box names are not
    // a guide to their contents: txtStDev receives the mean annual flow.
    struct Statistic { const char* label; const char* labelText; const char* box; } stats[] = {
        {"Label6", "Number of Days", "txtNoOfPoints"},
        {"Label2", "Number of Flow Days", "txtFlowDays"},
        {"Label5", "Maximum Daily flow (in)", "txtMax"},
        {"Label1", "Average Daily Flow (in)", "txtAvg"},
        {"Label4", "Mean Annual Flow (in)", "txtStDev"},
    };
    // Five rows of 30 pixels start at 26, so the last one begins at 146 and ends at 170, clear of
    // the mode frame at 186.
    int y = 26;
    for (const Statistic& s : stats) {
        caption(file, QString::fromLatin1(s.label), QString::fromLatin1(s.labelText), {14, y, 190, kRowHeight},
                kLeftMiddle, Wrap::None);
        statisticsBox(file, QString::fromLatin1(s.box), {210, y, 120, kRowHeight});
        y += 30;
    }
    explainAt(file, 2, {338, 26 + (kRowHeight - kExplain.size) / 2, kExplain.size, kExplain.size});

    auto* mode = frame(file, QStringLiteral("Frame1"), QString(), {10, 186, 346, 132});
    // Each set of options has its own group: Qt's sibling exclusivity also looks into child frames.
    auto* modes = new QButtonGroup(this);
    modes->addButton(option(mode, QStringLiteral("OptValue"), QStringLiteral("Calculate Value Given P.O.E."),
                            {10, 22, 210, kRowHeight}));
    // The group holds just OptValue at this point, so first() can mean no other button.
    modes->buttons().first()->setChecked(true);
    // The probability is entered in per cent; monthlyFlows() hands the same number on as
    // probabilityPercent.
    field(mode, QStringLiteral("txtPOE"), QStringLiteral("10"), {226, 22, 60, kRowHeight}, Cursor::AtEnd);
    modes->addButton(option(mode, QStringLiteral("optPOE"), QStringLiteral("Calculate P.O.E. Given Value"),
                            {10, 86, 210, kRowHeight}));
    field(mode, QStringLiteral("txtProb"), QString(), {226, 86, 60, kRowHeight}, Cursor::AtEnd);
    // The explicit hide() keeps Qt from showing the button along with its parent window.
    // statistics() shows it later.
    plainButton(mode, QStringLiteral("cmdReCalc"), QStringLiteral("<<--"), {292, 52, 46, 28})->hide();
    explainBeside(mode, 3, kExplain);

    plainButton(this, QStringLiteral("cmdCalculate"), QStringLiteral("Update"), {12, 432, 140, 32});
    plainButton(this, QStringLiteral("cmdExit"), QStringLiteral("Close Window"), {162, 432, 140, 32});

    // Right column: the view choice, the title and the three views on top of each other, level
    // with the statistics frame. The views are as large as the EDF chart's picture box (whose size
    // the report takes), so the charts fill their frame.
    const QSize edfBox(px(7095), px(4095)), monthlyBox(px(6975), px(3855));
    const int border = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // The frame border is added on both sides so that the area left inside is exactly the size of
    // the EDF picture box.
    const QSize viewSize = edfBox + QSize(2 * border, 2 * border);
    // The view is centred in the 492 pixel column that starts at 426, and its bottom edge sits at
    // 420, where the statistics frame ends (88 + 332).
    const QRect viewRect(QPoint(426 + (492 - viewSize.width()) / 2, 420 - viewSize.height()), viewSize);
    // The 66 pixels above the views hold the option row and, 32 lower, the 28 pixel title, which
    // leaves a gap of 6.
    const int top = viewRect.top() - 66;
    auto* views = new QButtonGroup(this);
    views->addButton(option(this, QStringLiteral("optGraph"), QStringLiteral("EDF Plot"), {426, top, 100, kRowHeight}));
    views->addButton(option(this, QStringLiteral("optMonthly"), QStringLiteral(" Monthly Design Flow Data"),
                            {532, top, 200, kRowHeight}));
    // last() is optMonthly because the third option is not in the group yet. This initial choice
    // has to agree with the frame that load() raises and with the title text below.
    views->buttons().last()->setChecked(true);
    views->addButton(option(this, QStringLiteral("optMonthlyPlot"), QStringLiteral("Monthly Design Flow Plot"),
                            {738, top, 180, kRowHeight}));
    auto* title = caption(this, QStringLiteral("lblEDFTitle"), QStringLiteral("Monthly Design Flows (in/day)"),
                          {426, top + 32, 492, 28}, Qt::AlignCenter, Wrap::None);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    title->setFont(bold);

    // The three frames share one rectangle, and raise() decides which is seen. Each therefore
    // fills its own background, or the frames beneath would show through. Index 0 is the EDF
    // chart, 1 the monthly table and 2 the monthly chart, the same numbers showView() takes.
    auto frameAt = [&](int i, const QColor& back) {
        auto* f = place<QFrame>(this, indexed(QStringLiteral("fraDisplayResults"), i), viewRect);
        f->setFrameShape(QFrame::StyledPanel);
        setColour(f, QPalette::Window, back);
        f->setAutoFillBackground(true);
        return f;
    };
    // A chart's picture box centred in its view, the chart filling the box.
    auto chartIn = [&](QFrame* f, const QString& box, const QString& chartName, QSize size) {
        auto* p = place<PictureBox>(f, box, QRect(QPoint((viewSize.width() - size.width()) / 2,
                                                         (viewSize.height() - size.height()) / 2), size));
        makeFlowChart(p, chartName)->setGeometry(0, 0, p->width(), p->height());
    };
    chartIn(frameAt(0, Qt::white), QStringLiteral("picPlot1"), QStringLiteral("chtPOE"), edfBox);
    // Before any file is read the EDF view shows the empty chart with its axes and titles.
    drawEdfPlot(chart(QStringLiteral("chtPOE")), {}, FlowChartWindow::Exceedance);

    auto* table = frameAt(1, palette().color(QPalette::Window));
    auto* monthly = place<QFrame>(table, QStringLiteral("fraMonthly"),
                                  {(viewSize.width() - 452) / 2, (viewSize.height() - 262) / 2, 452, 262});
    // Months run down the first column and then the second: m = 7 gives column 1, row 1, so August
    // stands at x = 250, y = 52. The box index is the month number less one.
    for (int m = 0; m < 12; ++m) {
        int col = m / 6, row = m % 6;
        int x = 20 + col * 230, y = 10 + row * 42;
        caption(monthly, indexed(QStringLiteral("lblMonth"), m), QString::fromLatin1(kMonthNames[m]),
                {x, y, 90, kRowHeight}, Qt::AlignRight | Qt::AlignVCenter, Wrap::None);
        field(monthly, indexed(QStringLiteral("txtMonthlyDesignFlow"), m), QString(), {x + 100, y, 90, kRowHeight},
              Cursor::AtEnd);
    }

    chartIn(frameAt(2, Qt::white), QStringLiteral("picPlot"), QStringLiteral("chtMonthlyFlow"), monthlyBox);

    // Handlers.
    onClick(control(QStringLiteral("picSF")), QStringLiteral("Read Existing Daily Flow File"), [this] { readFile(); });
    onClick(control(QStringLiteral("cmdGetPlotFile")), QStringLiteral("Create New Daily Flow File"),
            [] { Forms::get<frmStatemap>()->showWindow(); });
    onClick(control(QStringLiteral("cmdCalculate")), QStringLiteral("Update"), [this] { update(); });
    onClick(control(QStringLiteral("cmdReCalc")), QStringLiteral("Recalculation"), [this] { recalculate(); });
    onClick(control(QStringLiteral("cmdExit")), QStringLiteral("Close Window"), [this] { closeWindow(); });
    onClick(control(QStringLiteral("optGraph")), QStringLiteral("EDF Plot"), [this] { showView(0); });
    onClick(control(QStringLiteral("optMonthly")), QStringLiteral("Monthly Design Flow Data"), [this] { showView(1); });
    onClick(control(QStringLiteral("optMonthlyPlot")), QStringLiteral("Monthly Design Flow Plot"),
            [this] { showView(2); });
    // The lambda needs no capture because the table has static lifetime; its index stays within
    // the count passed beside it.
    wireExplanations(this, static_cast<int>(std::size(kExplanations)),
                     [](int i) { showExplanation(kExplanations[i].title, kExplanations[i].text); });
}

// monthStarts_ is all zeros until this runs, and monthlyFlows() passes it to the calculation, so
// the window must be loaded before a file is read.
void frmExceedanceProbability::load()
{
    monthStarts_ = kMonthStarts;
    control(indexed(QStringLiteral("fraDisplayResults"), 1))->raise();
}


// Only the choice changes here. The figures follow at the next pass through
// designValueOrProbability(), and the button group clears the other option.
void frmExceedanceProbability::selectValueGivenProbability(bool valueGiven)
{
    control<QRadioButton>(valueGiven ? QStringLiteral("OptValue") : QStringLiteral("optPOE"))->setChecked(true);
}

QChartView* frmExceedanceProbability::chart(const QString& name) const { return control<QChartView>(name); }

// Reading a file: the dialog, the line count, the statistics, the monthly design flows, the plots.
void frmExceedanceProbability::readFile()
{
    cdlOpen.filter = QStringLiteral("DRAINMOD Plot Files(*.plt) |*.plt");
    cdlOpen.initDir = QDir::currentPath();
    auto chosen = cdlOpen.showOpen(this);
    if (!chosen) return; // a cancel stops the reading; the user knows why
    // The path is replaced before the file is opened, so after a failed reading path_ names the
    // file that failed, which recalculate() quotes in its message.
    path_ = chosen->toStdString();
    // The caption shows the path, shortened in the middle when it is wider than the frame so that
    // the file name stays in sight (the whole path is the frame's tool tip); an ampersand in it is
    // a character, not a shortcut mark.
    auto* frame = control<QGroupBox>(QStringLiteral("fraFile1"));
    const QString shown = frame->fontMetrics().elidedText(*chosen, Qt::ElideMiddle, frame->width() - 16);
    // Doubling comes after the shortening, so the width is measured on the text as it will appear
    // and the ellipsis cannot split a doubled pair: "R&D.plt" becomes "R&&D.plt".
    frame->setTitle(QString(shown).replace(QLatin1Char('&'), QStringLiteral("&&")));
    frame->setToolTip(*chosen);

    // Whatever was kept from the previous file is dropped first: should this file fail part
    // way, no later step may compute from a mix of the two.
    held_ = false;
    lines_ = 0;
    years_ = 0;
    designFlows_.clear();

    // The file is read once; each step below works on that copy and fails where its own
    // reading would.
    const DailyFlowFile file = DailyFlowFile::read(path_);
    lines_ = CountLines(file, CountWidth::Bits32);
    // statistics() divides the total flow by years_, so this must be set first. A count of 7305
    // lines gives 20 years.
    years_ = toSingle(lines_ / 365.25);
    setText(QStringLiteral("txtNoOfPoints"), plain(lines_));
    // This has to come before the monthly flows: in optPOE mode it rewrites txtPOE, and
    // monthlyFlows() reads its probability from that box.
    statistics(file, lines_);
    monthlyFlows(file, path_, lines_);
    bio::PlotPOE(chart(QStringLiteral("chtPOE")), file);
    PlotMonthlyFlows();
    copyIntoMainWindow();
    // Set last, so an exception in any step above leaves it false and the half-filled results are
    // not taken for a complete reading.
    held_ = true;
}

// Only the flows come from sName. years_ and lines_ keep the values of the last readFile(), so the
// file and count passed here should be the ones that reading used.
void frmExceedanceProbability::NonParametric(const std::string& sName, std::int32_t Ik)
{
    statistics(DailyFlowFile::read(sName), Ik);
}

void frmExceedanceProbability::statistics(const DailyFlowFile& file, std::int32_t Ik)
{
    const FlowDayStatistics s = flowDayStatistics(file, Ik, CountWidth::Bits16, SumPrecision::Double);

    // Writing the first share creates the performance window if need be (its load step runs).
    auto* perf = Forms::get<frmResidenceTime>();
    // Shares are numbered by day of the year from 1, with 366 for leap years; position 0 is not
    // used. The performance window weights its bypass flow with these boxes.
    for (int k = 1; k <= 366; ++k)
        perf->setText(indexed(QStringLiteral("txtDayPer"), k), plainSingle(s.shares[static_cast<size_t>(k)]));

    // A total of 300 inches over 20 years gives 15 inches a year. With no lines years_ is 0, and
    // the division reports the given message.
    const float annual = checkedSingle(checkedDiv(s.total, years_, "the file has no lines, so it spans no years"),
                                       "the average annual drain flow is too large");
    const std::string annualText = roundedFlowText(annual, 2);
    Forms::get<frmBioreactor>()->setText(QStringLiteral("txtAnnualTileFlow"), annualText);
    setText(QStringLiteral("txtStDev"), annualText);

    // This relies on the sorted flows starting with the largest at position 1.
    setText(QStringLiteral("txtMax"), roundedFlowText(s.sorted[1], 3));
    setText(QStringLiteral("txtFlowDays"), plain(s.flowDays));
    // The figure is read from the sorted flow days at a probability of 0.5; it is not the total
    // divided by a count.
    setText(QStringLiteral("txtAvg"), roundedFlowText(designValue(s.sorted, s.flowDays, 0.5f), 3));

    // Kept so that recalculate() can try another probability or flow without sorting the file
    // again.
    designFlows_ = designFlowList(file, Ik, &s);
    designValueOrProbability();
    copyIntoMainWindow();
    control(QStringLiteral("cmdReCalc"))->show();
}

// Converts in the direction the option chooses, and writes the result into the box that is the
// input of the other direction. Both directions need designFlows_ and lines_ to come from the same
// file.
void frmExceedanceProbability::designValueOrProbability()
{
    if (control<QRadioButton>(QStringLiteral("OptValue"))->isChecked()) {
        const float p = probabilityOf(number(QStringLiteral("txtPOE")));
        setText(QStringLiteral("txtProb"), roundedFlowText(designValue(designFlows_, lines_, p), 3));
        return;
    }
    float x = checkedSingle(number(QStringLiteral("txtProb")), "the design flow rate is too large");
    if (x == 0) {
        // A design flow of 0 is replaced by 0.125, and the box is rewritten so that the user sees
        // the flow the probability belongs to.
        x = 0.125f;
        setText(QStringLiteral("txtProb"), plainSingle(x));
    }
    setText(QStringLiteral("txtPOE"), plainSingle(probabilityOfFlow(designFlows_, lines_, x)));
}

void frmExceedanceProbability::MonthlyFlows(const std::string& sName, std::int32_t Ik)
{
    monthlyFlows(DailyFlowFile::read(sName), sName, Ik);
}

void frmExceedanceProbability::monthlyFlows(const DailyFlowFile& file, const std::string& sName, std::int32_t Ik)
{
    auto* main = Forms::get<frmBioreactor>();
    MonthlyFlowsCopy copy;
    copy.monthCount = CountWidth::Bits16;
    copy.probabilityPercent = [this] { return number(QStringLiteral("txtPOE")); };
    // The calculation counts months from 1 and the boxes from 0, so month 1 goes to box 0.
    copy.write = [this](int month, const std::string& text) {
        setText(indexed(QStringLiteral("txtMonthlyDesignFlow"), month - 1), text);
    };
    // The performance window's boxes always hold cubic feet per second.
    copy.extraArea = [main] { return main->number(QStringLiteral("txtConArea")); };
    copy.writeExtra = [](int month, const std::string& text) {
        Forms::get<frmResidenceTime>()->setText(indexed(QStringLiteral("txtMonthlyDesignFlow"), month - 1), text);
    };
    // The qualifier is needed: without it the lookup would stop at this class's own
    // MonthlyFlows().
    bio::MonthlyFlows(file, Ik, copy, monthStarts_);
    // The performance window reads the file named in this box at each of its updates, so this line
    // makes it follow the file chosen here. It comes last, so a failed calculation leaves the
    // earlier name.
    Forms::get<frmResidenceTime>()->setText(QStringLiteral("txtFileName"), sName);
}

void frmExceedanceProbability::copyIntoMainWindow()
{
    auto* main = Forms::get<frmBioreactor>();
    main->setText(QStringLiteral("txtDC"), text(QStringLiteral("txtProb")));
    main->setText(QStringLiteral("txtPOE"), text(QStringLiteral("txtPOE")));
}

// Reads path_ from disk again, so it is meant for a file that has been read through; showView()
// checks held_ before calling it.
void frmExceedanceProbability::PlotPOE()
{
    bio::PlotPOE(chart(QStringLiteral("chtPOE")), DailyFlowFile::read(path_));
}

void frmExceedanceProbability::PlotMonthlyFlows()
{
    bio::PlotMonthlyFlows(chart(QStringLiteral("chtMonthlyFlow")), *this, FlowChartWindow::Exceedance);
}

// The button stays shown if a later file fails to read. Update then goes to recalculate(), which
// reports the failed file instead of opening the dialog.
void frmExceedanceProbability::update()
{
    // cmdReCalc is shown once a file has been read (hidden explicitly until then).
    if (!control(QStringLiteral("cmdReCalc"))->isHidden())
        recalculate();
    else
        readFile();
}

void frmExceedanceProbability::recalculate()
{
    if (control<QGroupBox>(QStringLiteral("fraFile1"))->title().isEmpty()) return; // no file read yet
    if (!held_)
        throw Failure("no daily flow file is read: \"" + path_ +
                      "\" could not be read, so there is nothing to recalculate; read a daily flow file first");
    // Runs first because it may change txtPOE, which the monthly flows below depend on.
    designValueOrProbability();
    const DailyFlowFile file = DailyFlowFile::read(path_);
    // The file is read again but not counted again: lines_ from readFile() is taken to fit its
    // contents still.
    monthlyFlows(file, path_, lines_);
    copyIntoMainWindow();
    bio::PlotPOE(chart(QStringLiteral("chtPOE")), file);
    PlotMonthlyFlows();
}

void frmExceedanceProbability::showView(int view)
{
    static const char* const titles[] = {"Empirical Distribution Function", "Monthly Design Flows (in/day)",
                                         "Monthly Design Flow Plot (in/day)"};
    control(indexed(QStringLiteral("fraDisplayResults"), view))->raise();
    setText(QStringLiteral("lblEDFTitle"), QString::fromLatin1(titles[view]));
    // The EDF chart needs a file that was read, so without one the empty chart stays. The monthly
    // chart takes its values from the boxes and can be drawn at any time.
    if (view == 0) {
        if (held_) PlotPOE();
    } else {
        PlotMonthlyFlows();
    }
}

void frmExceedanceProbability::closeWindow()
{
    hide();
    Forms::get<frmBioreactor>()->volumetricDesignFlow();
    // Both pictures are written into the current folder under fixed names, the monthly chart as
    // zzz.bmp and the EDF chart as yyy.bmp.
    takeChartSnapshot(chart(QStringLiteral("chtMonthlyFlow")), control<PictureBox>(QStringLiteral("picPlot")),
                      currentFolderFile("zzz.bmp"));
    takeChartSnapshot(chart(QStringLiteral("chtPOE")), control<PictureBox>(QStringLiteral("picPlot1")),
                      currentFolderFile("yyy.bmp"));
    Forms::get<frmResidenceTime>()->setText(QStringLiteral("txtPOE"), text(QStringLiteral("txtPOE")));
}

} // namespace bio
