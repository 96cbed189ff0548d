#include "folderwatch.h"

#include "lists/videofiles.h"
#include "settings/rundirectory.h"
#include "tool/mediafacts.h"
#include "tool/mediaprobe.h"
#include "tool/toolrunner.h"
#include "tool/workspace.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLockFile>
#include <QTextStream>
#include <QTimer>
#include <algorithm>

#include <QStringDecoder>

#include <dirent.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

bool Below(const QString& path, const QString& folder)
{
    const QString cleanFolder = QDir::cleanPath(folder) + u'/';
    return QDir::cleanPath(path).startsWith(cleanFolder);
}

// Enough of a video's start to tell two videos apart (its header and first pictures), little
// enough to read at every take.
QByteArray HeadOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.read(64 * 1024), QCryptographicHash::Sha1)
        .toHex()
        .left(16);
}

const QString kPutAside = QStringLiteral(".lanying-taking-");

// The names of a folder's videos that are not UTF-8 (a GBK name from an archive made on
// Windows): Qt's listing leaves them out, so they are read by their bytes, to be named.
QStringList UndecodableVideosIn(const QString& folder)
{
    QStringList names;
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString decoded = utf8.decode(name);
        if (utf8.hasError() && IsVideoFile(decoded))
            names << folder + u'/' + decoded;
    }
    ::closedir(listing);
    return names;
}

} // namespace

FolderWatch::FolderWatch(Settings settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_watcher(new QFileSystemWatcher(this)),
      m_tick(new QTimer(this))
{
    m_clock.start();
    // Compared as the places they are: a watch or an output folder reached through a symbolic
    // link must still know its own outputs.
    for (QString& folder : m_settings.folders) {
        const QString resolved = ResolvedPath(folder);
        if (resolved != QDir::cleanPath(folder))
            m_givenAs.insert(resolved, QDir::cleanPath(folder));
        folder = resolved;
    }
    m_settings.skipFolders.removeAll(QString());
    for (QString& folder : m_settings.skipFolders)
        folder = ResolvedPath(folder);
    loadJournals();
    m_events = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &FolderWatch::look);
    // Once a second: files that settle are taken without waiting for another change.
    m_tick->setInterval(1000);
    connect(m_tick, &QTimer::timeout, this, &FolderWatch::settle);
    m_tick->start();
}

FolderWatch::~FolderWatch()
{
    if (m_events >= 0)
        ::close(m_events);
}

QString FolderWatch::LockFolder()
{
    // Per user, not per run directory: the window and the command line, started from any run
    // directory, must see each other's watches.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QFileInfo runtimeInfo(runtime);
    if (!runtime.isEmpty() && runtimeInfo.isDir() && runtimeInfo.ownerId() == ::getuid())
        return runtime + QStringLiteral("/lanying-watch");
    // Without a runtime folder of the user's own: one in the temporary folder that only the
    // user may change (one that another user made first is not taken).
    const QString own =
        QDir::tempPath() + QStringLiteral("/lanying-watch-") + QString::number(::getuid());
    if (QDir().mkpath(own))
        QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
    const QFileInfo ownInfo(own);
    return ownInfo.isDir() && !ownInfo.isSymLink() && ownInfo.ownerId() == ::getuid() ? own
                                                                                      : QString();
}

bool FolderWatch::OpensAsVideo(const QString& path, const StopToken& end)
{
    ProcessToolRunner runner(ToolPath(), ToolFolder(), end);
    QString console;
    return !ProbeDuration(runner, QString(), path, &console).isEmpty() &&
           InputFactsOf(console).hasVideo();
}

