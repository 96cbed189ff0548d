/*
 * Chooses where each job's outputs go and removes what dead runs left behind. OutputNames keeps
 * three sets (source paths, source file identities, claimed output keys), and each claim walks
 * "name (2).ext", "name (3).ext", … until a name is not claimed, not a source, not an existing
 * file another source owns and, under Rename, not any existing file. PlaceOutput later moves the
 * finished temporary file to its planned name, replacing only the file whose identity was noted at
 * planning. Temporary files and work folders are tagged with the process number, so that a later
 * start's TemporaryRecord and RemoveLeftovers remove only what dead processes left. The record
 * folder is process-wide state behind one mutex: the TemporaryRecord constructor sets it and its
 * destructor clears it.
 */
#include "workspace.h"

#include "fileops.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cerrno>
#include <csignal>

namespace {

const QString kOwnerFile = QStringLiteral("owner.pid");

// Keys are resolved paths, so a path through a symbolic link and the direct path give the same
// key.
QString KeyOf(const QString& path)
{
    return ResolvedPath(path);
}

// Numbers the whole base name: "/out/a.b.mkv" with 2 gives "/out/a.b (2).mkv", and "/out/clip"
// with no suffix gives "/out/clip (2)".
QString NumberedPath(const QString& path, int number)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    QString name = info.completeBaseName() + QStringLiteral(" (%1)").arg(number);
    if (!suffix.isEmpty())
        name += u'.' + suffix;
    return info.dir().filePath(name);
}

// Signal 0 delivers nothing and only checks that the process exists; EPERM means it exists but
// belongs to another user, so it counts as alive. Numbers of zero or below are refused because
// kill would address a process group there.
bool ProcessAlive(qint64 pid)
{
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

QString WordOf(ExistingFiles existing)
{
    switch (existing) {
    case ExistingFiles::Rename:
        return QStringLiteral("rename");
    case ExistingFiles::Skip:
        return QStringLiteral("skip");
    default:
        return QStringLiteral("overwrite");
    }
}

// Any other word, the empty one included, reads as Overwrite, the same default WordOf falls back
// to.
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
    // Example: scanRoot "/in", source "/in/a/b/x.mp4" gives relative "a/b" and "/save/a/b". A
    // source outside the root ("..") or directly in it (".") goes to the save folder itself.
    if (!keepTree || scanRoot.isEmpty())
        return saveFolder;
    const QString relative = QDir(scanRoot).relativeFilePath(QFileInfo(source).absolutePath());
    if (relative.startsWith(QStringLiteral("..")) || relative == u".")
        return saveFolder;
    return QDir::cleanPath(saveFolder + u'/' + relative);
}

OutputNames::OutputNames(const QStringList& listedSources, ExistingFiles existing, OwnsOutput owns)
    : m_existing(existing), m_owns(std::move(owns))
{
    for (const QString& source : listedSources)
        addSource(source);
}

void OutputNames::addSource(const QString& source)
{
    // URLs name no file on disk, so they are never recorded as sources.
    if (source.contains(QStringLiteral("://")))
        return;
    m_sources.insert(KeyOf(source));
    // The identity also catches the source reached by another path (a hard link); a source that
    // does not exist has no valid identity and is left out.
    if (const FileIdentity file = FileIdentity::Of(source); file.isValid())
        m_sourceFiles.insert(file);
}

void OutputNames::reserve(const QString& path)
{
    m_claimed.insert(KeyOf(path));
}

bool OutputNames::isSource(const QString& key) const
{
    // The identity check costs a stat per call, so it is skipped when no source had a valid
    // identity.
    return m_sources.contains(key) ||
           (!m_sourceFiles.isEmpty() && m_sourceFiles.contains(FileIdentity::Of(key)));
}

bool OutputNames::foreign(const QString& key, const QString& source) const
{
    // Without an ownership callback nothing is foreign; only a file that exists now is asked
    // about.
    return m_owns && QFileInfo::exists(key) && !m_owns(source, key);
}

bool OutputNames::taken(const QString& key, const QString& source) const
{
    if (m_claimed.contains(key) || isSource(key))
        return true;
    if (foreign(key, source))
        return true;
    // Under Overwrite and Skip an existing file that is neither a source nor foreign stays usable;
    // under Rename any existing file pushes the name on.
    return m_existing == ExistingFiles::Rename && QFileInfo::exists(key);
}

