#include "entryloop.h"

#include "tool/consoleparser.h"

#include <QElapsedTimer>

QList<EntryResult> RunEntries(const QStringList& sources, const QList<int>& rows,
                              const PlannedOutputs& planned, JobView& view, JobLogBook& logs,
                              const StopToken& stop, const QString& skippedStatus,
                              const std::function<EntryResult(int row)>& makeOne)
{
    QList<EntryResult> results;
    const int count = static_cast<int>(sources.size());
    for (const int row : rows) {
        QElapsedTimer clock;
        clock.start();
        view.setBatch(row + 1, count);
        if (planned.skipped[row]) {
            // An output from before the job, which the user asked to keep.
            results << EntryResult{sources[row], planned.paths[row], skippedStatus, true, {}, {},
                                   true};
            view.setRowStatus(row, skippedStatus);
        } else {
            results << makeOne(row);
        }
        EntryResult& last = results.last();
        last.seconds = static_cast<double>(clock.elapsed()) / 1000.0;
        if (last.skipped) {
            last.outcome = EntryOutcome::Skipped;
        } else if (last.succeeded) {
            last.outcome = last.sourceDamaged ? EntryOutcome::DoneWithDamage : EntryOutcome::Done;
        } else if (stop.endRequested()) {
            // Ended at the user's word (or the program's end), not by a fault of the file.
            last.outcome = EntryOutcome::Stopped;
            last.status = RunStatus::Stopped;
            view.setRowStatus(row, RunStatus::Stopped);
        } else {
            last.outcome = EntryOutcome::Failed;
        }
        if (!last.succeeded) {
            logs.write(row, sources[row], last.log);
            view.setRowLog(row, last.log);
        } else if (!last.note.isEmpty()) {
            view.setRowLog(row, EntryLog::Note(last.note));
        }
        view.entryFinished(row, last);
        if (stop.stopRequested())
            break;
    }
    return results;
}

namespace {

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
    return std::nullopt;
}
