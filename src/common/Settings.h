#pragma once
// Settings that the program keeps in one place: the application's title and the web addresses
// that its windows open in the default browser.
#include <QString>

namespace bio::settings {

// Title of the program's own messages where a window gives none.
inline const QString kAppTitle = QStringLiteral("Bioreactor Evaluation");

} // namespace bio::settings
