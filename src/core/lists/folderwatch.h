#pragma once

#include "tool/fileops.h"
#include "tool/stoptoken.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QFileSystemWatcher;
class QLockFile;
class QTimer;

// Keeps a set of folders under watch and hands over every video below them that is complete
// and not yet done: one that no process of this machine holds open for writing, whose size and
// modification time have stayed the same for the settling time and that the probe can open. A
// journal per folder (in the run directory) remembers what was done, from which version of the
// file and into which output, so a restart does not do it again; a file that changed since is
// done again, a failed one only once it changes.
class FolderWatch : public QObject
{
    Q_OBJECT
public:
    struct Settings
    {
        QStringList folders;   // absolute
        QString journalFolder; // <run dir>/data/watch; none: remembered while it runs
        int settleSeconds = 5;
        int rescanSeconds = 60;  // the watches of some file systems miss changes
        QStringList skipFolders; // never taken from (where the outputs go)
        // Whether the tool can open the file (a file still being written often cannot).
        std::function<bool(const QString& path)> opens;
        // Runs the job over ready files, in name order; tells `finished` of each entry as it
        // ends. A file it does not tell of is tried again a rescan's time later (and at the
        // next start).
        std::function<void(const QStringList& files)> run;
    };

    explicit FolderWatch(Settings settings, QObject* parent = nullptr);
    // The usual `opens`: the tool reads the file and finds a moving picture in it; `end` ends
    // the tool (the watch is stopping).
    static bool OpensAsVideo(const QString& path, const StopToken& end);
    ~FolderWatch() override;

    // Claims the folders for this watch alone (a lock beside each journal; one left by a watch
    // that died does not count). Empty when they are ours, else why not.
    QString claimFolders();
    // Looks through the folders now (and at the files waiting to settle); runs what is ready.
    void look();
    const QStringList& folders() const { return m_settings.folders; }
    // The folder a file was found below (for keeping the tree).
    QString rootOf(const QString& path) const;
    // The version of a file the job was handed (what it read), while its job runs.
    FileVersion takenVersion(const QString& path) const { return m_taken.value(path); }
    // The output an earlier run of the watch made from this source, if any.
    QString outputOf(const QString& source) const { return m_done.value(source).output; }
    // An entry of the running job ended: result "" for a checked output, else why it failed.
    // Recorded at once against the version the job read.
    void finished(const QString& path, const QString& result, const QString& output);

private:
    struct Seen
    {
        qint64 size = -1;
        QDateTime modified;
        qint64 stableSince = 0; // ms since the watch began
        bool refused = false;   // the probe could not open it at this size and time
    };
    struct Done
    {
        qint64 size = -1;
        qint64 modifiedMs = 0;
        QString result; // "" for a checked result, else why it failed
        QString output; // the file made from it, when one was
    };
    // The watch's files of a folder in the journal folder: its journal, lock and name.
    QString fileOf(const QString& folder, const QString& extension) const;
    QString journalOf(const QString& folder) const;
    void loadJournals();
    void record(const QString& path, const Done& done);
    void rewatch();
    // The files that are not done as they are now, from a look through the folders.
    void scan();
    // Runs those of the waiting files that have settled.
    void settle();

    Settings m_settings;
    QFileSystemWatcher* m_watcher;
    QTimer* m_tick;
    qint64 m_lastRescan = -1;
    bool m_changed = true; // a watched folder changed since the last look through
    QHash<QString, Seen> m_seen;
    QHash<QString, Done> m_done;
    QHash<QString, FileVersion> m_taken;
    QSet<QString> m_reported;          // of the running job's files
    QHash<QString, QString> m_givenAs; // a watched folder's place → the path it was given as
    std::vector<std::unique_ptr<QLockFile>> m_locks;
    bool m_running = false;
    QElapsedTimer m_clock;
};
