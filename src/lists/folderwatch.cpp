#include "folderwatch.h"

#include "app/rundirectory.h"
#include "lists/videofiles.h"
#include "runner/mediafacts.h"
#include "runner/mediaprobe.h"
#include "runner/toolrunner.h"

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

namespace {

bool Below(const QString& path, const QString& folder)
{
    const QString cleanFolder = QDir::cleanPath(folder) + u'/';
    return QDir::cleanPath(path).startsWith(cleanFolder);
}

} // namespace

FolderWatch::FolderWatch(Settings settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_watcher(new QFileSystemWatcher(this)),
      m_tick(new QTimer(this))
{
    m_clock.start();
    // Compared as the places they are: a watch or an output folder reached through a symbolic
    // link must still know its own outputs.
    for (QString& folder : m_settings.folders)
        folder = ResolvedPath(folder);
    m_settings.skipFolders.removeAll(QString());
    for (QString& folder : m_settings.skipFolders)
        folder = ResolvedPath(folder);
    loadJournals();
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &FolderWatch::look);
    // Once a second: files that settle are taken without waiting for another change.
    m_tick->setInterval(1000);
    connect(m_tick, &QTimer::timeout, this, &FolderWatch::settle);
    m_tick->start();
}

FolderWatch::~FolderWatch() = default;

bool FolderWatch::OpensAsVideo(const QString& path)
{
    ProcessToolRunner runner(ToolPath(), ToolFolder());
    QString console;
    return !ProbeDuration(runner, QString(), path, &console).isEmpty() &&
           InputFactsOf(console).hasVideo();
}

QString FolderWatch::claimFolders()
{
    if (m_settings.journalFolder.isEmpty())
        return {};
    QDir().mkpath(m_settings.journalFolder);
    for (const QString& folder : std::as_const(m_settings.folders)) {
        QString lockPath = journalOf(folder);
        lockPath.replace(QStringLiteral(".tsv"), QStringLiteral(".lock"));
        auto lock = std::make_unique<QLockFile>(lockPath);
        // Only a live holder counts, however long it has held the lock.
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0)) {
            qint64 pid = 0;
            QString host;
            QString application;
            lock->getLockInfo(&pid, &host, &application);
            return QStringLiteral("another watch (process %1) is already watching %2")
                .arg(pid)
                .arg(folder);
        }
        m_locks.push_back(std::move(lock));
    }
    return {};
}

QString FolderWatch::journalOf(const QString& folder) const
{
    const QByteArray key =
        QCryptographicHash::hash(QDir::cleanPath(folder).toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    return m_settings.journalFolder + u'/' + QString::fromLatin1(key) + QStringLiteral(".tsv");
}

void FolderWatch::loadJournals()
{
    // One line per file: path, size, modification time (ms), result (empty when done), and
    // the output made from it (lines written before outputs were noted have four fields).
    if (m_settings.journalFolder.isEmpty())
        return;
    for (const QString& folder : std::as_const(m_settings.folders)) {
        QFile journal(journalOf(folder));
        if (!journal.open(QIODevice::ReadOnly))
            continue;
        QTextStream in(&journal);
        in.setEncoding(QStringConverter::Utf8);
        while (!in.atEnd()) {
            const QStringList fields = in.readLine().split(u'\t');
            if (fields.size() < 4)
                continue;
            Done done;
            done.size = fields[1].toLongLong();
            done.modifiedMs = fields[2].toLongLong();
            done.result = fields[3];
            done.output = fields.value(4);
            m_done.insert(fields[0], done);
        }
    }
}

void FolderWatch::record(const QString& path, const Done& done)
{
    m_done.insert(path, done);
    if (m_settings.journalFolder.isEmpty())
        return; // remembered for this watch only
    // One line more per file done: the journal is read in order, a later line standing for the
    // same file wins, and a line cut short by a crash is left out when read.
    QDir().mkpath(m_settings.journalFolder);
    QFile journal(journalOf(rootOf(path)));
    if (!journal.open(QIODevice::ReadWrite | QIODevice::Append))
        return;
    // A line cut short ends before this one starts.
    if (journal.size() > 0 && journal.seek(journal.size() - 1) && journal.read(1) != "\n")
        journal.write("\n");
    QString result = done.result;
    result.replace(u'\t', u' ').replace(u'\n', u' ');
    QTextStream out(&journal);
    out.setEncoding(QStringConverter::Utf8);
    out << path << '\t' << done.size << '\t' << done.modifiedMs << '\t' << result << '\t'
        << done.output << '\n';
    out.flush();
    if (out.status() != QTextStream::Ok || !journal.flush())
        QTextStream(stderr) << QStringLiteral("lanying: 无法写入监视记录 ") << journal.fileName()
                            << '\n';
}

void FolderWatch::finished(const QString& path, const QString& result, const QString& output)
{
    const FileVersion read = m_taken.value(path);
    if (!read.isValid())
        return; // not handed over by this watch
    Done done;
    done.size = read.size;
    done.modifiedMs = read.modifiedMs;
    done.result = result;
    done.output = output;
    record(path, done);
    m_seen.remove(path);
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
    // any of them.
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
        if (!watched.contains(folder) && QFileInfo(folder).isDir())
            m_watcher->addPath(folder);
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
    for (const QString& folder : std::as_const(m_settings.folders)) {
        for (const QString& video : ScanFolderForVideos(folder)) {
            const QString name = QFileInfo(video).fileName();
            // Our own temporary files, hidden files and the output folders are not sources.
            if (name.startsWith(u'.'))
                continue;
            if (std::any_of(m_settings.skipFolders.cbegin(), m_settings.skipFolders.cend(),
                            [&video](const QString& skip) { return Below(video, skip); }))
                continue;
            videos << video;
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
    if (m_running)
        return; // the job's own run; the tick after it looks again
    const qint64 now = m_clock.elapsed();
    // The whole tree only when a folder said it changed, and once a minute (some file systems
    // say nothing); between those, only the files waiting to settle are looked at.
    if (m_changed || m_lastRescan < 0 || now - m_lastRescan > m_settings.rescanSeconds * 1000LL)
        scan();
    QHash<QString, FileVersion> settled;
    for (auto it = m_seen.begin(); it != m_seen.end(); ++it) {
        const QFileInfo info(it.key());
        const qint64 size = info.size();
        const QDateTime modified = info.lastModified();
        Seen& seen = it.value();
        if (seen.size != size || seen.modified != modified) {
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
        m_taken.insert(it.key(), read);
        ready << it.key();
    }
    if (ready.isEmpty() || !m_settings.run)
        return;
    std::sort(ready.begin(), ready.end());
    m_running = true;
    m_settings.run(ready);
    m_running = false;
    // A file written to during its job is seen again by the next look (a change of a file's
    // contents does not always wake the folder's watch).
    m_changed = true;
    for (const QString& video : std::as_const(ready))
        m_taken.remove(video);
}
