#pragma once

#include "joblogbook.h"
#include "jobview.h"
#include "tool/outputcheck.h"
#include "tool/workspace.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class EntryQueue;

// An entry's output as the batch names it when the entry comes up; skipped: an output from
// before the job, which the user asked to keep.
struct EntryPlan
{
    PlannedOutput output;
    bool skipped = false;
};

// Names the outputs of a batch: the entries it began with as planned at its start, those that
// join it later when they come up, never on a name the batch gave already nor on the place of
// any source it has had.
class BatchOutputs
{
public:
    // The output an entry wants, and its source as the tool reads it.
    struct Wanted
    {
        QString path;
        QString source;
    };
    BatchOutputs(const EntryQueue& queue, PlannedOutputs planned, ExistingFiles existing,
                 OutputNames::OwnsOutput owns, std::function<Wanted(int entry)> wanted);
    EntryPlan at(int entry);

private:
    const EntryQueue& m_queue;
    PlannedOutputs m_planned;
    std::function<Wanted(int entry)> m_wanted;
    OutputNames m_names;
    int m_knownSources = 0;
};

// The entries of the queue, one after the other as they come up: an entry whose output the user
// asked to keep is skipped with `skippedStatus`, every other one is made by `makeOne`; a
// failure's log goes to the log book and the view, a success's note to the view; the job stops
// after the entry in work when asked to. The results in the order the entries ran.
QList<EntryResult>
RunQueue(EntryQueue& queue, JobView& view, JobLogBook& logs, const StopToken& stop,
         const QString& skippedStatus, const std::function<EntryPlan(int entry)>& plan,
         const std::function<EntryResult(int entry, const PlannedOutput&)>& makeOne);

// The same for a fixed list: the entries of `rows` with the outputs planned for all sources.
QList<EntryResult> RunEntries(const QStringList& sources, const QList<int>& rows,
                              const PlannedOutputs& planned, JobView& view, JobLogBook& logs,
                              const StopToken& stop, const QString& skippedStatus,
                              const std::function<EntryResult(int row)>& makeOne);
