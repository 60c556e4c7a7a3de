// The monthly design flow plot as it is drawn: on the model-run window the all-zero second series
// lies along the axis, and it must not cover the smallest bars; the month names are as large as
// the value labels.
#include "FlowCharts.h"
#include "WindowTest.h"

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QValueAxis>


namespace bio::test {
namespace {

bool reddish(QRgb c) { return qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110; }

TEST_F(WindowTest, TheModelRunWindowsZeroSeriesHidesNoBar)
{
    // Small bars beside a tall one: a few pixels high, each of them stands above the axis where
    // the zero line runs.
    std::array<double, 12> flows{.25, .004, .006, .01, 0, 0, 0, 0, 0, 0, 0, .002};
    const std::array<double, 12> zeros{};
    QWidget holder;
    QChartView* view = makeFlowChart(&holder, QStringLiteral("chtMonthlyFlow"));
    view->resize(600, 360);
    drawMonthlyPlot(view, flows, zeros, FlowChartWindow::ModelRun);
    holder.show();
    QApplication::processEvents();
    const QImage img = view->grab().toImage();
    QChart* c = view->chart();
    QAbstractSeries* bars = nullptr;
    for (QAbstractSeries* s : c->series())
        if (qobject_cast<QAbstractBarSeries*>(s)) bars = s;
    ASSERT_NE(bars, nullptr);
    for (int m : {1, 2, 3, 11}) {
        SCOPED_TRACE(m);
        const QPointF top = c->mapToPosition(QPointF(m, flows[static_cast<size_t>(m)]), bars);
        const QPointF base = c->mapToPosition(QPointF(m, 0), bars);
        const QPoint at = view->mapFromScene(top);
        const QPoint axis = view->mapFromScene(base);
        ASSERT_GE(axis.y() - at.y(), 2) << "the bar is too small to look at";
        // Every pixel of the bar's column above the axis shows the bar, none the line.
        for (int y = at.y() + 1; y < axis.y(); ++y)
            EXPECT_FALSE(reddish(img.pixel(at.x(), y))) << "row " << y << " of the bar is under the line";
    }

    // The month names read as large as the flow values beside them.
    const auto x = c->axes(Qt::Horizontal), y = c->axes(Qt::Vertical);
    ASSERT_EQ(x.size(), 1);
    ASSERT_EQ(y.size(), 1);
    EXPECT_GE(x[0]->labelsFont().pointSizeF(), y[0]->labelsFont().pointSizeF());
    EXPECT_EQ(x[0]->labelsBrush().color(), y[0]->labelsBrush().color());
}

} // namespace
} // namespace bio::test
