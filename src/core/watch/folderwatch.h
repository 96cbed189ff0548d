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
// and not yet done: one that no process of this machine holds open for writing, that nobody
// has written to since it was last closed (seen by the kernel's file events, whoever the
// writer is), whose size and modification time have stayed the same for the settling time and
// that the probe can open. A journal per folder (in the run directory) remembers what was done,
// from which file (device, inode and the hash of its head) and into which output, so a restart
// does not do it again; a file that changed since is done again, a failed one only once it
// changes. Links are never followed: a video reached through one is another folder's.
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
        // Ends the looks and probes at once (the watch is stopping).
        StopToken end;
        // What the user should know of files that are not taken (links, names that cannot be
        // read), each said once.
        std::function<void(const QString& text)> note;
        // The journal cannot be written: the watch stops rather than work on without its
        // memory (a restart would redo everything). Said once, with the reason.
        std::function<void(const QString& reason)> broken;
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

    // Claims the folders for this watch alone, whichever program or run directory asks: a lock
    // per folder (by its device and inode) in the user's runtime folder; one left by a watch
    // that died does not count. Then puts back under their names the sources an earlier watch
    // left put aside. Empty when they are ours, else why not.
    QString claimFolders();
    // Where the locks of every watch of this user are.
    static QString LockFolder();
    // Looks through the folders now (and at the files waiting to settle); runs what is ready.
    void look();
    const QStringList& folders() const { return m_settings.folders; }
    // The folder a file was found below (for keeping the tree).
    QString rootOf(const QString& path) const;
    // The version of a file the job was handed (what it read), while its job runs.
    FileVersion takenVersion(const QString& path) const { return m_taken.value(path).version; }
    // Whether `output` is what an earlier run of the watch made from the very file the job now
    // reads at `source` (not merely from a file of that name: cameras count again, and a name
    // that comes again is a new video).
    bool madeFrom(const QString& source, const QString& output) const;
    // An entry of the running job ended: result "" for a checked output, else why it failed.
    // Recorded at once against the version the job read; false when the journal could not be
    // written (the watch then stops, and the source must stay as it is).
    bool finished(const QString& path, const QString& result, const QString& output);
    // An entry that failed for a reason of the moment (the output's disk was full): not
    // recorded, tried again a rescan's time later and at the next start.
    void retryLater(const QString& path);
    // Why the watch stopped, when it did (its journal could not be written).
    const QString& brokenReason() const { return m_broken; }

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
        FileIdentity identity;
        QByteArray head; // the hash of its first bytes: an inode used again is another file
    };
    struct Taken
    {
        FileVersion version;
        QByteArray head;
    };
    // The watch's files of a folder in the journal folder: its journal, lock and name.
    QString fileOf(const QString& folder, const QString& extension) const;
    QString journalOf(const QString& folder) const;
    void loadJournals();
    bool record(const QString& path, const Done& done);
    void rewatch();
    // Reads the kernel's file events gathered since the last look: which files have been
    // written to and not closed since.
    void readWrites();
    void noteOnce(const QString& key, const QString& text);
    // Sources put aside by a watch that ended before it finished with them go back.
    void restorePutAside();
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
    QHash<QString, Taken> m_taken;
    QSet<QString> m_reported;          // of the running job's files
    QHash<QString, QString> m_givenAs; // a watched folder's place → the path it was given as
    std::vector<std::unique_ptr<QLockFile>> m_locks;
    bool m_running = false;
    QElapsedTimer m_clock;
    int m_events = -1;                  // the kernel's file events of the watched folders
    QHash<int, QString> m_eventFolders; // event watch → folder
    QSet<QString> m_beingWritten;       // written to since they were last closed
    QSet<QString> m_closed;             // closed after a write since the last look
    QSet<QString> m_noted;
    QHash<QString, qint64> m_retryAt; // failed for a reason of the moment: when to try again
    QString m_broken;
};
