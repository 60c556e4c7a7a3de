/*
 * Implements the desktop services with Qt and keeps the one platform object that callers reach
 * through platform(). Dialog calls translate the program's own codes, filters and paths to Qt's
 * and back. Started programs are tracked by process id: startProgram() connects the handlers,
 * these collect error text and the exit result while events or waits are processed,
 * waitForProcess() returns after the end, and programExit() then reads what was stored.
 * CommonDialog sits on top and carries the chosen file name from one dialog to the next.
 */
#include "Platform.h"

#include "frmMsgBox.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QCoreApplication>
#include <QThread>
#include <QUrl>

#include <csignal>
#include <sys/types.h>

namespace bio {

// "Text |*.txt;*.csv|All|*.*" splits into four parts and becomes "Text (*.txt *.csv);;All (*.*)".
// A last part without a partner is dropped when at least one pair came before it.
QString qtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i].trimmed();
        QString pattern = parts[i + 1].trimmed().replace(QLatin1Char(';'), QLatin1Char(' '));
        // A text that already ends with its pattern in brackets would show the pattern twice.
        const QString named = QLatin1Char('(') + pattern + QLatin1Char(')');
        entries << (text.endsWith(named) ? text : text + QLatin1Char(' ') + named);
    }
    // A filter without any '|' forms no pair and is passed on as it was written, apart from outer
    // spaces.
    if (entries.isEmpty() && !filter.trimmed().isEmpty()) entries << filter.trimmed();
    return entries.join(QStringLiteral(";;"));
}

namespace {

class QtPlatform : public Platform {
public:
    int message(QWidget* parent, const QString& text, const QString& title, MsgIcon icon,
                MsgButtons buttons) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(title);
        box.setText(text);
        switch (icon) {
        case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
        case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
        case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
        case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        }
        QMessageBox::StandardButtons b = QMessageBox::Ok;
        switch (buttons) {
        case MsgButtons::Ok: b = QMessageBox::Ok; break;
        case MsgButtons::OkCancel: b = QMessageBox::Ok | QMessageBox::Cancel; break;
        case MsgButtons::YesNo: b = QMessageBox::Yes | QMessageBox::No; break;
        case MsgButtons::YesNoCancel: b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
        case MsgButtons::RetryCancel: b = QMessageBox::Retry | QMessageBox::Cancel; break;
        case MsgButtons::AbortRetryIgnore: b = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
        }
        box.setStandardButtons(b);
        switch (box.exec()) {
        case QMessageBox::Ok: return AnswerOk;
        case QMessageBox::Cancel: return AnswerCancel;
        case QMessageBox::Abort: return AnswerAbort;
        case QMessageBox::Retry: return AnswerRetry;
        case QMessageBox::Ignore: return AnswerIgnore;
        case QMessageBox::Yes: return AnswerYes;
        case QMessageBox::No: return AnswerNo;
        // A result that matches no listed button still needs an answer code: Ok where that was the
        // only choice, otherwise Cancel.
        default: return buttons == MsgButtons::Ok ? AnswerOk : AnswerCancel;
        }
    }

    // An absolute file name overrides the start folder, a relative one is placed inside it, and
    // without a name the dialog opens on the folder itself.
    static QString startPath(const FileDialogRequest& r)
    {
        QString folder = r.startFolder.isEmpty() ? QDir::currentPath() : r.startFolder;
        if (r.fileName.isEmpty()) return folder;
        QFileInfo fi(r.fileName);
        return fi.isAbsolute() ? r.fileName : QDir(folder).filePath(r.fileName);
    }

    std::optional<QString> openFile(QWidget* parent, const FileDialogRequest& r) override
    {
        QString path = QFileDialog::getOpenFileName(parent, r.title, startPath(r), qtFileFilter(r.filter));
        // Qt reports a cancelled dialog as an empty string; callers get an empty optional instead.
        if (path.isEmpty()) return std::nullopt;
        return path;
    }

    std::optional<QString> saveFile(QWidget* parent, const FileDialogRequest& r) override
    {
        QString path = QFileDialog::getSaveFileName(parent, r.title, startPath(r), qtFileFilter(r.filter));
        if (path.isEmpty()) return std::nullopt;
        return path;
    }

    std::optional<QString> chooseFolder(QWidget* parent, const QString& title,
                                        const QString& startFolder) override
    {
        QString path = QFileDialog::getExistingDirectory(parent, title, startFolder);
        if (path.isEmpty()) return std::nullopt;
        return path;
    }

    int showMsg(const QString& prompt, int buttons, const QString& title, QWidget* owner,
                int textAlignment, int x, int y) override
    {
        return frmMsgBox::dialog().ShowMsg(prompt, buttons, title, owner, textAlignment, x, y);
    }

    bool openUrl(const QString& url) override { return QDesktopServices::openUrl(QUrl(url)); }

