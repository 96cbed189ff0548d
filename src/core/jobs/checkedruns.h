#pragma once

#include "jobview.h"
#include "tool/outputcheck.h"
#include "tool/toolcommand.h"
#include "tool/toolrunner.h"
#include "tool/workspace.h"

#include <QString>

#include <functional>

// The runs of a job's entries, each judged by its output. The last run and what was wrong with
// it are kept, so that a failed entry's row and log say why; every way to fail leaves a reason.
class CheckedRuns
{
public:
    explicit CheckedRuns(ToolRunner& runner) : m_runner(runner) {}

    ToolRunner& runner() const { return m_runner; }

    // Runs one command into a path and judges its output; an output that does not count is
    // deleted.
    bool run(const ToolCommand& command, const QString& output, const OutputExpectation& expected,
             const ProgressCallback& progress = {});
    // A failure before any run.
    void fail(OutputFault fault, const QString& reason);
    // A source the tool could not read (or found nothing in that the job needs): the tool's
    // own words from the console of its look at it, else `otherwise`.
    void failReading(const QString& console, const QString& otherwise);
    // A failure kept from earlier (a part made once for several outputs).
    void restore(const RunResult& run, const OutputVerdict& verdict);

    const RunResult& lastRun() const { return m_lastRun; }
    // What the tool said of damage in its inputs over the runs that counted since the last
    // forget (an entry's runs: its decodes of the source carry the damage on).
    const DecodeDamage& damage() const { return m_damage; }
    void forgetDamage() { m_damage = {}; }
    const OutputVerdict& lastVerdict() const { return m_lastVerdict; }
    void setReason(const QString& reason) { m_lastVerdict.reason = reason; }
    // The log of an entry whose last run failed.
    EntryLog failureLog() const { return EntryLog::Of(m_lastRun, m_lastVerdict.reason); }

    // Saves into a file of our own beside the planned output, which takes the output's place
    // only when `write` made it whole; otherwise it is removed and the output stays as it was.
    bool saveThrough(const PlannedOutput& output, const QString& extension,
                     const std::function<bool(const QString& work)>& write, PlacedOutput* placed);
    // Copies `input` into an MP4 `output` whose first stream is a picture of it as its cover: at
    // one second, or at the start of a clip shorter than a second and a half. The picture is
    // made at `picture` first.
    bool coverSave(const QString& input, double seconds, const QString& picture,
                   const QString& output, const OutputExpectation& expected, JobView& view);

private:
    ToolRunner& m_runner;
    RunResult m_lastRun;
    OutputVerdict m_lastVerdict;
    DecodeDamage m_damage;
};
