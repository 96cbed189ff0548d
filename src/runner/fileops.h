#pragma once

#include <QString>

// Makes sure a folder and all its parents exist; a trailing "/" makes no difference.
bool EnsureFolder(const QString& path);
// Replaces an existing target. Returns whether the copy exists afterwards.
bool CopyFileTo(const QString& sourcePath, const QString& targetPath);
// A missing file is no error.
void DeleteFileAt(const QString& path);
qint64 FileSizeOf(const QString& path);
bool FileExists(const QString& path);
// Whether two paths name the same file (existing files by their canonical paths).
bool SamePath(const QString& first, const QString& second);
// Puts a finished file in place of the target in one step, replacing it: a crash leaves the
// old file or the new one, never neither.
bool ReplaceFile(const QString& finishedPath, const QString& targetPath);
// Paths reach the tool as whole arguments, so no short form is needed here.
inline QString ShortPathOf(const QString& path)
{
    return path;
}
// Returns after the time; a thread with an event loop keeps handling its events meanwhile.
void Wait(int milliseconds);
