/*
 * Stands in for the user and the operating system in window tests. A call is first written to its
 * record and then answered from the test's script or a fixed default, so nothing waits for input.
 * Started programs are simulated inside the start call, and their results are kept by process id
 * for programExit to look up later.
 */
#include "ScriptedPlatform.h"

namespace bio::test {

int ScriptedPlatform::message(QWidget*, const QString& text, const QString& title, MsgIcon icon,
                              MsgButtons buttons)
{
    messages.push_back({text, title, icon, buttons});
    // A scripted answer is returned as it is, without a check that the buttons shown could give
    // it.
    if (!answers.empty()) {
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    return buttons == MsgButtons::Ok || buttons == MsgButtons::OkCancel ? AnswerOk : AnswerCancel;
}

std::optional<QString> ScriptedPlatform::openFile(QWidget*, const FileDialogRequest& r)
{
    fileDialogs.push_back({false, r});
    if (files.empty()) return std::nullopt;
    auto f = files.front();
    files.pop_front();
    return f;
}

std::optional<QString> ScriptedPlatform::saveFile(QWidget*, const FileDialogRequest& r)
{
    // Takes from the same queue as openFile, so a test scripts both kinds in the order the dialogs
    // appear.
    fileDialogs.push_back({true, r});
    if (files.empty()) return std::nullopt;
    auto f = files.front();
    files.pop_front();
    return f;
}

std::optional<QString> ScriptedPlatform::chooseFolder(QWidget*, const QString& title, const QString& startFolder)
{
    folderDialogs.push_back({title, startFolder});
    if (folders.empty()) return std::nullopt;
    auto f = folders.front();
    folders.pop_front();
    return f;
}

int ScriptedPlatform::showMsg(const QString& prompt, int buttons, const QString& title,
                              QWidget* owner, int textAlignment, int x, int y)
{
    explanations.push_back({prompt, buttons, title, owner, textAlignment, x, y});
    return AnswerOk;
}

bool ScriptedPlatform::openUrl(const QString& url)
{
    urls << url;
    return openUrlSucceeds;
}

qint64 ScriptedPlatform::startProgram(const QString& program, const QStringList& arguments, bool hidden)
{
    started.push_back({program, arguments, hidden});
    // A failed start is still recorded, but it uses up no id and onStart does not run.
    if (startFails) return 0;
    const qint64 pid = nextPid++;
    ProgramExit e;
    e.known = true;
    // The result replaces the whole record, including known, so onStart has to set that itself.
    if (onStart) e = onStart(program, arguments);
    exits[pid] = e;
    return pid;
}

ProgramExit ScriptedPlatform::programExit(qint64 pid)
{
    auto it = exits.find(pid);
    // An id that was never started gives a default ProgramExit.
    return it == exits.end() ? ProgramExit{} : it->second;
}

void ScriptedPlatform::waitForProcess(qint64 pid) { waited.push_back(pid); }

QStringList ScriptedPlatform::messageTexts() const
{
    QStringList out;
    for (const auto& m : messages) out << m.text;
    return out;
}

} // namespace bio::test
