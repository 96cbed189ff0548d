#pragma once

#include "toolrunner.h"

#include <QString>
#include <QStringList>

// What a run must have made for its output to count.
struct OutputExpectation
{
    bool video = false;         // a moving picture, where the input had one
    bool audio = false;         // sound, where the input had it and the step keeps it
    double durationSeconds = 0; // what the output must reach; 0 when it is not known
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
    TooShort, // the output stops early while the tool reported no error: the input is short
};

struct OutputVerdict
{
    OutputFault fault = OutputFault::None;
    QString reason; // for the user, in their language; empty when the output counts

    bool ok() const { return fault == OutputFault::None; }
};

// Judges a run by what it already told: its exit, the tool's own error lines, the output's
// stream list and the last "time=". Only the file's existence is looked up on disk.
OutputVerdict CheckOutput(const RunResult& run, const QString& outputPath,
                          const OutputExpectation& expected);
// Runs the tool and checks its output as above; an output that does not count is deleted.
// The run is kept in `run` for the log.
OutputVerdict RunAndCheck(ToolRunner& runner, const QStringList& arguments,
                          const QString& outputPath, const OutputExpectation& expected,
                          const ProgressCallback& progress, RunResult* run);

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