QString OutputNames::claim(const QString& wantedPath, bool* skip, QString* note,
                           const QString& source)
{
    const QString wantedKey = KeyOf(wantedPath);
    const bool onSource = isSource(wantedKey);
    const bool othersFile = !onSource && foreign(wantedKey, source);
    // Not a skip when an earlier entry of this job claimed the name: two entries wanting one name
    // give the second a numbered name, not a skip of a file the first will write.
    if (skip) {
        *skip = m_existing == ExistingFiles::Skip && !onSource && !othersFile &&
                QFileInfo::exists(wantedPath) && !m_claimed.contains(wantedKey);
        if (*skip)
            return wantedPath;
    }
    QString path = wantedPath;
    // Each candidate is numbered from the wanted path: with "clip.mp4" and "clip (2).mp4" taken,
    // the result is "clip (3).mp4".
    for (int number = 2; taken(KeyOf(path), source); ++number)
        path = NumberedPath(wantedPath, number);
    // Moved off a source, the name an earlier run gave this output is kept, as asked.
    if (skip && onSource && m_existing == ExistingFiles::Skip && QFileInfo::exists(path) &&
        !m_claimed.contains(KeyOf(path))) {
        *skip = true;
        return path;
    }
    // Claimed here so that a later entry of the job never gets the same name.
    m_claimed.insert(KeyOf(path));
    if (note && onSource)
        *note = QCoreApplication::translate(
                    "Workspace", "保存位置有同名的源文件，源文件不会被覆盖，结果保存为 ") +
                QFileInfo(path).fileName();
    else if (note && othersFile)
        *note =
            QCoreApplication::translate(
                "Workspace", "保存位置已有另一个视频做成的同名文件，它不会被覆盖，结果保存为 ") +
            QFileInfo(path).fileName();
    return path;
}

PlannedOutput OutputNames::planOne(const QString& wantedPath, const QString& source, bool* skip)
{
    PlannedOutput planned;
    // `skip` is read right after the claim, so callers must pass a real flag.
    planned.path = claim(wantedPath, skip, &planned.note, source);
    // Only "覆盖" replaces, and only the file that is there now.
    if (m_existing == ExistingFiles::Overwrite && !*skip)
        planned.replaces = FileIdentity::Of(planned.path);
    return planned;
}

void OutputNames::plan(PlannedOutputs& planned, const QString& wantedPath, const QString& source)
{
    bool skip = false;
    const PlannedOutput one = planOne(wantedPath, source, &skip);
    // The four lists grow together, so one index names the same entry in each.
    planned.paths << one.path;
    planned.skipped << skip;
    planned.notes << one.note;
    planned.replaces << one.replaces;
}

void OutputNames::passOver(PlannedOutputs& planned, const QString& wantedPath)
{
    // Only a file that is there keeps its name from later claims; a row whose output went
    // elsewhere claims nothing.
    if (QFileInfo::exists(wantedPath))
        reserve(wantedPath);
    planned.skipOver();
}

QString FreeNameFor(const QString& path)
{
    const auto taken = [](const QString& name) {
        // A dangling link does not "exist" yet still holds the name, so it counts as taken.
        return QFileInfo::exists(name) || QFileInfo(name).isSymLink();
    };
    QString free = path;
    for (int number = 2; taken(free); ++number)
        free = NumberedPath(path, number);
    return free;
}

QString JoinedNotes(const QString& first, const QString& second)
{
    // The separator appears only between two non-empty notes.
    if (first.isEmpty() || second.isEmpty())
        return first + second;
    return first + QCoreApplication::translate("Workspace", "；") + second;
}

PlacedOutput PlaceOutput(const QString& finishedPath, const PlannedOutput& planned)
{
    const QString& plannedPath = planned.path;
    const FileIdentity& replaceable = planned.replaces;
    PlacedOutput placed;
    // Replaced only when the file at the name is still the very one seen at planning; if another
    // run put a different file there since, the move below takes the next free name instead.
    if (replaceable.isValid() && FileIdentity::Of(plannedPath) == replaceable) {
        placed.ok = ReplaceFile(finishedPath, plannedPath);
        placed.path = plannedPath;
        placed.note = planned.note;
        return placed;
    }
    QString path = plannedPath;
    // The first pass tries the planned name, each NameTaken then tries the next number; after
    // every try up to "(9999)" is taken, the result stays not ok with an empty path.
    for (int number = 2; number < 10000; ++number) {
        switch (MoveWithoutReplacing(finishedPath, path)) {
        case MoveOutcome::Moved:
            placed.ok = true;
            placed.path = path;
            placed.note = planned.note;
            if (path != plannedPath)
                placed.note = JoinedNotes(
                    placed.note, QFileInfo(plannedPath).fileName() +
                                     QCoreApplication::translate(
                                         "Workspace", " 已被另一个任务的结果占用，结果保存为 ") +
                                     QFileInfo(path).fileName());
            return placed;
        case MoveOutcome::NameTaken:
            path = NumberedPath(plannedPath, number);
            break;
        // The path tried is returned with ok false, so the caller can say where the move failed.
        case MoveOutcome::Failed:
            placed.path = path;
            return placed;
        }
    }
    return placed;
}

