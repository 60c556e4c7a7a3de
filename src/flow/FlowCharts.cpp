#include "FlowCharts.h"

#include "Form.h"
#include "PictureBox.h"
#include "failure.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGuiApplication>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>

namespace bio {

namespace {

struct Titles {
    QString edfX, edfY, monthlyX, monthlyY;
};

// Any window other than Exceedance gets the model-run titles.
Titles titlesOf(FlowChartWindow which)
{
    if (which == FlowChartWindow::Exceedance)
        return {QStringLiteral("Drain Flow (in/day)"), QStringLiteral("P.O.E. (%)"), QStringLiteral("Month"),
                QStringLiteral("Drain Flow (in/day)")};
    return {QStringLiteral("Daily Flow Rate (in/day)"), QStringLiteral("P.O.E. (%)"), QStringLiteral("Month"),
            QStringLiteral("Flowrate (in/day)")};
}

// Every routine sets its chart up completely: old series and axes go.
QChart* freshChart(QChartView* view)
{
    QChart* c = view->chart();
    c->removeAllSeries();
    for (QAbstractAxis* a : c->axes()) {
        // removeAxis hands ownership back to the caller, so the axis must be deleted here or each
        // redraw would leak its axes. The series need no such step, as removeAllSeries deletes
        // them.
        c->removeAxis(a);
        delete a;
    }
    return c;
}

// Small fonts: the month names and the titles fit the report's picture size.
void smallFonts(QAbstractAxis* a)
{
    QFont f = a->labelsFont();
    f.setPointSizeF(8);
    a->setLabelsFont(f);
    f.setBold(true);
    a->setTitleFont(f);
}

// The axis has no owner until the caller passes it to addAxis, which gives it to the chart.
QValueAxis* valueAxis(const QString& title, double low, double high)
{
    auto* a = new QValueAxis;
    smallFonts(a);
    a->setTitleText(title);
    // An empty range is opened to a width of 1, so a chart without rows or with all zeros runs
    // from 0 to 1. The negated test also catches a high that is not a number.
    if (!(high > low)) high = low + 1;
    a->setRange(low, high);
    // Needs the range set before it: it rounds the ends outward to even steps and picks the tick
    // count, so the axis may reach past low and high.
    a->applyNiceNumbers();
    a->setLabelFormat(QStringLiteral("%g"));
    return a;
}

// Lays the chart out now (axes, legend), so that a picture taken before the next event loop pass
// shows the finished chart. Only the chart's own layout request runs; no input is taken.
void settle(QChart* c)
{
    // Type 0 delivers every event posted to the legend, while the chart below gets its
    // LayoutRequest alone. A hidden legend is skipped.
    if (c->legend()->isVisible()) QCoreApplication::sendPostedEvents(c->legend(), 0);
    QCoreApplication::sendPostedEvents(c, QEvent::LayoutRequest);
}

} // namespace

QChartView* makeFlowChart(QWidget* parent, const QString& name)
{
    auto* chart = new QChart;
    chart->setMargins(QMargins(4, 4, 8, 4));
    // The chart's own background fills its view: no grey border around a smaller white panel.
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    chart->legend()->hide();
    // The font is set although the legend is hidden here, because drawMonthlyPlot shows it later
    // and sets no font of its own.
    QFont f = chart->legend()->font();
    f.setPointSizeF(8);
    chart->legend()->setFont(f);
    // The view takes ownership of the chart, and `parent`, when given, owns the view.
    auto* view = new QChartView(chart, parent);
    view->setObjectName(name);
    view->setFrameShape(QFrame::NoFrame);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

void drawEdfPlot(QChartView* view, const std::vector<EdfRow>& rows, FlowChartWindow which)
{
    QChart* c = freshChart(view);
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(rows.size()));
    // Starting all three at 0 keeps the origin on the axes: flows from 0.02 to 0.37 are drawn from
    // 0, and minX drops below 0 only for a negative flow.
    double maxX = 0, maxY = 0, minX = 0;
    for (const EdfRow& r : rows) {
        points.append(QPointF(r.x, r.y));
        maxX = std::max(maxX, static_cast<double>(r.x));
        minX = std::min(minX, static_cast<double>(r.x));
        maxY = std::max(maxY, static_cast<double>(r.y));
    }
    const Titles t = titlesOf(which);
    auto* x = valueAxis(t.edfX, minX, maxX);
    auto* y = valueAxis(t.edfY, 0, maxY);
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    // Without rows the chart shows its axes and their titles alone.
    if (!rows.empty()) {
        auto* series = new QLineSeries;
        // Hands over all points in one call, so the series signals one change rather than one for
        // each row.
        series->replace(points);
        QPen pen = series->pen();
        pen.setWidth(2);
        series->setPen(pen);
        c->addSeries(series);
        // attachAxis works only when the series and the axis both belong to the chart already, so
        // it follows addAxis and addSeries.
        series->attachAxis(x);
        series->attachAxis(y);
    }
    // freshChart leaves the legend as it was, so a view last used for the monthly chart would
    // otherwise still show it.
    c->legend()->hide();
}

// The row selection and the window value must go together: drawEdfPlot takes its titles from the
// window alone and cannot tell which rows it was given.
void PlotPOE(QChartView* chart, const DailyFlowFile& file)
{
    drawEdfPlot(chart, edfRows(file, kExceedanceEdf), FlowChartWindow::Exceedance);
}

void PlotCurves(QChartView* chart, const DailyFlowFile& file)
{
    drawEdfPlot(chart, edfRows(file, kModelRunEdf), FlowChartWindow::ModelRun);
}

void drawMonthlyPlot(QChartView* view, const std::array<double, 12>& flows,
                     const std::array<double, 12>& second, FlowChartWindow which)
{
    static const QStringList months = {
        QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
        QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
        QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    QChart* c = freshChart(view);
    auto* set = new QBarSet(QStringLiteral("Monthly design flow"));
    auto* line = new QLineSeries;
    line->setName(QStringLiteral("Design flow rate"));
    double low = 0, high = 0;
    for (int m = 0; m < 12; ++m) {
        set->append(flows[static_cast<size_t>(m)]);
        line->append(m, second[static_cast<size_t>(m)]);
        low = std::min({low, flows[static_cast<size_t>(m)], second[static_cast<size_t>(m)]});
        high = std::max({high, flows[static_cast<size_t>(m)], second[static_cast<size_t>(m)]});
    }
    auto* bars = new QBarSeries;
    bars->append(set);
    bars->setBarWidth(0.6);
    QPen pen = line->pen();
    pen.setWidth(2);
    pen.setColor(QColor(200, 40, 40));
    line->setPen(pen);
    // Series are drawn in the order they are added. The model-run window's second series is all
    // zeros, a line along the axis: drawn first, it hides no bar, however small.
    if (which == FlowChartWindow::ModelRun) {
        c->addSeries(line);
        c->addSeries(bars);
    } else {
        c->addSeries(bars);
        c->addSeries(line);
    }
    const Titles t = titlesOf(which);
    auto* x = new QBarCategoryAxis;
    smallFonts(x);
    // The exceedance window's plot becomes the report's small picture, whose month names fit
    // only a size smaller; the model-run window's wider chart shows them as large as the values.
    if (which == FlowChartWindow::Exceedance) {
        QFont monthFont = x->labelsFont();
        monthFont.setPointSizeF(7);
        x->setLabelsFont(monthFont);
    }
    x->append(months);
    x->setTitleText(t.monthlyX);
    auto* y = valueAxis(t.monthlyY, low, high * 1.1);
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(x);
    bars->attachAxis(y);
    line->attachAxis(x);
    line->attachAxis(y);
    c->legend()->setVisible(true);
    c->legend()->setAlignment(Qt::AlignBottom);
    // The model-run window's second series is all zeros: nothing to name.
    if (which == FlowChartWindow::ModelRun)
        for (QLegendMarker* marker : c->legend()->markers(line)) marker->setVisible(false);
    settle(c);
}

// Reads the twelve flows from the window's fields with indexes 0 to 11. For Exceedance the value
// of txtProb is repeated for every month, which draws a level line across the bars; otherwise the
// line lies at zero and does not affect the range.
void PlotMonthlyFlows(QChartView* chart, const Form& window, FlowChartWindow which)
{
    std::array<double, 12> flows{}, second{};
    double designFlow = which == FlowChartWindow::Exceedance ? window.number(QStringLiteral("txtProb")) : 0;
    for (int m = 0; m < 12; ++m) {
        flows[static_cast<size_t>(m)] = window.number(indexed(QStringLiteral("txtMonthlyDesignFlow"), m));
        second[static_cast<size_t>(m)] = designFlow;
    }
    drawMonthlyPlot(chart, flows, second, which);
}

void takeChartSnapshot(QChartView* chart, PictureBox* box, const QString& bmpPath)
{
    // Needed although drawMonthlyPlot settles its chart, because drawEdfPlot does not, and grab
    // would then picture an unfinished layout.
    settle(chart->chart());
    QImage picture = chart->grab().toImage();
    box->setImage(picture);
    // The box and the clipboard get the picture before the file is saved, so both hold it even
    // when the save fails and Failure is thrown.
    if (QClipboard* clip = QGuiApplication::clipboard()) clip->setImage(picture);
    if (!box->saveBmp(bmpPath))
        throw Failure("the chart picture cannot be saved as " + bmpPath.toStdString());
}

} // namespace bio
