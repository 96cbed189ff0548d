#pragma once

#include "toolrunner.h"

#include <QString>
#include <QStringList>

// What a run must have made for its output to count.
struct OutputExpectation
{
    OutputExpectation() = default;
    OutputExpectation(bool video, bool audio, double durationSeconds)
        : video(video), audio(audio), durationSeconds(durationSeconds)
    {
    }

    bool video = false;         // a moving picture, where the input had one
    bool audio = false;         // sound, where the input had it and the step keeps it
    double durationSeconds = 0; // what the output must reach; 0 when it is not known
    // How far apart the input's own picture and sound already end (an output may keep that);
    // below 0 when it is not known, and then the two are not compared.
    double sourceGapSeconds = 0;
    // Instead of a known gap: the source, asked only when the output's streams end apart (most
    // outputs do not, and then the source is not probed at all).
    QString gapSource;
};

enum class OutputFault {
    None,
    ToolMissing,
    NotStarted,
    Killed,     // ended by a signal: a partial file
    Ended,      // the program is closing
    ExitCode,   // the tool said it failed
    WriteError, // the tool could not finish writing, whatever its exit code says
    NoFile,
    NoVideo,
    NoAudio,
    TooShort,     // the output stops early while the tool reported no error: the input is short
    StreamsApart, // the picture or the sound stops early, or they end apart: our own fault
    NotAsAsked,   // whole, but not what the output settings asked (its size, its loudness)
};

struct OutputVerdict
{
    OutputFault fault = OutputFault::None;
    QString reason; // for the user, in their language; empty when the output counts

    bool ok() const { return fault == OutputFault::None; }
};

// What a run ended by its stop token left: nothing that counts.
OutputVerdict EndedVerdict();

// Judges a run by what it already told: its exit, the tool's own error lines, the output's
// stream list and the last "time=". Only the file's existence is looked up on disk.
OutputVerdict CheckOutput(const RunResult& run, const QString& outputPath,
                          const OutputExpectation& expected);
// How far apart a picture and a sound that should end together may end.
double StreamGapToleranceSeconds(double lengthSeconds);
// Where the output has both a picture and a sound (asked of the prober): each must reach the
// expected length and both must end together, as far as the input's own gap allows.
OutputVerdict CheckStreamEnds(const QString& proberPath, const StopToken& stop,
                              const QString& outputPath, const OutputExpectation& expected);
// How far apart a source's own picture and sound end, for OutputExpectation::sourceGapSeconds:
// 0 when it has not both or they are not known, -1 for a stream address (not probed again).
double SourceGapOf(ToolRunner& runner, const QString& source);
// CheckOutput, then CheckStreamEnds with the runner's prober.
OutputVerdict CheckFinishedOutput(ToolRunner& runner, const RunResult& run,
                                  const QString& outputPath, const OutputExpectation& expected);
// Runs the tool and checks its output as above; an output that does not count is deleted.
// The run is kept in `run` for the log.
OutputVerdict RunAndCheck(ToolRunner& runner, const QStringList& arguments,
                          const QString& outputPath, const OutputExpectation& expected,
                          const ProgressCallback& progress, RunResult* run);

// What the tool said while decoding an input that was damaged: pictures or sound it had to
// conceal or leave out. A complete output of such a source is not a plain success.
struct DecodeDamage
{
    int count = 0;
    QString first; // the first such line

    // Adds the damage a run's console tells of.
    void add(const QString& console);
    bool any() const { return count > 0; }
    // For the row's log.
    QString note() const;
};

// What is wrong with a source file itself, before the tool's words are asked: "文件不存在",
// "文件是空的", "不是视频文件" (plain text); empty for anything else (and for addresses).
QString SourceFileProblem(const QString& source);
// The problem with the tool's own last error line after it, for the row's log.
QString SourceFileReason(const QString& problem, const QStringList& errorLines);

// The tool's error lines as the user reads them: a Chinese explanation of the first line that
// says what failed, then that line itself; the last line where none is known.
QString ExplainedErrors(const QStringList& errorLines);
// Whether the tool's errors say that the input cannot be read whole (a file that did not
// finish downloading or copying).
bool SaysSourceIncomplete(const QStringList& errorLines);

// How much shorter than expected an output may end: audio frames and a last picture's length.
double DurationToleranceSeconds(double expectedSeconds);

// A command as one line a shell takes back unchanged.
QString ShellCommandLine(const QString& program, const QStringList& arguments);

// What the user can read about a failed entry.
struct EntryLog
{
    QString reason;
    QString command; // shell-quoted
    QStringList errorLines;
    QString console;
    bool isNote = false; // of an entry that succeeded: something the user should know

    bool isEmpty() const { return reason.isEmpty(); }
    static EntryLog Of(const RunResult& run, const QString& reason);
    static EntryLog Note(const QString& text);
    // All of it, for the log window and the log file.
    QString text() const;
};
// Whether the entry failed because a disk was full: a reason of the moment, not of the file.
bool SaysDiskFull(const EntryLog& log);
