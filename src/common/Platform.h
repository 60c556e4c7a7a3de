#pragma once
// The seams between the windows and the desktop: message boxes, file and folder dialogs, web
// addresses and started programs. Windows call only these; tests install a scripted platform.
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QWidget;

namespace bio {

enum class MsgIcon { None, Critical, Question, Warning, Information };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

// Answer codes of the standard message box.
enum Answer { AnswerOk = 1, AnswerCancel = 2, AnswerAbort = 3, AnswerRetry = 4, AnswerIgnore = 5,
              AnswerYes = 6, AnswerNo = 7 };

// How a started program ended, known after waitForProcess returned for it.
struct ProgramExit {
    bool known = false;     // false: not started by this platform, or not ended yet
    bool crashed = false;   // ended by a signal
    int exitCode = 0;
    QString lastErrorLine;  // the last non-empty line it wrote on its standard error
};

struct FileDialogRequest {
    QString title;       // dialog title; empty for the platform's own
    QString filter;      // as the windows write it: "Text |*.ext" pairs joined by '|'
    QString startFolder; // empty: the current folder
    QString fileName;    // the file name offered at first
};

class Platform {
public:
    virtual ~Platform() = default;
    // Standard message box; returns an Answer code.
    virtual int message(QWidget* parent, const QString& text, const QString& title, MsgIcon icon,
                        MsgButtons buttons) = 0;
    // File dialogs: the chosen path, or nothing when cancelled.
    virtual std::optional<QString> openFile(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFile(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual std::optional<QString> chooseFolder(QWidget* parent, const QString& title,
                                                const QString& startFolder) = 0;
    // The explanation dialog (frmMsgBox.ShowMsg): modal; returns the answer code.
    virtual int showMsg(const QString& prompt, int buttons, const QString& title, QWidget* owner,
                        int textAlignment, int x, int y) = 0;
    // Opens a web address with the desktop's default handler; false when it could not.
    virtual bool openUrl(const QString& url) = 0;
    // Starts a program with an argument list (never through a shell); returns its process id,
    // or 0 when it could not be started. A program named with ".exe" that does not exist is
    // looked for without it, so the data root's "program\dmhydro.exe" finds our dmhydro.
    virtual qint64 startProgram(const QString& program, const QStringList& arguments,
                                bool hiddenWindow) = 0;
    // Returns when the process has ended (at once when there is no such process). Windows keep
    // painting meanwhile but take no input.
    virtual void waitForProcess(qint64 pid) = 0;
    // How a program started here ended; call after waitForProcess.
    virtual ProgramExit programExit(qint64 pid) = 0;
};

// The platform in use: the Qt one unless a test installed another.
Platform& platform();
// Installs a platform (tests); nullptr goes back to the Qt one.
void setPlatform(std::unique_ptr<Platform> p);
std::unique_ptr<Platform> makeQtPlatform();

// "Text |*.ext" -> "Text (*.ext)", and a text that already ends with "(*.ext)" stays as it is;
// pairs become entries separated by ";;".
QString qtFileFilter(const QString& filter);

// A file dialog that remembers the last file name, as each window's dialog control does.
class CommonDialog {
public:
    QString filter;
    QString initDir;
    QString dialogTitle;
    QString fileName;
    // The chosen path (remembered as fileName), or nothing when cancelled.
    std::optional<QString> showOpen(QWidget* parent);
    std::optional<QString> showSave(QWidget* parent);
};

} // namespace bio
