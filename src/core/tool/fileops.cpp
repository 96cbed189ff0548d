/*
 * Wraps the file system operations the jobs need on Linux: creating, copying, deleting and
 * comparing paths, putting finished files in place, and identifying files by device and inode.
 * MoveWithoutReplacing falls back step by step from a no-replace rename, to a hard link, to a
 * checked plain rename. FileVersion records the file a job read. OpenForWriting searches /proc for
 * processes holding any of the given files open for writing.
 */
#include "fileops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    // Copying a file onto itself succeeds without touching it; without this check, the remove
    // below would delete the source.
    if (QFileInfo(sourcePath) == QFileInfo(targetPath))
        return true;
    // QFile::copy does not overwrite an existing file, so the old target is removed first.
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
    if (folder.isEmpty() || QDir::isRelativePath(folder) || QDir(folder).isRoot())
        return false;
    return QDir(folder).removeRecursively();
}

bool FileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

// Strips trailing components until an existing path remains, canonicalises that part and appends
// the stripped rest. For example, /link/new/a.mp4 with only /link existing becomes the link's
// target plus /new/a.mp4.
QString ResolvedPath(const QString& path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    while (!QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(u'/');
        // When nothing exists down to the first component, the cleaned absolute path is returned
        // unresolved.
        if (slash <= 0)
            return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        rest = existing.mid(slash) + rest;
        existing.truncate(slash);
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    // canonicalFilePath is empty for a path that no longer exists; the part as found is used then.
    return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + rest);
}

bool SamePath(const QString& first, const QString& second)
{
    const QFileInfo a(first);
    const QFileInfo b(second);
    // Links are resolved only when both paths exist. Otherwise absolute paths are compared, so a
    // missing file never equals an existing link to it.
    if (a.exists() && b.exists())
        return a.canonicalFilePath() == b.canonicalFilePath();
    return a.absoluteFilePath() == b.absoluteFilePath();
}

bool ReplaceFile(const QString& finishedPath, const QString& targetPath)
{
    std::error_code error;
    // std::filesystem::rename replaces an existing target. Passing error makes a failure, such as
    // a rename across file systems, come back as a value instead of an exception.
    std::filesystem::rename(finishedPath.toStdString(), targetPath.toStdString(), error);
    return !error;
}

QString ToolInputPath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(u'/') || path.startsWith(QStringLiteral("file:")))
        return path;
    return QStringLiteral("file:") + path;
}

MoveOutcome MoveWithoutReplacing(const QString& finishedPath, const QString& targetPath)
{
    const QByteArray from = QFile::encodeName(finishedPath);
    const QByteArray to = QFile::encodeName(targetPath);
    // With RENAME_NOREPLACE, renameat2 fails with EEXIST instead of replacing. The fallbacks below
    // run only for the errors that mean the flag or the call is not supported.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return MoveOutcome::Moved;
    if (errno == EEXIST)
        return MoveOutcome::NameTaken;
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
    // A link refused with one of these errors leads to the last fallback; any other error is a
    // failure.
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != ENOSYS)
        return MoveOutcome::Failed;
    // Nor links (exFAT, some shared folders): a plain rename when the name is free, with the
    // small race such a file system leaves.
    struct stat facts
    {
    };
    // lstat is used so that a dangling symbolic link at the target also counts as a taken name.
    if (::lstat(to.constData(), &facts) == 0)
        return MoveOutcome::NameTaken;
    return ::rename(from.constData(), to.constData()) == 0 ? MoveOutcome::Moved
                                                           : MoveOutcome::Failed;
}

namespace {

// Device and inode are kept together because the same inode number can repeat across file systems.
FileIdentity IdentityIn(const struct stat& facts)
{
    return {static_cast<quint64>(facts.st_dev), static_cast<quint64>(facts.st_ino)};
}

} // namespace

FileIdentity FileIdentity::Of(const QString& path)
{
    return FileVersion::Of(path).identity;
}

FileVersion FileVersion::Of(const QString& path)
{
    struct stat facts
    {
    };
    // A failed stat gives the default version, whose zero inode makes it invalid.
    if (::stat(QFile::encodeName(path).constData(), &facts) != 0)
        return {};
    FileVersion version;
    version.identity = IdentityIn(facts);
    version.size = facts.st_size;
    // Seconds and nanoseconds are folded into milliseconds; for example, 12 s and 345678901 ns
    // give 12345 ms.
    version.modifiedMs =
        static_cast<qint64>(facts.st_mtim.tv_sec) * 1000 + facts.st_mtim.tv_nsec / 1000000;
    return version;
}

QSet<FileIdentity> OpenForWriting(const QSet<FileIdentity>& files)
{
    QSet<FileIdentity> open;
    // With nothing to look for, /proc is not read at all.
    if (files.isEmpty())
        return open;
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& process : processes) {
        bool number = false;
        // Only the numeric entries of /proc are processes.
        process.toLongLong(&number);
        if (!number)
            continue;
        const QString fdFolder = QStringLiteral("/proc/") + process + QStringLiteral("/fd");
        // Another user's processes cannot be listed; neither can a process that just ended.
        const QStringList descriptors = QDir(fdFolder).entryList(QDir::Files | QDir::System);
        for (const QString& descriptor : descriptors) {
            struct stat facts
            {
            };
            // stat follows the link to the open file itself, renamed or not.
            if (::stat(QFile::encodeName(fdFolder + u'/' + descriptor).constData(), &facts) != 0 ||
                !S_ISREG(facts.st_mode))
                continue;
            const FileIdentity identity = IdentityIn(facts);
            // Only the wanted files are checked, and a file already found open for writing is not
            // checked again.
            if (!files.contains(identity) || open.contains(identity))
                continue;
            QFile info(QStringLiteral("/proc/") + process + QStringLiteral("/fdinfo/") +
                       descriptor);
            if (!info.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& line : info.readAll().split('\n')) {
                if (!line.startsWith("flags:"))
                    continue;
                bool ok = false;
                // The fdinfo flags are octal. For example, "0100001" masked with O_ACCMODE gives
                // O_WRONLY, which is not O_RDONLY, so the file counts as open for writing.
                const int flags = line.mid(6).trimmed().toInt(&ok, 8);
                if (ok && (flags & O_ACCMODE) != O_RDONLY)
                    open.insert(identity);
                // Only the first flags line of a descriptor is read.
                break;
            }
        }
    }
    return open;
}
