#pragma once
// Where View Report leaves its copies of the workbook. The spreadsheet program that shows a copy
// may still have it open, or not even have read it yet, when this program ends, so a run never
// removes its own copies: they go into a folder of the run's own under the temporary folder, and
// a later start removes the folders of the runs that have ended. A run holds its folder by an
// exclusive lock (flock) on the file ".lock" in it for as long as the run lasts; the system
// releases the lock when the run ends, however it ends.
#include <QString>

namespace bio {

// The folders' names start with this.
inline constexpr char kReportViewsPrefix[] = "bioreactor-report-views-";

// A new path for a view copy ("Bioreactor Design Report 1.xlsx", then 2, ...) in this run's
// folder, which the first call makes under parent. Throws Failure when it cannot be made.
QString newReportViewPath(const QString& parent);

// Removes, with all they hold, the folders under parent of the runs that have ended. A folder
// that a run holds, that is not this user's, or that is a link, stays; so does whatever cannot
// be removed. Never throws.
void removeEndedReportViews(const QString& parent);

} // namespace bio
