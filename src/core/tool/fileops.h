#pragma once

#include <QHashFunctions>
#include <QSet>
#include <QString>

// Makes sure a folder and all its parents exist; a trailing "/" makes no difference.
bool EnsureFolder(const QString& path);
// Replaces an existing target. Returns whether the copy exists afterwards.
bool CopyFileTo(const QString& sourcePath, const QString& targetPath);
// A missing file is no error.
void DeleteFileAt(const QString& path);
// Removes a folder and everything in it; refuses (false) an empty or relative path, which would
// mean the current folder, and the file system's root.
bool RemoveFolderTree(const QString& folder);
qint64 FileSizeOf(const QString& path);
bool FileExists(const QString& path);
// The path with every symbolic link of its existing part resolved (the rest, not there yet,
// kept as written), so that two names of one place compare equal.
QString ResolvedPath(const QString& path);
// Whether two paths name the same file (existing files by their canonical paths).
bool SamePath(const QString& first, const QString& second);
// Puts a finished file in place of the target in one step, replacing it: a crash leaves the
// old file or the new one, never neither.
bool ReplaceFile(const QString& finishedPath, const QString& targetPath);
enum class MoveOutcome { Moved, NameTaken, Failed };
// Moves a finished file to the target in one step, never replacing a file there (another run
// may have put its own output there since): NameTaken when the name is in use.
MoveOutcome MoveWithoutReplacing(const QString& finishedPath, const QString& targetPath);
// Which file a path names, to tell later whether it is still the same one.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    bool isValid() const { return inode != 0; }
    bool operator==(const FileIdentity&) const = default;
    static FileIdentity Of(const QString& path);
};
inline size_t qHash(const FileIdentity& identity, size_t seed = 0)
{
    return qHashMulti(seed, identity.device, identity.inode);
}
// A file as a job read it: which file, how long and when last written. A file that is
// replaced, grows or is written to since is no longer the same version.
struct FileVersion
{
    FileIdentity identity;
    qint64 size = -1;
    qint64 modifiedMs = 0;
    bool isValid() const { return identity.isValid(); }
    bool operator==(const FileVersion&) const = default;
    static FileVersion Of(const QString& path);
};
// Those of the files that a process of this machine holds open for writing (read from
// /proc/*/fd of the processes we may look at, which are the user's own). A writer on another
// machine of a shared folder is not seen.
QSet<FileIdentity> OpenForWriting(const QSet<FileIdentity>& files);
// A file path as an input of the tool, which reads "name:rest" as a protocol: a relative path
// is marked as a file ("file:concat:a.mp3" is the file "concat:a.mp3"), an absolute one stays.
QString ToolInputPath(const QString& path);
