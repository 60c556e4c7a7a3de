#pragma once
// A platform for tests: answers dialogs from a script and records what the windows asked.
#include "Platform.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace bio::test {

struct ShownMessage {
    QString text;
    QString title;
    MsgIcon icon;
    MsgButtons buttons;
};

struct ShownExplanation {
    QString prompt;
    int buttons;
    QString title;
    QWidget* owner;
    int textAlignment;
    int x, y;
};

struct FileDialogCall {
    bool save;
    FileDialogRequest request;
};

class ScriptedPlatform : public Platform {
public:
    // Scripts: the next answers, used in order. With none left a message answers OK (or Cancel
    // for sets without OK) and a dialog is cancelled.
    std::deque<int> answers;
    std::deque<std::optional<QString>> files;   // open and save dialogs
    std::deque<std::optional<QString>> folders; // folder chooser

    // Records.
    std::vector<ShownMessage> messages;
    std::vector<ShownExplanation> explanations; // frmMsgBox.ShowMsg calls
    std::vector<FileDialogCall> fileDialogs;
    struct FolderDialogCall { QString title; QString startFolder; };
    std::vector<FolderDialogCall> folderDialogs;
    QStringList urls;
    struct Started { QString program; QStringList arguments; bool hidden; };
    std::vector<Started> started;
    std::vector<qint64> waited;
    qint64 nextPid = 4242;
    bool startFails = false; // a start yields the id 0 (the program could not be started)
    bool openUrlSucceeds = true; // whether openUrl finds a program for the address
    // A scripted program: runs in place of the real one when started (writes its outputs) and
    // says how it ended. Without one a start succeeds, does nothing and exits with 0.
    std::function<ProgramExit(const QString& program, const QStringList& arguments)> onStart;
    std::map<qint64, ProgramExit> exits;

    int message(QWidget*, const QString& text, const QString& title, MsgIcon icon,
                MsgButtons buttons) override;
    std::optional<QString> openFile(QWidget*, const FileDialogRequest& r) override;
    std::optional<QString> saveFile(QWidget*, const FileDialogRequest& r) override;
    std::optional<QString> chooseFolder(QWidget*, const QString&, const QString&) override;
    int showMsg(const QString& prompt, int buttons, const QString& title, QWidget* owner,
                int textAlignment, int x, int y) override;
    bool openUrl(const QString& url) override;
    qint64 startProgram(const QString& program, const QStringList& arguments, bool hidden) override;
    void waitForProcess(qint64 pid) override;
    ProgramExit programExit(qint64 pid) override;

    // The texts of the messages shown, in order.
    QStringList messageTexts() const;
};

} // namespace bio::test
