/*
 * File helpers over Qt, the C++ filesystem library and POSIX calls, used by the runner for
 * folders, copies, removals, file identity and putting finished outputs in place. ReplaceFile
 * overwrites its target. MoveWithoutReplacing refuses a taken name, falling back from renameat2 to
 * a hard link and then to a checked rename as the file system allows. Wait pauses the caller and
 * keeps an existing event loop running.
 */
#include "fileops.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <filesystem>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool EnsureFolder(const QString& path)
{
    return QDir().mkpath(path);
}

bool CopyFileTo(const QString& sourcePath, const QString& targetPath)
{
    if (!QFile::exists(sourcePath))
        return false;
    // Removing the target below would delete the source when both name one file, so that case
    // returns at once.
    if (QFileInfo(sourcePath) == QFileInfo(targetPath))
        return true;
    // QFile::copy does not overwrite, so an existing target is removed first.
    QFile::remove(targetPath);
    return QFile::copy(sourcePath, targetPath);
}

void DeleteFileAt(const QString& path)
{
    QFile::remove(path);
}

qint64 FileSizeOf(const QString& path)
{
    return QFileInfo(path).size();
}

bool RemoveFolderTree(const QString& folder)
{
    // Empty, relative and root paths are refused, so a blank setting cannot resolve to the working
    // folder or the whole disk.
    if (folder.isEmpty() || QDir::isRelativePath(folder) || QDir(folder).isRoot())
        return false;
    return QDir(folder).removeRecursively();
}

bool FileExists(const QString& path)
{
    const QFileInfo info(path);
    // A folder exists but is not a file, so it gives false.
    return info.exists() && info.isFile();
}

bool SamePath(const QString& first, const QString& second)
{
    const QFileInfo a(first);
    const QFileInfo b(second);
    // Canonical paths need existing files. When either is missing, only absolute paths are
    // compared, and symbolic links are not followed.
    if (a.exists() && b.exists())
        return a.canonicalFilePath() == b.canonicalFilePath();
    return a.absoluteFilePath() == b.absoluteFilePath();
}

bool ReplaceFile(const QString& finishedPath, const QString& targetPath)
{
    std::error_code error;
    // On POSIX, rename replaces an existing target in one step; the error_code overload reports
    // failure without throwing.
    std::filesystem::rename(finishedPath.toStdString(), targetPath.toStdString(), error);
    return !error;
}

QString ToolInputPath(const QString& path)
{
    // Absolute and already-prefixed paths pass unchanged; a relative one such as clip.mp4 becomes
    // file:clip.mp4.
    if (path.isEmpty() || path.startsWith(u'/') || path.startsWith(QStringLiteral("file:")))
        return path;
    return QStringLiteral("file:") + path;
}

MoveOutcome MoveWithoutReplacing(const QString& finishedPath, const QString& targetPath)
{
    const QByteArray from = QFile::encodeName(finishedPath);
    const QByteArray to = QFile::encodeName(targetPath);
    // RENAME_NOREPLACE checks for a taken name and moves the file in one step.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return MoveOutcome::Moved;
    if (errno == EEXIST)
        return MoveOutcome::NameTaken;
    // Only errors saying the kernel or file system lacks the flag go on to the fallbacks; any
    // other error is final.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return MoveOutcome::Failed;
    // The file system cannot rename without replacing: a hard link fails on a taken name just
    // as well, and the temporary name goes afterwards.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return MoveOutcome::Moved;
    }
    if (errno == EEXIST)
        return MoveOutcome::NameTaken;
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != ENOSYS)
        return MoveOutcome::Failed;
    // Nor links (exFAT, some shared folders): a plain rename when the name is free, with the
    // small race such a file system leaves.
    struct stat facts
    {
    };
    // lstat also counts a dangling symbolic link at the target as a taken name.
    if (::lstat(to.constData(), &facts) == 0)
        return MoveOutcome::NameTaken;
    return ::rename(from.constData(), to.constData()) == 0 ? MoveOutcome::Moved
                                                           : MoveOutcome::Failed;
}

FileIdentity FileIdentity::Of(const QString& path)
{
    struct stat facts
    {
    };
    // A path that cannot be statted gives an empty identity.
    if (::stat(QFile::encodeName(path).constData(), &facts) != 0)
        return {};
    // Device and inode together name the file, whatever path reaches it.
    return {static_cast<quint64>(facts.st_dev), static_cast<quint64>(facts.st_ino)};
}

void Wait(int milliseconds)
{
    // A thread with an event dispatcher runs a local loop, so its timers and queued signals keep
    // being handled; a thread without one just sleeps.
    if (QThread::currentThread()->eventDispatcher()) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    } else {
        QThread::msleep(static_cast<unsigned long>(milliseconds));
    }
}
