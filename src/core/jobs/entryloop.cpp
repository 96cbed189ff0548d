/*
 * Runs a batch's entries one at a time. RunQueue takes each entry from the EntryQueue and asks
 * plan for its output. It then records a skip or calls makeOne, sorts the result into an
 * EntryOutcome and reports it to the view, and writes failures to the log book. BatchOutputs plans
 * for a batch that can grow: entries present at the start use the precomputed PlannedOutputs,
 * later ones are named by OutputNames after it has learnt every source so far. RunEntries wraps a
 * fixed list in a queue, and a single table converts outcomes to and from stored words.
 */
#include "entryloop.h"

#include "entryqueue.h"
#include "tool/consoleparser.h"

#include <QElapsedTimer>

BatchOutputs::BatchOutputs(const EntryQueue& queue, PlannedOutputs planned, ExistingFiles existing,
                           OutputNames::OwnsOutput owns, std::function<Wanted(int entry)> wanted)
    : m_queue(queue), m_planned(std::move(planned)), m_wanted(std::move(wanted)),
      m_names({}, existing, std::move(owns))
{
    // Reserving the start's paths keeps later names off them.
    for (const QString& path : std::as_const(m_planned.paths))
        m_names.reserve(path);
}

EntryPlan BatchOutputs::at(int entry)
{
    // Entries inside the start plan use it; skipped.value gives false past the end of its list.
    if (entry < m_planned.paths.size())
        return {m_planned.at(entry), m_planned.skipped.value(entry)};
    // Every source the batch has had so far, as the start's plan knew all of its own.
    for (const int count = m_queue.entryCount(); m_knownSources < count; ++m_knownSources)
        m_names.addSource(m_wanted(m_knownSources).source);
    // m_knownSources only grows, so each source is added to the names once across all calls.
    const Wanted wanted = m_wanted(entry);
    EntryPlan plan;
    plan.output = m_names.planOne(wanted.path, m_queue.source(entry), &plan.skipped);
    return plan;
}

QList<EntryResult>
RunQueue(EntryQueue& queue, JobView& view, JobLogBook& logs, const StopToken& stop,
         const QString& skippedStatus, const std::function<EntryPlan(int entry)>& plan,
         const std::function<EntryResult(int entry, const PlannedOutput&)>& makeOne)
{
    QList<EntryResult> results;
    // Ends when take finds nothing waiting (which also closes the queue) or after close.
    while (const std::optional<int> next = queue.take()) {
        const int entry = *next;
        const QString source = queue.source(entry);
        QElapsedTimer clock;
        clock.start();
        // The batch position shown is 1-based.
        view.setBatch(entry + 1, queue.entryCount());
        const EntryPlan planned = plan(entry);
        // A kept output is recorded as succeeded and skipped, so it is never logged as a failure.
        if (planned.skipped) {
            // An output from before the job, which the user asked to keep.
            results << EntryResult{source, planned.output.path, skippedStatus, true, {}, {}, true};
            view.setRowStatus(entry, skippedStatus);
        } else {
            results << makeOne(entry, planned.output);
        }
        EntryResult& last = results.last();
        // The time includes planning the output.
        last.seconds = static_cast<double>(clock.elapsed()) / 1000.0;
        // Skipped must be tested first, since skipped results are also marked succeeded. A failure
        // while an end is requested becomes Stopped, and its status is overwritten.
        if (last.skipped) {
            last.outcome = EntryOutcome::Skipped;
        } else if (last.succeeded) {
            last.outcome = last.sourceDamaged ? EntryOutcome::DoneWithDamage : EntryOutcome::Done;
        } else if (stop.endRequested()) {
            // Ended at the user's word (or the program's end), not by a fault of the file.
            last.outcome = EntryOutcome::Stopped;
            last.status = RunStatus::Stopped;
            view.setRowStatus(entry, RunStatus::Stopped);
        } else {
            last.outcome = EntryOutcome::Failed;
        }
        if (!last.succeeded) {
            logs.write(entry, source, last.log);
            view.setRowLog(entry, last.log);
        } else if (!last.note.isEmpty()) {
            view.setRowLog(entry, EntryLog::Note(last.note));
        }
        view.entryFinished(entry, last);
        // Checked after the entry is reported, so the entry in work always finishes. close leaves
        // the rest waiting.
        if (stop.stopRequested()) {
            queue.close();
            break;
        }
    }
    return results;
}

QList<EntryResult> RunEntries(const QStringList& sources, const QList<int>& rows,
                              const PlannedOutputs& planned, JobView& view, JobLogBook& logs,
                              const StopToken& stop, const QString& skippedStatus,
                              const std::function<EntryResult(int row)>& makeOne)
{
    // An empty scan-root list is padded by the queue's constructor.
    EntryQueue queue(sources, {}, rows);
    return RunQueue(
        queue, view, logs, stop, skippedStatus,
        [&](int row) {
            // The fixed plan is indexed by row, and makeOne ignores the planned output passed to
            // it.
            return EntryPlan{planned.at(row), planned.skipped.value(row)};
        },
        [&](int row, const PlannedOutput&) { return makeOne(row); });
}

namespace {

// One table serves both directions; an outcome left out of it would get an empty word.
const std::pair<EntryOutcome, const char*> kOutcomeWords[] = {
    {EntryOutcome::Done, "done"},       {EntryOutcome::DoneWithDamage, "damaged"},
    {EntryOutcome::Skipped, "skipped"}, {EntryOutcome::Failed, "failed"},
    {EntryOutcome::Stopped, "stopped"},
};

} // namespace

QString OutcomeWord(EntryOutcome outcome)
{
    for (const auto& [value, word] : kOutcomeWords) {
        if (value == outcome)
            return QString::fromLatin1(word);
    }
    return {};
}

std::optional<EntryOutcome> OutcomeOfWord(const QString& word)
{
    for (const auto& [value, text] : kOutcomeWords) {
        if (word == QLatin1String(text))
            return value;
    }
    // Unknown or empty words give no outcome.
    return std::nullopt;
}