    qint64 startProgram(const QString& program, const QStringList& arguments, bool) override
    {
        QString path = program;
        if (path.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) && !QFileInfo::exists(path))
            path.chop(4);
        // The process object has no parent. It is deleted here if the start fails, and otherwise
        // by the finished handler.
        auto* p = new QProcess();
        p->setProgram(path);
        p->setArguments(arguments);
        // Standard output is not kept; standard error is, for its last line, the one the
        // drainage-model programs use to say what went wrong.
        p->setProcessChannelMode(QProcess::SeparateChannels);
        // Discarding the output keeps it from piling up in memory, since nothing here reads it.
        p->setStandardOutputFile(QProcess::nullDevice());
        p->start();
        if (!p->waitForStarted(10000)) { delete p; return 0; }
        // The id is taken now and captured by value, because QProcess reports 0 once the program
        // has ended.
        qint64 pid = p->processId();
        QObject::connect(p, &QProcess::readyReadStandardError, p, [this, pid, p] {
            collectErrors(pid, p->readAllStandardError());
        });
        QObject::connect(p, &QProcess::finished, p, [this, pid, p](int code, QProcess::ExitStatus st) {
            // Error text that arrived with the end of the program is read here before the result
            // is marked as known. This also has to come before the reference below is taken, since
            // collectErrors() may insert into exits_ and move its entries.
            collectErrors(pid, p->readAllStandardError());
            ProgramExit& e = exits_[pid];
            e.known = true;
            e.crashed = st == QProcess::CrashExit;
            e.exitCode = code;
            // Deletion is deferred because this handler runs inside a signal of the same object.
            p->deleteLater();
        });
        // The system can reuse a process id, so results left by an earlier program with this id
        // are cleared.
        exits_.remove(pid);
        partial_.remove(pid);
        started_.insert(pid, p);
        return pid;
    }

    ProgramExit programExit(qint64 pid) override
    {
        // An id without an entry yields a default ProgramExit, with known false.
        ProgramExit e = exits_.value(pid);
        // A last line without a line feed is the last line all the same.
        const QString tail = partial_.value(pid).trimmed();
        // While the program runs, the unfinished line may still grow, so it counts only after the
        // end.
        if (e.known && !tail.isEmpty()) e.lastErrorLine = tail;
        return e;
    }

    void waitForProcess(qint64 pid) override
    {
        // To kill(), zero and negative ids mean process groups, so they must not reach the loop
        // below.
        if (pid <= 0) return;
        // Keep the windows painted while waiting, but take no input.
        auto pump = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20); };
        auto it = started_.find(pid);
        if (it != started_.end()) {
            // Once its QProcess is gone the program has ended; its id may belong to another
            // process by now, so it is not looked up in the system again.
            QPointer<QProcess> p = it.value();
            while (p && p->state() != QProcess::NotRunning) {
                // waitForFinished() emits finished before it returns true, so the handler has
                // already stored the exit result when the wait ends here.
                if (p->waitForFinished(20)) break;
                pump();
            }
            return;
        }
        // A process that this program did not start: wait while it exists. One that cannot be
        // signalled (ended, unknown, or not ours to see) is not waited for.
        while (::kill(static_cast<pid_t>(pid), 0) == 0) {
            pump();
            // Pausing between tests keeps the loop from occupying a processor.
            QThread::msleep(20);
        }
    }

private:
    // Bytes arrive in pieces that need not end at a line end. After "bad in" and then "put\nStep",
    // the joined text is "bad input\nStep": "bad input" becomes the last error line and "Step"
    // waits in partial_ for the rest.
    void collectErrors(qint64 pid, const QByteArray& bytes)
    {
        if (bytes.isEmpty()) return;
        QString& rest = partial_[pid];
        rest += QString::fromLocal8Bit(bytes);
        const QStringList lines = rest.split(QLatin1Char('\n'));
        // The loop stops short of the last piece, which no line feed has ended yet.
        for (int i = 0; i + 1 < lines.size(); ++i)
            if (!lines[i].trimmed().isEmpty()) exits_[pid].lastErrorLine = lines[i].trimmed();
        rest = lines.last();
        // A program that never writes a line feed would otherwise make this text grow without
        // limit; the newest 4096 characters are kept.
        if (rest.size() > 4096) rest = rest.right(4096);
    }

    QHash<qint64, ProgramExit> exits_;
    QHash<qint64, QString> partial_; // an error line not yet ended by a line feed
    // Every program this platform started, by process id; the entry's process object is gone
    // once the program has ended and been reaped.
    QHash<qint64, QPointer<QProcess>> started_;
};

// The static inside the function is created at first use, so it is ready even for calls made
// during static initialization elsewhere.
std::unique_ptr<Platform>& current()
{
    static std::unique_ptr<Platform> p;
    return p;
}

} // namespace

std::unique_ptr<Platform> makeQtPlatform() { return std::make_unique<QtPlatform>(); }

Platform& platform()
{
    // The Qt platform is made on first need, and again after setPlatform(nullptr).
    if (!current()) current() = makeQtPlatform();
    return *current();
}

// The previous platform is destroyed here, so references obtained earlier from platform() must not
// be used afterwards, and neither must its process records.
void setPlatform(std::unique_ptr<Platform> p) { current() = std::move(p); }

std::optional<QString> CommonDialog::showOpen(QWidget* parent)
{
    // The values are matched by position, so their order must follow the fields of
    // FileDialogRequest.
    auto path = platform().openFile(parent, {dialogTitle, filter, initDir, fileName});
    // Cancelling keeps the old name. A chosen absolute path makes startPath() ignore initDir the
    // next time.
    if (path) fileName = *path;
    return path;
}

std::optional<QString> CommonDialog::showSave(QWidget* parent)
{
    auto path = platform().saveFile(parent, {dialogTitle, filter, initDir, fileName});
    if (path) fileName = *path;
    return path;
}

} // namespace bio