QString FolderWatch::claimFolders()
{
    const QString locks = LockFolder();
    if (locks.isEmpty() || !QDir().mkpath(locks))
        return QStringLiteral("cannot make the folder of the watches' locks %1").arg(locks);
    const auto lockName = [&locks](const QString& folder) {
        const FileIdentity identity = FileIdentity::Of(folder);
        return locks + u'/' + QString::number(identity.device) + u'-' +
               QString::number(identity.inode);
    };
    for (const QString& folder : std::as_const(m_settings.folders)) {
        const QString lockPath = lockName(folder) + QStringLiteral(".lock");
        auto lock = std::make_unique<QLockFile>(lockPath);
        // Only a live holder counts, however long it has held the lock.
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0)) {
            if (lock->error() != QLockFile::LockFailedError)
                return QStringLiteral("cannot make the lock %1 for %2").arg(lockPath, folder);
            qint64 pid = 0;
            QString host;
            QString application;
            lock->getLockInfo(&pid, &host, &application);
            return QStringLiteral("another watch (process %1) is already watching %2")
                .arg(pid)
                .arg(folder);
        }
        m_locks.push_back(std::move(lock));
        // The folder beside its lock, so that a watch of a folder inside it or around it (two
        // watches would take the same files) can tell.
        QFile named(lockName(folder) + QStringLiteral(".folder"));
        if (named.open(QIODevice::WriteOnly | QIODevice::Truncate))
            named.write(folder.toUtf8());
    }
    const QDir lockDir(locks);
    for (const QString& name : lockDir.entryList({QStringLiteral("*.folder")}, QDir::Files)) {
        QFile named(lockDir.filePath(name));
        if (!named.open(QIODevice::ReadOnly))
            continue;
        const QString other = QString::fromUtf8(named.readAll());
        for (const QString& folder : std::as_const(m_settings.folders)) {
            if (!Below(other, folder) && !Below(folder, other))
                continue;
            // Only a watch that lives now counts.
            QLockFile held(
                lockDir.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".lock")));
            held.setStaleLockTime(0);
            if (held.tryLock(0)) {
                held.unlock();
                continue;
            }
            return QStringLiteral("another watch is already watching %1, which %2 %3")
                .arg(other,
                     Below(other, folder) ? QStringLiteral("lies in") : QStringLiteral("holds"),
                     folder);
        }
    }
    restorePutAside();
    return {};
}

void FolderWatch::restorePutAside()
{
    for (const QString& root : std::as_const(m_settings.folders)) {
        QDirIterator below(root, {kPutAside + u'*'}, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                           QDirIterator::Subdirectories);
        while (below.hasNext()) {
            const QString aside = below.next();
            const QFileInfo info(aside);
            const QString name =
                FreeNameFor(info.absolutePath() + u'/' + info.fileName().mid(kPutAside.size()));
            if (MoveWithoutReplacing(aside, name) == MoveOutcome::Moved)
                noteOnce(aside, QCoreApplication::translate("FolderWatch",
                                                            "%1 放回原处：上次监视结束时它还在 %2")
                                    .arg(name, aside));
            else
                noteOnce(aside,
                         QCoreApplication::translate("FolderWatch", "%1 无法放回原处，它在 %2")
                             .arg(name, aside));
        }
    }
}

void FolderWatch::noteOnce(const QString& key, const QString& text)
{
    if (m_noted.contains(key))
        return;
    m_noted.insert(key);
    if (m_settings.note)
        m_settings.note(text);
}

