#include "toolrunner.h"

#include "mediaprobe.h"

#include "consoleparser.h"
#include "fileops.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <atomic>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
std::atomic<bool> g_shutdown{false};
// The tool finishes writing its file when asked to end; after this it is killed.
constexpr int kEndGraceMs = 3000;
constexpr int kPollMs = 100;
constexpr std::size_t kPieceBytes = 1023;
// A tool that works less than this share of one processor while its time stands still is
// waiting for something that will not come; the system counts processor time in ticks of
// 10 ms, so short watches need a few ticks at least.
constexpr double kIdleShare = 0.02;
constexpr qint64 kIdleFloorMs = 30;

// The processor time a process has used so far, or -1 when the system does not say.
qint64 ProcessorMillisecondsOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which may itself hold blanks and brackets.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const qint64 ticks = fields[11].toLongLong() + fields[12].toLongLong();
    return ticks * 1000 / ::sysconf(_SC_CLK_TCK);
}
} // namespace

void RequestToolShutdown()
{
    g_shutdown = true;
}

bool ToolShutdownRequested()
{
    return g_shutdown;
}

const std::atomic<bool>& ToolShutdownFlag()
{
    return g_shutdown;
}

void ResetToolShutdown()
{
    g_shutdown = false;
}

ProcessToolRunner::ProcessToolRunner(QString toolPath, QString workingFolder)
    : m_toolPath(std::move(toolPath)), m_proberPath(ProberBeside(m_toolPath)),
      m_workingFolder(std::move(workingFolder))
{
}

RunResult ProcessToolRunner::RunTool(const QStringList& arguments, const ProgressCallback& progress)
{
    RunResult result;
    result.program = m_toolPath;
    result.arguments = arguments;
    const QFileInfo tool(m_toolPath);
    if (!tool.isFile()) {
        result.outcome = RunResult::Outcome::ToolMissing;
        result.consoleText = m_toolPath + QStringLiteral(" 不存在");
        if (progress)
            progress(QString(), QString());
        return result;
    }

    EnsureFolder(m_workingFolder);
    // The tool's output goes into a pipe of our own that is read to its end: the end of the
    // pipe, not the news of the process's death, ends the reading, so nothing the tool wrote
    // last (its closing statistics) can be lost.
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        result.outcome = RunResult::Outcome::FailedToStart;
        return result;
    }
    const int readEnd = pipeEnds[0];
    const int writeEnd = pipeEnds[1];

    QProcess process;
    process.setProgram(m_toolPath);
    process.setArguments(arguments);
    process.setWorkingDirectory(m_workingFolder);
    // A tool that asks a question must read end-of-file and stop, not wait for an answer.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([writeEnd, parent] {
        ::dup2(writeEnd, STDOUT_FILENO);
        ::dup2(writeEnd, STDERR_FILENO);
        // A tool never outlives the program that started it (a crash, a kill -9): the kernel
        // asks it to end, and it closes its file as on Ctrl-C.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(1);
    });
    process.start(QIODevice::NotOpen);
    const bool started = process.waitForStarted(-1);
    ::close(writeEnd);
    if (!started) {
        ::close(readEnd);
        result.outcome = RunResult::Outcome::FailedToStart;
        return result;
    }

    ConsoleParser parser;
    ConsoleReport report;
    bool endRequested = false;
    bool stalled = false;
    QElapsedTimer endClock;
    // The filter graphs of some tool versions wait forever on a stream that ended early: a
    // run whose time stands still while the tool does no work is ended.
    const int watchMs = std::max(kPollMs, std::min(5000, m_stallLimitMs / 3));
    QElapsedTimer watchClock;
    watchClock.start();
    QElapsedTimer sinceMoved;
    sinceMoved.start();
    QString elapsedAtWatch;
    qint64 processorAtWatch = ProcessorMillisecondsOf(process.processId());
    char buffer[kPieceBytes];
    for (;;) {
        pollfd waiting{readEnd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, kPollMs);
        if (ready > 0) {
            const ssize_t count = ::read(readEnd, buffer, sizeof buffer);
            if (count == 0)
                break;
            if (count < 0) {
                if (errno == EINTR || errno == EAGAIN)
                    continue;
                break;
            }
            if (parser.feed(QByteArray(buffer, count), &report)) {
                result.lastStatus = report.status;
                if (report.status == RunStatus::InputOutputError ||
                    report.status == RunStatus::FileMissing)
                    result.errorStatus = report.status;
                if (progress)
                    progress(report.status, report.elapsed);
            }
        }
        if (!endRequested && watchClock.elapsed() >= watchMs) {
            const qint64 processor = ProcessorMillisecondsOf(process.processId());
            const qint64 idleBelow =
                std::max(kIdleFloorMs, static_cast<qint64>(kIdleShare * watchClock.elapsed()));
            const bool idle =
                processor >= 0 && processorAtWatch >= 0 && processor - processorAtWatch < idleBelow;
            if (!idle || report.elapsed != elapsedAtWatch)
                sinceMoved.restart();
            else if (sinceMoved.elapsed() > m_stallLimitMs)
                stalled = true;
            elapsedAtWatch = report.elapsed;
            processorAtWatch = processor;
            watchClock.restart();
        }
        const bool endAsked = ToolShutdownRequested() || (m_endFlag && *m_endFlag);
        if ((endAsked || stalled) && !endRequested) {
            endRequested = true;
            endClock.start();
            process.terminate();
        } else if (endRequested && endClock.elapsed() > kEndGraceMs) {
            process.kill();
        }
    }
    ::close(readEnd);
    process.waitForFinished(-1);

    result.consoleText = parser.consoleText();
    result.outputText = parser.outputText();
    result.exitCode = process.exitCode();
    if (stalled)
        result.outcome = RunResult::Outcome::Stalled;
    else if (endRequested)
        result.outcome = RunResult::Outcome::Ended;
    else if (process.exitStatus() == QProcess::CrashExit)
        result.outcome = RunResult::Outcome::Crashed;
    return result;
}
