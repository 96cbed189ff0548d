#pragma once

#include "tool/outputcheck.h"
#include "tool/runprogress.h"
#include "tool/stoptoken.h"

#include <QString>

#include <optional>

// How an entry ended, whatever word its row shows: the counts, the watch and the window's
// continuing go by this, never by comparing words.
enum class EntryOutcome {
    Done,
    DoneWithDamage, // a complete output of a source the tool read with decoding errors
    Skipped,        // an output from before was kept, as asked: nothing was made
    Failed,
    Stopped, // ended at the user's word (or the program's end), not by a fault of the file
};
// Whether the entry needs no further run: its output is complete (made now or kept).
inline bool IsFinished(EntryOutcome outcome)
{
    return outcome == EntryOutcome::Done || outcome == EntryOutcome::DoneWithDamage ||
           outcome == EntryOutcome::Skipped;
}

// The outcome as the lists file stores it ("done", "damaged", "skipped", "failed", "stopped"),
// and back; an empty or unknown word is no outcome (a row of a file written before outcomes
// were stored, or not run).
QString OutcomeWord(EntryOutcome outcome);
std::optional<EntryOutcome> OutcomeOfWord(const QString& word);

// What became of one entry of a job's list.
struct EntryResult
{
    QString source;
    QString output;
    QString status;
    bool succeeded = false;
    EntryLog log;               // why it failed
    QString note;               // what the user should know of an output that succeeded
    bool skipped = false;       // an output from before was kept, as asked: nothing was made
    bool sourceDamaged = false; // the tool read the source with decoding errors
    EntryOutcome outcome = EntryOutcome::Failed;
    double seconds = 0; // how long the entry took
};

// What a running job tells the user: batch progress, per-row texts and the run percent. The
// window implements it with queued signals (a job never touches a widget); the command-line
// program and the tests implement it directly.
class JobView : public RunProgressView
{
public:
    virtual void setBatch(int entry, int entryCount) = 0;
    virtual void setRowStatus(int row, const QString& status) = 0;
    virtual void setRowDuration(int row, const QString& duration)
    {
        Q_UNUSED(row);
        Q_UNUSED(duration);
    }
    // Why the entry failed: the reason, the command and what the tool said.
    virtual void setRowLog(int row, const EntryLog& log)
    {
        Q_UNUSED(row);
        Q_UNUSED(log);
    }
    // The entry is done with; its status is final.
    virtual void entryFinished(int row, const EntryResult& result)
    {
        Q_UNUSED(row);
        Q_UNUSED(result);
    }
};