QString FolderWatch::fileOf(const QString& folder, const QString& extension) const
{
    const QByteArray key =
        QCryptographicHash::hash(QDir::cleanPath(folder).toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    return m_settings.journalFolder + u'/' + QString::fromLatin1(key) + extension;
}

QString FolderWatch::journalOf(const QString& folder) const
{
    return fileOf(folder, QStringLiteral(".tsv"));
}

namespace {

// Paths in the journal: a tab or a line break in a name must not end a field or a line.
QString JournalText(QString text)
{
    return text.replace(u'%', QStringLiteral("%25"))
        .replace(u'\t', QStringLiteral("%09"))
        .replace(u'\n', QStringLiteral("%0A"))
        .replace(u'\r', QStringLiteral("%0D"));
}

QString FromJournalText(QString text)
{
    return text.replace(QStringLiteral("%0D"), QStringLiteral("\r"))
        .replace(QStringLiteral("%0A"), QStringLiteral("\n"))
        .replace(QStringLiteral("%09"), QStringLiteral("\t"))
        .replace(QStringLiteral("%25"), QStringLiteral("%"));
}

const QString kLineMark = QStringLiteral("3");
const QString kLineEnd = QStringLiteral(".");

} // namespace

void FolderWatch::loadJournals()
{
    // One line per file: "3", path, the size and modification time (ms) the job read, result
    // (empty when done), the output made from it, the file's device, inode and head hash, and
    // "." to show the line is whole; paths with "%", tabs and line breaks written as %XX. Lines
    // of "2" (without the file's identity) and of four fields (path, size, time, result) come
    // from earlier watches: they still tell what was done, but own no output.
    if (m_settings.journalFolder.isEmpty())
        return;
    for (const QString& folder : std::as_const(m_settings.folders)) {
        // The journal of a folder given through a link was kept under the link's path before
        // folders were compared as places: read too, its paths taken to the place.
        QStringList journals{journalOf(folder)};
        const QString givenAs = m_givenAs.value(folder);
        if (!givenAs.isEmpty())
            journals.prepend(journalOf(givenAs));
        for (const QString& name : std::as_const(journals)) {
            QFile journal(name);
            if (!QFileInfo(name).isFile() || !journal.open(QIODevice::ReadOnly))
                continue; // nothing, or no journal (a device reads without end)
            const QList<QByteArray> lines = journal.readAll().split('\n');
            for (const QByteArray& line : lines) {
                const QStringList fields = QString::fromUtf8(line).split(u'\t');
                Done done;
                QString path;
                if (fields.size() == 10 && fields[0] == kLineMark && fields[9] == kLineEnd) {
                    path = FromJournalText(fields[1]);
                    done.size = fields[2].toLongLong();
                    done.modifiedMs = fields[3].toLongLong();
                    done.result = fields[4];
                    done.output = FromJournalText(fields[5]);
                    done.identity.device = fields[6].toULongLong();
                    done.identity.inode = fields[7].toULongLong();
                    done.head = fields[8].toLatin1();
                } else if (fields.size() == 7 && fields[0] == u"2" && fields[6] == kLineEnd) {
                    path = FromJournalText(fields[1]);
                    done.size = fields[2].toLongLong();
                    done.modifiedMs = fields[3].toLongLong();
                    done.result = fields[4];
                    done.output = FromJournalText(fields[5]);
                } else if (fields.size() == 4 && fields[0].startsWith(u'/')) {
                    path = fields[0];
                    done.size = fields[1].toLongLong();
                    done.modifiedMs = fields[2].toLongLong();
                    done.result = fields[3];
                } else {
                    continue; // cut short by a crash, or not ours
                }
                if (!givenAs.isEmpty() && path.startsWith(givenAs + u'/'))
                    path = folder + path.mid(givenAs.size());
                m_done.insert(path, done);
            }
        }
    }
}

bool FolderWatch::record(const QString& path, const Done& done)
{
    m_done.insert(path, done);
    if (m_settings.journalFolder.isEmpty())
        return true; // remembered for this watch only
    // One line more per file done: the journal is read in order, a later line standing for the
    // same file wins, and a line cut short by a crash (no end mark) is left out when read.
    QFile journal(journalOf(rootOf(path)));
    const auto unwritten = [this, &journal] {
        if (m_broken.isEmpty()) {
            m_broken =
                QCoreApplication::translate("FolderWatch", "无法写入监视记录 %1（%2），监视已停止")
                    .arg(journal.fileName(), journal.errorString());
            if (m_settings.broken)
                m_settings.broken(m_broken);
        }
        return false;
    };
    if (!QDir().mkpath(m_settings.journalFolder) ||
        !journal.open(QIODevice::ReadWrite | QIODevice::Append))
        return unwritten();
    // A line cut short ends before this one starts.
    if (journal.size() > 0 && journal.seek(journal.size() - 1) && journal.read(1) != "\n")
        journal.write("\n");
    QString result = done.result;
    result.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
    const QString line = QStringList{kLineMark,
                                     JournalText(path),
                                     QString::number(done.size),
                                     QString::number(done.modifiedMs),
                                     result,
                                     JournalText(done.output),
                                     QString::number(done.identity.device),
                                     QString::number(done.identity.inode),
                                     QString::fromLatin1(done.head),
                                     kLineEnd}
                             .join(u'\t') +
                         u'\n';
    // Written through to the disk: a line that only the cache holds is lost with the machine,
    // and a full disk must be heard of now, not at the close.
    if (journal.write(line.toUtf8()) < 0 || !journal.flush() || ::fsync(journal.handle()) != 0)
        return unwritten();
    return true;
}

bool FolderWatch::finished(const QString& path, const QString& result, const QString& output)
{
    const Taken read = m_taken.value(path);
    if (!read.version.isValid())
        return true; // not handed over by this watch
    Done done;
    done.size = read.version.size;
    done.modifiedMs = read.version.modifiedMs;
    done.identity = read.version.identity;
    done.head = read.head;
    done.result = result;
    done.output = output;
    // A failed try makes nothing: the output an earlier one made from this very file is still
    // its own (that of another file of the name is not).
    if (done.output.isEmpty()) {
        const QString earlier = m_done.value(path).output;
        if (!earlier.isEmpty() && QFileInfo::exists(earlier) && madeFrom(path, earlier))
            done.output = earlier;
    }
    m_seen.remove(path);
    m_reported.insert(path);
    return record(path, done);
}

void FolderWatch::retryLater(const QString& path)
{
    // Left out of the journal, so that the next start takes it too; here, a while later.
    m_reported.insert(path);
    m_seen.remove(path);
    m_retryAt.insert(path, m_clock.elapsed() + m_settings.rescanSeconds * 1000LL);
}

bool FolderWatch::madeFrom(const QString& source, const QString& output) const
{
    const auto done = m_done.constFind(source);
    if (done == m_done.cend() || done->output.isEmpty() ||
        ResolvedPath(done->output) != ResolvedPath(output))
        return false;
    // The file the job reads now (or, outside a job, the one there now).
    Taken now = m_taken.value(source);
    if (!now.version.isValid())
        now = Taken{FileVersion::Of(source), HeadOf(source)};
    return done->identity.isValid() && done->identity == now.version.identity &&
           !done->head.isEmpty() && done->head == now.head;
}

QString FolderWatch::rootOf(const QString& path) const
{
    for (const QString& folder : m_settings.folders) {
        if (Below(path, folder))
            return folder;
    }
    return {};
}

void FolderWatch::rewatch()
{
    // The watched folders and every folder below them, empty ones too: a file can land in
    // any of them. Links are not followed: what lies behind one belongs to another folder.
    QSet<QString> folders(m_settings.folders.cbegin(), m_settings.folders.cend());
    for (const QString& root : std::as_const(m_settings.folders)) {
        QDirIterator below(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                           QDirIterator::Subdirectories);
        while (below.hasNext()) {
            const QString folder = below.next();
            if (std::none_of(m_settings.skipFolders.cbegin(), m_settings.skipFolders.cend(),
                             [&folder](const QString& skip) {
                                 return Below(folder + u'/', skip) || folder == skip;
                             }))
                folders.insert(folder);
        }
    }
    const QStringList watched = m_watcher->directories();
    for (const QString& folder : std::as_const(folders)) {
        if (watched.contains(folder) || !QFileInfo(folder).isDir())
            continue;
        m_watcher->addPath(folder);
        if (m_events >= 0) {
            const int each = inotify_add_watch(m_events, QFile::encodeName(folder).constData(),
                                               IN_MODIFY | IN_CLOSE_WRITE | IN_ONLYDIR);
            if (each >= 0)
                m_eventFolders.insert(each, folder);
        }
    }
}

void FolderWatch::readWrites()
{
    if (m_events < 0)
        return;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t length = ::read(m_events, buffer, sizeof buffer);
        if (length <= 0)
            return;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                // Events were lost: what was being written is not known, so every waiting
                // file settles again from now.
                m_beingWritten.clear();
                for (Seen& seen : m_seen)
                    seen.stableSince = m_clock.elapsed();
                continue;
            }
            if (event->mask & IN_IGNORED) {
                m_eventFolders.remove(event->wd);
                continue;
            }
            if (event->len == 0 || !m_eventFolders.contains(event->wd))
                continue;
            const QString path =
                m_eventFolders.value(event->wd) + u'/' + QFile::decodeName(event->name);
            if (event->mask & IN_MODIFY)
                m_beingWritten.insert(path);
            // A file written and closed may be one done before that has grown since (a
            // download that goes on): the folder is looked through again.
            if (event->mask & IN_CLOSE_WRITE) {
                m_beingWritten.remove(path);
                m_closed.insert(path);
            }
        }
    }
}

