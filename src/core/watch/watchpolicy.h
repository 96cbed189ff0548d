#pragma once

#include "jobs/jobview.h"

#include <QString>

#include <functional>
#include <mutex>

class FolderWatch;

// What becomes of a watched source once its entry ended. The result is recorded against the
// very file the job read; only a clean result of that file lets the source go (deleted, or
// moved to a folder): a damaged, skipped or failed one, a source changed meanwhile, a source
// reached through a link or a journal that could not be written leave it where it is. The
// window's watch and the command line's run this same policy.
class WatchPolicy
{
public:
    enum class Then { Keep, Delete, Move };

    WatchPolicy(FolderWatch& watch, Then then, QString moveFolder);

    // Called as each entry ends, on the entry's own thread (several at once are taken in
    // turn); returns the status its line or row shows.
    QString entryFinished(const EntryResult& result);
    // Which outputs from before a job may replace: those the watch made from that very file.
    bool ownsOutput(const QString& source, const QString& output);

    // What the user should know (a source that stays, could not go, or was put back).
    std::function<void(const QString& text)> note;

private:
    void say(const QString& source, const QString& text) const;

    FolderWatch& m_watch;
    Then m_then;
    QString m_moveFolder;
    std::mutex m_mutex;
};

// Moves a file to a name, never over a file that is there (then to the next free name); on
// another file system a whole copy (with the file's time) is put in place first and the file
// removed only after it, and the copy goes again when the file cannot. Where it went, or empty.
QString MoveKeepingBoth(const QString& from, const QString& to);
