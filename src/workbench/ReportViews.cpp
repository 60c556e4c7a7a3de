#include "ReportViews.h"

#include "failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bio {

namespace {

const QString kLock = QStringLiteral(".lock");

// Takes a folder: the lock on its lock file, which must still be the file at that path once
// locked (a start clearing the folder may have removed it in the meantime). The descriptor that
// holds the lock, or -1 when another run holds it or the folder is gone.
int hold(const QString& folder)
{
    const QByteArray lock = QFile::encodeName(folder + QLatin1Char('/') + kLock);
    const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    struct stat held {}, there {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && ::lstat(lock.constData(), &there) == 0 &&
        held.st_dev == there.st_dev && held.st_ino == there.st_ino)
        return fd;
    ::close(fd);
    return -1;
}

// This run's folder. Its lock is never given back: it lasts until the run ends.
struct RunFolder {
    QString path;
    int fd = -1;
    int copies = 0;
};
RunFolder& runFolder()
{
    static RunFolder run;
    return run;
}

} // namespace

QString newReportViewPath(const QString& parent)
{
    RunFolder& run = runFolder();
    // A start that clears ended runs may take a new folder before its lock is made; then another.
    for (int attempt = 0; run.fd < 0 && attempt < 3; ++attempt) {
        QTemporaryDir dir(parent + QLatin1Char('/') + QLatin1String(kReportViewsPrefix) + QStringLiteral("XXXXXX"));
        if (!dir.isValid()) break;
        const int fd = hold(dir.path());
        if (fd < 0) continue;
        dir.setAutoRemove(false);
        run.path = dir.path();
        run.fd = fd;
    }
    if (run.fd < 0)
        throw Failure("no folder for the report can be made in the temporary folder " +
                      QFile::encodeName(QDir::toNativeSeparators(parent)).toStdString());
    QString path;
    do path = run.path + QStringLiteral("/Bioreactor Design Report %1.xlsx").arg(++run.copies);
    while (QFileInfo::exists(path));
    return path;
}

void removeEndedReportViews(const QString& parent)
{
    const QDir top(parent);
    const QFileInfoList found =
        top.entryInfoList({QLatin1String(kReportViewsPrefix) + QLatin1Char('*')},
                          QDir::Dirs | QDir::NoSymLinks | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : found) {
        if (folder.ownerId() != ::getuid()) continue;
        const int fd = hold(folder.filePath());
        if (fd < 0) continue; // a run that goes on
        // The lock goes last: a run that makes its lock anew in the meantime keeps the folder,
        // which then is not empty.
        const QDir dir(folder.filePath());
        for (const QFileInfo& e :
             dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            if (e.fileName() == kLock) continue;
            if (e.isDir() && !e.isSymLink()) QDir(e.filePath()).removeRecursively();
            else QFile::remove(e.filePath());
        }
        QFile::remove(dir.filePath(kLock));
        top.rmdir(folder.fileName());
        ::close(fd);
    }
}

} // namespace bio