void FolderWatch::look()
{
    m_changed = true;
    settle();
}

void FolderWatch::scan()
{
    const qint64 now = m_clock.elapsed();
    QStringList videos;
    const auto skipped = [this](const QString& path) {
        return std::any_of(m_settings.skipFolders.cbegin(), m_settings.skipFolders.cend(),
                           [&path](const QString& skip) { return Below(path, skip); });
    };
    for (const QString& folder : std::as_const(m_settings.folders)) {
        QStringList listed{folder};
        // Links are listed but not followed (a link to another folder, or to the outputs,
        // would have the watch take, delete or move files that are not the folder's own).
        QDirIterator below(
            folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
            QDirIterator::Subdirectories);
        while (below.hasNext()) {
            if (m_settings.end.endRequested())
                return;
            const QString path = below.next();
            const QFileInfo info = below.fileInfo();
            const QString name = info.fileName();
            // Our own temporary files, hidden files and folders, and the output folders are
            // not sources.
            if (path.mid(folder.size()).contains(QStringLiteral("/.")) || skipped(path))
                continue;
            if (info.isSymLink()) {
                if (info.isDir() || IsVideoFile(name))
                    noteOnce(path, QCoreApplication::translate(
                                       "FolderWatch", "%1 是符号链接，监视不跟随链接，跳过")
                                       .arg(path));
                continue;
            }
            if (info.isDir())
                listed << path;
            if (!info.isFile() || !IsVideoFile(name))
                continue;
            videos << path;
        }
        // A name in another encoding cannot be given to the tool: said, never passed over in
        // silence.
        for (const QString& each : std::as_const(listed)) {
            for (const QString& name : UndecodableVideosIn(each))
                noteOnce(name, QCoreApplication::translate(
                                   "FolderWatch", "%1：文件名不是 UTF-8 编码，无法处理，请改名")
                                   .arg(name));
        }
    }
    rewatch();
    m_lastRescan = now;
    m_changed = false;
    QSet<QString> present;
    for (const QString& video : std::as_const(videos)) {
        present.insert(video);
        const QFileInfo info(video);
        if (const auto done = m_done.constFind(video);
            done != m_done.cend() && done->size == info.size() &&
            done->modifiedMs == info.lastModified().toMSecsSinceEpoch())
            continue; // done (or failed) as it is now
        if (const auto retry = m_retryAt.constFind(video);
            retry != m_retryAt.cend() && now < *retry)
            continue;
        if (!m_seen.contains(video))
            m_seen.insert(video, Seen{info.size(), info.lastModified(), now, false});
    }
    // What went away is forgotten (its journal line stays: a file put back unchanged is done).
    for (auto it = m_seen.begin(); it != m_seen.end();) {
        if (!present.contains(it.key()))
            it = m_seen.erase(it);
        else
            ++it;
    }
}

