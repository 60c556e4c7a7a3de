#pragma once
// Runs a built program of the drainage model as a real process in place of a scripted start, so a
// window test goes through the program itself; reports how it ended as the platform does.
#include "Platform.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace bio::test {

inline ProgramExit runRealProgram(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program.endsWith(QStringLiteral(".exe")) ? program.chopped(4) : program, arguments);
    p.waitForFinished(-1);
    ProgramExit e;
    e.known = true;
    e.crashed = p.exitStatus() == QProcess::CrashExit;
    e.exitCode = p.exitCode();
    const QStringList lines = QString::fromLocal8Bit(p.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!lines.isEmpty()) e.lastErrorLine = lines.last().trimmed();
    return e;
}

} // namespace bio::test
