/*
 * Chooses the output paths of a job so that no output lands on another output or on a listed
 * source, and finds the sub-folder an output goes to when the source tree is kept. It also
 * reserves temporary files for the tool and manages the work folder of each run. OutputNames
 * gathers the source keys once; each claim then checks a path against them, against earlier claims
 * and, with Rename, against files on disk, numbering the path until it is free. A WorkFolder
 * writes its process id into owner.pid so that a later RemoveLeftovers can delete folders whose
 * owner is gone.
 */
#include "workspace.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cerrno>
#include <csignal>

namespace {

const QString kOwnerFile = QStringLiteral("owner.pid");

// Paths are compared in absolute, cleaned form, so "./b.mp4" and "b.mp4" in the same working
// folder give one key.
QString KeyOf(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Puts " (n)" before the last suffix: "/out/clip.mp4" with 2 gives "/out/clip (2).mp4", and
// completeBaseName keeps the earlier dots, so "a.b.mp4" gives "a.b (2).mp4".
QString NumberedPath(const QString& path, int number)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    QString name = info.completeBaseName() + QStringLiteral(" (%1)").arg(number);
    if (!suffix.isEmpty())
        name += u'.' + suffix;
    return info.dir().filePath(name);
}

bool ProcessAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
    // Signal 0 only tests whether the process exists; EPERM means it exists under another user, so
    // it counts as alive.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

ExistingFiles ExistingFilesFromWord(const QString& word)
{
    if (word == u"rename")
        return ExistingFiles::Rename;
    if (word == u"skip")
        return ExistingFiles::Skip;
    return ExistingFiles::Overwrite;
}

QString OutputFolderOf(const QString& saveFolder, const QString& source, const QString& scanRoot,
                       bool keepTree)
{
    if (!keepTree || scanRoot.isEmpty())
        return saveFolder;
    const QString relative = QDir(scanRoot).relativeFilePath(QFileInfo(source).absolutePath());
    // A source above the scan root (a path starting "..") or directly in it (".") goes straight to
    // the save folder; with root "/v", source "/v/a/b/x.mp4" gives saveFolder + "/a/b".
    if (relative.startsWith(QStringLiteral("..")) || relative == u".")
        return saveFolder;
    return QDir::cleanPath(saveFolder + u'/' + relative);
}

OutputNames::OutputNames(const QStringList& listedSources, ExistingFiles existing)
    : m_existing(existing)
{
    for (const QString& source : listedSources) {
        if (!source.contains(QStringLiteral("://")))
            m_sources.insert(KeyOf(source));
    }
}

bool OutputNames::taken(const QString& key, const QString& ownKey) const
{
    if (m_claimed.contains(key) || (key != ownKey && m_sources.contains(key)))
        return true;
    return m_existing == ExistingFiles::Rename && key != ownKey && QFileInfo::exists(key);
}

QString OutputNames::claim(const QString& wantedPath, const QString& ownSource, bool* skip)
{
    const QString ownKey = ownSource.contains(QStringLiteral("://")) ? QString() : KeyOf(ownSource);
    // Skip applies only to an existing file that is not the entry's own source and was not claimed
    // earlier in this job; that path is returned without being claimed.
    if (skip) {
        *skip = m_existing == ExistingFiles::Skip && KeyOf(wantedPath) != ownKey &&
                QFileInfo::exists(wantedPath) && !m_claimed.contains(KeyOf(wantedPath));
        if (*skip)
            return wantedPath;
    }
    QString path = wantedPath;
    // Numbering starts at 2 and always builds on wantedPath, so the tries run "x (2)", "x (3)",
    // never "x (2) (3)".
    for (int number = 2; taken(KeyOf(path), ownKey); ++number)
        path = NumberedPath(wantedPath, number);
    m_claimed.insert(KeyOf(path));
    return path;
}

QString ReserveTemporaryFile(const QString& folder, const QString& extension)
{
    QString suffix = extension;
    if (!suffix.isEmpty() && !suffix.startsWith(u'.'))
        suffix.prepend(u'.');
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral(".lanying-XXXXXX") + suffix));
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    // The finished file is the user's: readable as any file they make, not private as a
    // temporary file starts.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    return file.fileName();
}

WorkFolder::WorkFolder(const QString& runDirectory, const QString& prefix)
{
    QDir().mkpath(runDirectory);
    QTemporaryDir folder(QDir(runDirectory).filePath(prefix + QStringLiteral("-XXXXXX")));
    if (!folder.isValid())
        return;
    folder.setAutoRemove(false);
    QFile owner(QDir(folder.path()).filePath(kOwnerFile));
    if (owner.open(QIODevice::WriteOnly))
        owner.write(QByteArray::number(QCoreApplication::applicationPid()));
    m_path = folder.path() + u'/';
}

WorkFolder::~WorkFolder()
{
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
}

void WorkFolder::RemoveLeftovers(const QString& runDirectory)
{
    const QDir run(runDirectory);
    const QStringList folders =
        run.entryList({QStringLiteral("v_temp*-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : folders) {
        QFile owner(QDir(run.filePath(name)).filePath(kOwnerFile));
        qint64 pid = 0;
        if (owner.open(QIODevice::ReadOnly))
            pid = owner.readAll().trimmed().toLongLong();
        // A folder without its owner's name may be one that another run is making just now.
        const bool young =
            QFileInfo(run.filePath(name)).lastModified().secsTo(QDateTime::currentDateTime()) < 60;
        // A folder without a readable owner id gets pid 0; once it is older than a minute,
        // ProcessAlive(0) is false and the folder is removed.
        if (pid == 0 && young)
            continue;
        if (!ProcessAlive(pid))
            QDir(run.filePath(name)).removeRecursively();
    }
}