void FolderWatch::settle()
{
    if (m_running || !m_broken.isEmpty())
        return; // the job's own run; the tick after it looks again
    const qint64 now = m_clock.elapsed();
    readWrites();
    // Files whose retry time came are looked at again.
    for (auto it = m_retryAt.begin(); it != m_retryAt.end();) {
        if (now >= it.value()) {
            it = m_retryAt.erase(it);
            m_changed = true;
        } else {
            ++it;
        }
    }
    // The whole tree only when a folder said it changed, and once a minute (some file systems
    // say nothing); between those, only the files waiting to settle are looked at.
    if (m_changed || m_lastRescan < 0 || now - m_lastRescan > m_settings.rescanSeconds * 1000LL)
        scan();
    // A file written and closed may be one done before that has grown since (a download that
    // goes on): the folder's watch does not say so, its file events do.
    for (const QString& closed : std::as_const(m_closed)) {
        if (m_seen.contains(closed) || !IsVideoFile(closed) || QFileInfo(closed).isSymLink())
            continue;
        const FileVersion version = FileVersion::Of(closed);
        const auto done = m_done.constFind(closed);
        if (version.isValid() && (done == m_done.cend() || done->size != version.size ||
                                  done->modifiedMs != version.modifiedMs))
            m_changed = true;
    }
    m_closed.clear();
    if (m_changed)
        scan();
    QHash<QString, FileVersion> settled;
    for (auto it = m_seen.begin(); it != m_seen.end(); ++it) {
        const QFileInfo info(it.key());
        const qint64 size = info.size();
        const QDateTime modified = info.lastModified();
        Seen& seen = it.value();
        // Written to and not closed since, by whoever (another user's download, a container,
        // a file server): not complete however long it rests. An empty file is a placeholder
        // that a download fills later.
        if (seen.size != size || seen.modified != modified || size == 0 ||
            m_beingWritten.contains(it.key())) {
            seen = Seen{size, modified, now, false};
            continue;
        }
        if (now - seen.stableSince >= m_settings.settleSeconds * 1000LL)
            settled.insert(it.key(), FileVersion::Of(it.key()));
    }
    if (settled.isEmpty())
        return;
    // A writer that pauses (a stalled download) leaves a file unchanged for as long as it
    // likes: while any process holds it open for writing it is not complete, and its settling
    // time starts again when it lets go.
    QSet<FileIdentity> identities;
    for (const FileVersion& version : std::as_const(settled))
        identities.insert(version.identity);
    const QSet<FileIdentity> beingWritten = OpenForWriting(identities);
    QStringList ready;
    for (auto it = settled.cbegin(); it != settled.cend(); ++it) {
        if (m_settings.end.endRequested())
            return;
        Seen& seen = m_seen[it.key()];
        if (beingWritten.contains(it.value().identity)) {
            seen.stableSince = now;
            continue;
        }
        const qint64 settledFor = now - seen.stableSince;
        // A file the probe cannot open is most often still being written; one that stays so
        // long after it stopped changing goes to the job, which names why it cannot be read
        // (and it is not tried again until it changes).
        const qint64 giveUp = std::max(6, m_settings.settleSeconds * 6) * 1000LL;
        if (seen.refused && settledFor < giveUp)
            continue;
        if (!seen.refused && m_settings.opens && !m_settings.opens(it.key())) {
            seen.refused = true;
            continue;
        }
        // What the job will read, for the journal and for the check before the source goes.
        const FileVersion read = FileVersion::Of(it.key());
        if (read != it.value())
            continue; // changed while it was probed: it settles again
        m_taken.insert(it.key(), Taken{read, HeadOf(it.key())});
        ready << it.key();
    }
    if (ready.isEmpty() || !m_settings.run)
        return;
    std::sort(ready.begin(), ready.end());
    m_running = true;
    m_reported.clear();
    m_settings.run(ready);
    m_running = false;
    // A file the job did not tell of did not run (the watch is ending, or the job could not
    // start): tried again after a while, not at once and forever.
    for (const QString& video : std::as_const(ready)) {
        if (!m_reported.contains(video) && m_seen.contains(video))
            m_seen[video].stableSince = m_clock.elapsed() + m_settings.rescanSeconds * 1000LL;
    }
    // A file written to during its job is seen again by the next look (a change of a file's
    // contents does not always wake the folder's watch).
    m_changed = true;
    for (const QString& video : std::as_const(ready))
        m_taken.remove(video);
}
