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
    m_settings.skipFolders.removeAll(QString());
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
    // One line per file: path, size, modification time (ms), result (empty when done).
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
            done.modified = QDateTime::fromMSecsSinceEpoch(fields[2].toLongLong());
            done.result = fields.mid(3).join(u' ');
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
    out << path << '\t' << done.size << '\t' << done.modified.toMSecsSinceEpoch() << '\t' << result
        << '\n';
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
        if (const auto done = m_done.constFind(video); done != m_done.cend() &&
                                                       done->size == info.size() &&
                                                       done->modified == info.lastModified())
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
    QStringList ready;
    for (auto it = m_seen.begin(); it != m_seen.end(); ++it) {
        const QFileInfo info(it.key());
        const qint64 size = info.size();
        const QDateTime modified = info.lastModified();
        Seen& seen = it.value();
        if (seen.size != size || seen.modified != modified) {
            seen = Seen{size, modified, now, false};
            continue;
        }
        const qint64 settled = now - seen.stableSince;
        if (settled < m_settings.settleSeconds * 1000LL)
            continue;
        // A file the probe cannot open is most often still being written; one that stays so
        // long after it stopped changing goes to the job, which names why it cannot be read
        // (and it is not tried again until it changes).
        const qint64 giveUp = std::max(6, m_settings.settleSeconds * 6) * 1000LL;
        if (seen.refused && settled < giveUp)
            continue;
        if (!seen.refused && m_settings.opens && !m_settings.opens(it.key())) {
            seen.refused = true;
            continue;
        }
        ready << it.key();
    }
    if (ready.isEmpty() || !m_settings.run)
        return;
    m_running = true;
    const QHash<QString, QString> results = m_settings.run(ready);
    m_running = false;
    for (const QString& video : std::as_const(ready)) {
        if (!results.contains(video))
            continue; // not reached (the watch is ending): taken up at the next start
        const QFileInfo info(video);
        Done done;
        done.size = info.exists() ? info.size() : m_seen.value(video).size;
        done.modified = info.exists() ? info.lastModified() : m_seen.value(video).modified;
        done.result = results.value(video);
        record(video, done);
        m_seen.remove(video);
    }
}