namespace {

QString& RecordFolder()
{
    static QString folder;
    return folder;
}

QMutex& RecordLock()
{
    static QMutex lock;
    return lock;
}

// Each process's record is "<pid>.txt" in the record folder.
QString OwnRecordPath()
{
    return QDir(RecordFolder())
        .filePath(QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".txt"));
}

QStringList RecordedPaths(const QString& record)
{
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void SetTemporaryRecordFolder(const QString& folder)
{
    const QMutexLocker locker(&RecordLock());
    RecordFolder() = folder;
}

// Two passes: every live record is read first, so that a path named by both a dead and a live
// record is kept. A file name that is not a number reads as pid 0 and counts as dead.
void RemoveDeadRunsTemporaries(const QString& recordFolder)
{
    const QDir records(recordFolder);
    QSet<QString> live;
    QList<std::pair<QString, QStringList>> dead;
    for (const QString& name : records.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
        const qint64 pid = QFileInfo(name).completeBaseName().toLongLong();
        const QStringList paths = RecordedPaths(records.filePath(name));
        if (ProcessAlive(pid) && pid != 0)
            live.unite(QSet<QString>(paths.begin(), paths.end()));
        else
            dead << std::pair{records.filePath(name), paths};
    }
    // Only names of the pattern ReserveTemporaryFile makes are removed, whatever else a record
    // lists.
    static const QRegularExpression ours(QStringLiteral(R"(^\.lanying-[A-Za-z0-9]{6}(\.\w+)?$)"));
    for (const auto& [record, paths] : std::as_const(dead)) {
        for (const QString& path : paths) {
            if (!live.contains(path) && ours.match(QFileInfo(path).fileName()).hasMatch())
                QFile::remove(path);
        }
        // The dead record goes once its files have been handled.
        QFile::remove(record);
    }
}

} // namespace

TemporaryRecord::TemporaryRecord(const QString& runDirectory)
{
    // Dead runs are cleaned before this process's folder is set, so its own record cannot be among
    // them.
    const QString folder = QDir(runDirectory).filePath(QStringLiteral("data/temporaries"));
    RemoveDeadRunsTemporaries(folder);
    SetTemporaryRecordFolder(folder);
}

TemporaryRecord::~TemporaryRecord()
{
    const QMutexLocker locker(&RecordLock());
    if (!RecordFolder().isEmpty())
        QFile::remove(OwnRecordPath());
    RecordFolder().clear();
}

QString ReserveTemporaryFile(const QString& folder, const QString& extension)
{
    QString suffix = extension;
    // "mp4" and ".mp4" both end the name in ".mp4".
    if (!suffix.isEmpty() && !suffix.startsWith(u'.'))
        suffix.prepend(u'.');
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral(".lanying-XXXXXX") + suffix));
    // The file must outlive this object: the tool writes into it and PlaceOutput moves it later.
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    // The finished file is the user's: readable as any file they make, not private as a
    // temporary file starts.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    const QString path = QFileInfo(file.fileName()).absoluteFilePath();
    const QMutexLocker locker(&RecordLock());
    // Appended under the lock, so that reservations from several threads never interleave their
    // lines.
    if (!RecordFolder().isEmpty() && QDir().mkpath(RecordFolder())) {
        QFile record(OwnRecordPath());
        if (record.open(QIODevice::Append))
            record.write(path.toUtf8() + '\n');
    }
    return path;
}

WorkFolder::WorkFolder(const QString& runDirectory, const QString& prefix)
{
    QDir().mkpath(runDirectory);
    QTemporaryDir folder(QDir(runDirectory).filePath(prefix + QStringLiteral("-XXXXXX")));
    if (!folder.isValid())
        return;
    // Removal is left to the WorkFolder destructor, not to QTemporaryDir.
    folder.setAutoRemove(false);
    QFile owner(QDir(folder.path()).filePath(kOwnerFile));
    if (owner.open(QIODevice::WriteOnly))
        owner.write(QByteArray::number(QCoreApplication::applicationPid()));
    // With a trailing slash so that callers can append file names.
    m_path = folder.path() + u'/';
}

WorkFolder::~WorkFolder()
{
    if (!m_path.isEmpty())
        RemoveFolderTree(m_path);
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
        // pid 0 means no readable owner file; such a folder is spared for its first minute, and
        // after that ProcessAlive(0) is false, so it is removed.
        if (pid == 0 && young)
            continue;
        if (!ProcessAlive(pid))
            RemoveFolderTree(run.filePath(name));
    }
}
