// Session files of the main window: Save Session and Restore Session.
#include "frmBioreactor.h"

#include "Guard.h"
#include "session.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bio {

namespace {

QString fieldName(std::string_view name) { return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())); }

// Both session operations set up the window's shared dialog the same way. Nothing when the
// dialog was cancelled, which is said in a message.
std::optional<std::filesystem::path> chooseSessionFile(CommonDialog& dialog, QWidget* parent, bool save)
{
    dialog.filter = QStringLiteral("Save as Bioreactor Design File(*.bdf) |*.bdf");
    dialog.initDir = QDir::currentPath();
    const auto path = save ? dialog.showSave(parent) : dialog.showOpen(parent);
    if (!path) {
        showMessage(save ? QStringLiteral("The session was not saved: the file dialog was cancelled.")
                         : QStringLiteral("No session was restored: the file dialog was cancelled."),
                    QString(), 64);
        return std::nullopt;
    }
    return std::filesystem::path(QFile::encodeName(*path).toStdString());
}

} // namespace

void frmBioreactor::saveSession()
{
    const auto path = chooseSessionFile(cdlOpen, this, true);
    if (!path) return;
    std::vector<std::string> texts;
    for (std::string_view name : session::fieldNames()) texts.push_back(text(fieldName(name)).toStdString());
    session::write(*path, texts);
}

void frmBioreactor::restoreSession()
{
    const auto path = chooseSessionFile(cdlOpen, this, false);
    if (!path) return;
    // The whole file is read before any field changes, so a file that cannot be read changes none.
    const std::vector<std::string> lines = session::read(*path);
    const auto& names = session::fieldNames();
    for (size_t k = 0; k < lines.size(); ++k) setText(fieldName(names[k]), QString::fromStdString(lines[k]));
    if (lines.size() < names.size()) {
        showMessage(QStringLiteral("The session file \"%1\" holds %2 of the %3 lines of a session; "
                                   "the fields of the missing lines keep their texts.")
                        .arg(cdlOpen.fileName)
                        .arg(lines.size())
                        .arg(names.size()),
                    QString(), 48);
    }
}

} // namespace bio
