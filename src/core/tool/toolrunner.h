#pragma once

#include "stoptoken.h"

#include <QString>
#include <QStringList>

#include <functional>

// A row's word when there is no tool to run (its console says where it was looked for).
inline const QString kToolMissingWord =
    QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "未找到 ffmpeg"));

// Called for every piece of the tool's output with its status word and the last good elapsed
// time; called once with two empty texts when the tool is missing.
using ProgressCallback = std::function<void(const QString& status, const QString& elapsed)>;

struct RunResult
{
    enum class Outcome {
        Finished,      // the tool ran and exited by itself
        ToolMissing,   // nothing to start at the tool path
        FailedToStart, // the system refused to start it
        Crashed,       // it ended on a signal
        Ended,         // its stop token asked for the end (the user, the program's closing)
        Stalled,       // it stopped both moving on and working, and was ended
    };

    Outcome outcome = Outcome::Finished;
    int exitCode = -1;
    QString consoleText;
    QString outputText; // the tool's output without read boundaries (see ConsoleParser)
    QString program;
    QStringList arguments; // what the tool was started with
    QString lastStatus;    // the status word of the last report, empty when there was none
    QString errorStatus; // the last error word reported ("输入输出错误", "文件不存在"), or empty

    bool succeeded() const { return outcome == Outcome::Finished && exitCode == 0; }
};

// The one place where the media tool runs. Jobs get one of these, so that they can run in tests
// with a runner that only records what they asked for.
class ToolRunner
{
public:
    virtual ~ToolRunner() = default;
    // Runs the tool to its end; synchronous.
    virtual RunResult RunTool(const QStringList& arguments,
                              const ProgressCallback& progress = {}) = 0;
    // The prober that goes with the tool, for what the tool's console does not say (where each
    // stream of a finished file ends); empty when there is none.
    virtual QString proberPath() const { return {}; }
    // What ends its runs (the prober's too); a token that never ends where there is none.
    virtual StopToken stopToken() const { return {}; }
};

// Runs the real tool as a child process with standard output and error merged and standard
// input closed, in the tool folder. A tool runs until it ends by itself or `stop` asks for the
// end: it is then asked to end (and made to, after a grace period).
class ProcessToolRunner : public ToolRunner
{
public:
    ProcessToolRunner(QString toolPath, QString workingFolder, StopToken stop = {});
    RunResult RunTool(const QStringList& arguments, const ProgressCallback& progress = {}) override;

    const QString& toolPath() const { return m_toolPath; }
    QString proberPath() const override { return m_proberPath; }
    StopToken stopToken() const override { return m_stop; }
    // How long the tool may go without its time moving on and without working before it is
    // taken for hung and ended.
    void setStallLimit(int milliseconds) { m_stallLimitMs = milliseconds; }

private:
    QString m_toolPath;
    QString m_proberPath;
    QString m_workingFolder;
    StopToken m_stop;
    int m_stallLimitMs = 30000;
};
