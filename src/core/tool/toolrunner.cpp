#include "toolrunner.h"

#include "mediaprobe.h"

#include "consoleparser.h"
#include "fileops.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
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

// The filter graphs of some tool versions wait forever on a stream that ended early: a run
// whose time stands still while the tool does no work is taken for hung.
class StallWatch
{
public:
    StallWatch(qint64 pid, int limitMs)
        : m_pid(pid), m_limitMs(limitMs), m_everyMs(std::max(kPollMs, std::min(5000, limitMs / 3))),
          m_processor(ProcessorMillisecondsOf(pid))
    {
        m_sinceLook.start();
        m_sinceMoved.start();
    }

    // Looks again when it is time to; true once the tool has stood still past the limit.
    bool stalled(const QString& elapsed)
    {
        if (m_sinceLook.elapsed() < m_everyMs)
            return false;
        const qint64 processor = ProcessorMillisecondsOf(m_pid);
        const qint64 idleBelow =
            std::max(kIdleFloorMs, static_cast<qint64>(kIdleShare * m_sinceLook.elapsed()));
        const bool idle = processor >= 0 && m_processor >= 0 && processor - m_processor < idleBelow;
        bool stalled = false;
        if (!idle || elapsed != m_elapsed)
            m_sinceMoved.restart();
        else
            stalled = m_sinceMoved.elapsed() > m_limitMs;
        m_elapsed = elapsed;
        m_processor = processor;
        m_sinceLook.restart();
        return stalled;
    }

private:
    qint64 m_pid;
    int m_limitMs;
    int m_everyMs;
    qint64 m_processor;
    QString m_elapsed;
    QElapsedTimer m_sinceLook;
    QElapsedTimer m_sinceMoved;
};

// Ends a tool the way that keeps its file whole: it is asked first (it then closes the file as
// on Ctrl-C), and killed only when it has not ended after a grace period.
class ToolEnding
{
public:
    explicit ToolEnding(QProcess& process) : m_process(process) {}

    bool asked() const { return m_clock.isValid(); }

    void ask()
    {
        if (asked())
            return;
        m_clock.start();
        m_process.terminate();
    }

    // Called while waiting for the tool to go.
    void follow()
    {
        if (asked() && !m_killed && m_clock.elapsed() > kEndGraceMs) {
            m_killed = true;
            m_process.kill();
        }
    }

private:
    QProcess& m_process;
    QElapsedTimer m_clock;
    bool m_killed = false;
};

// Starts the tool with standard output and error going into the write end of a pipe of our
// own, standard input closed, and the tool bound to this program's life.
bool StartInto(QProcess& process, int writeEnd)
{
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
    return process.waitForStarted(-1);
}
} // namespace

ProcessToolRunner::ProcessToolRunner(QString toolPath, QString workingFolder, StopToken stop)
    : m_toolPath(std::move(toolPath)), m_proberPath(ProberBeside(m_toolPath)),
      m_workingFolder(std::move(workingFolder)), m_stop(std::move(stop))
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
        // The word names the tool, not a path the user never set; the text says where it was
        // looked for and how to get it.
        result.consoleText = kToolMissingWord;
        result.outputText =
            QStringLiteral("未找到 ffmpeg：%1 不存在，PATH 中也没有 ffmpeg。"
                           "请安装 ffmpeg（Debian：apt-get install ffmpeg），或把它放到 %1。")
                .arg(m_toolPath);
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
    const bool started = StartInto(process, writeEnd);
    ::close(writeEnd);
    if (!started) {
        ::close(readEnd);
        result.outcome = RunResult::Outcome::FailedToStart;
        return result;
    }

    ConsoleParser parser;
    ConsoleReport report;
    StallWatch watch(process.processId(), m_stallLimitMs);
    ToolEnding ending(process);
    bool stalled = false;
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
        if (!ending.asked()) {
            stalled = watch.stalled(report.elapsed);
            if (stalled || m_stop.endRequested())
                ending.ask();
        }
        ending.follow();
    }
    ::close(readEnd);
    process.waitForFinished(-1);

    result.consoleText = parser.consoleText();
    result.outputText = parser.outputText();
    result.exitCode = process.exitCode();
    if (stalled)
        result.outcome = RunResult::Outcome::Stalled;
    else if (ending.asked())
        result.outcome = RunResult::Outcome::Ended;
    else if (process.exitStatus() == QProcess::CrashExit)
        result.outcome = RunResult::Outcome::Crashed;
    return result;
}
