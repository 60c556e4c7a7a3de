#pragma once
// The flow charts: the EDF plot (daily flows against their exceedance probability) and the
// monthly design flow plot, on Qt Charts, and the chart snapshots that the report takes.
#include "dailyflow.h"

#include <QString>

#include <array>
#include <vector>

class QChartView;
class QWidget;

namespace bio {

class Form;
class PictureBox;

// The window that draws: the axis titles and the monthly plot's second series differ.
enum class FlowChartWindow { Exceedance, ModelRun };

// A chart view for one of the flow charts, named as its control.
QChartView* makeFlowChart(QWidget* parent, const QString& name);

// Draws EDF rows (flow, P.O.E. %) as one line series; no rows give the empty chart, its axes
// and their titles.
void drawEdfPlot(QChartView* chart, const std::vector<EdfRow>& rows, FlowChartWindow which);
// PlotPOE: the exceedance window's EDF plot of a file, all its lines.
void PlotPOE(QChartView* chart, const DailyFlowFile& file);
// PlotCurves: the model-run window's EDF plot of its output file, the last line left out.
void PlotCurves(QChartView* chart, const DailyFlowFile& file);

// Draws the twelve monthly design flows beside a second series.
void drawMonthlyPlot(QChartView* chart, const std::array<double, 12>& flows,
                     const std::array<double, 12>& second, FlowChartWindow which);
// PlotMonthlyFlows: the monthly design flow plot from the window's txtMonthlyDesignFlow(0..11);
// the second series is the exceedance window's txtProb in every month, 0 on the model-run window.
void PlotMonthlyFlows(QChartView* chart, const Form& window, FlowChartWindow which);

// Chart snapshot: the chart's picture becomes the picture box's picture, goes to the clipboard
// and is saved as a bitmap file. Throws Failure when the file cannot be written.
void takeChartSnapshot(QChartView* chart, PictureBox* box, const QString& bmpPath);

} // namespace bio
