// Session files of the main window: Save Session and Restore Session.
#include "frmBioreactor.h"

#include "Guard.h"
#include "session.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <string>
#include <vector>

namespace bio {

namespace {

std::filesystem::path localPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString fieldName(std::string_view name) { return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())); }

} // namespace

void frmBioreactor::prepareSessionDialog()
{
    cdlOpen.filter = QStringLiteral("Save as Bioreactor Design File(*.bdf) |*.bdf");
    cdlOpen.initDir = QDir::currentPath();
}

void frmBioreactor::saveSession()
{
    prepareSessionDialog();
    const auto path = cdlOpen.showSave(this);
    if (!path) {
        showMessage(QStringLiteral("The session was not saved: the file dialog was cancelled."), QString(), 64);
        return;
    }
    std::vector<std::string> texts;
    for (std::string_view name : session::fieldNames()) texts.push_back(text(fieldName(name)).toStdString());
    session::write(localPath(*path), texts);
}

void frmBioreactor::restoreSession()
{
    prepareSessionDialog();
    const auto path = cdlOpen.showOpen(this);
    if (!path) {
        showMessage(QStringLiteral("No session was restored: the file dialog was cancelled."), QString(), 64);
        return;
    }
    // The whole file is read before any field changes, so a file that cannot be read changes none.
    const std::vector<std::string> lines = session::read(localPath(*path));
    const auto& names = session::fieldNames();
    for (size_t k = 0; k < lines.size(); ++k) setText(fieldName(names[k]), QString::fromStdString(lines[k]));
    if (lines.size() < names.size()) {
        showMessage(QStringLiteral("The session file \"%1\" holds %2 of the %3 lines of a session; "
                                   "the fields of the missing lines keep their texts.")
                        .arg(*path)
                        .arg(lines.size())
                        .arg(names.size()),
                    QString(), 48);
    }
}

} // namespace bio
