// Session files of the main window: Save Session and Restore Session.
#include "frmBioreactor.h"

#include "Guard.h"
#include "failure.h"
#include "numtext.h"
#include "session.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStringList>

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
    QStringList lost;
    for (std::string_view name : session::fieldNames()) {
        texts.push_back(text(fieldName(name)).toStdString());
        const std::string chars = session::unwritableCharacters(texts.back());
        if (!chars.empty())
            lost << QStringLiteral("%1: %2").arg(fieldName(name), QString::fromStdString(shownText(chars)));
    }
    // The file's code page has no room for these: the user decides before anything is written.
    if (!lost.isEmpty() &&
        showMessage(QStringLiteral("A session file cannot hold these characters; they would be saved as \"?\":\n") +
                        lost.join(QLatin1Char('\n')) + QStringLiteral("\n\nSave the session anyway?"),
                    QString(), 48 + 1) != AnswerOk)
        return;
    session::write(*path, texts);
}

void frmBioreactor::restoreSession()
{
    const auto path = chooseSessionFile(cdlOpen, this, false);
    if (!path) return;
    // The whole file is read and checked before any field changes, so a file that cannot be
    // restored whole changes none.
    const std::vector<std::string> lines = session::read(*path);
    const auto& names = session::fieldNames();
    std::vector<QString> texts;
    for (size_t k = 0; k < lines.size(); ++k) {
        const QString name = fieldName(names[k]);
        texts.push_back(QString::fromStdString(lines[k]));
        // A field that cut the text would lose its end without a word, and the next save with it.
        // The description is the one multi-line field: a line break in it counts as one character.
        const auto* edit = qobject_cast<QLineEdit*>(control(name));
        const int limit = edit ? edit->maxLength() : kDescriptionLimit;
        const qsizetype length =
            edit ? texts.back().size() : QString(texts.back()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).size();
        if (length > limit)
            throw Failure(QStringLiteral("line %1 of \"%2\" holds %3 characters, more than the %4 that the field %5 "
                                         "holds; no field was changed")
                              .arg(k + 1)
                              .arg(cdlOpen.fileName)
                              .arg(length)
                              .arg(limit)
                              .arg(name)
                              .toStdString());
    }
    for (size_t k = 0; k < texts.size(); ++k) setText(fieldName(names[k]), texts[k]);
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
