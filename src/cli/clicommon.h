#pragma once

// What the subcommands of lanying-cli share: the usage, the console views that print one line
// per finished entry, the job options and running shares of a list side by side.

#include "edit/optionline.h"
#include "jobs/jobview.h"
#include "tool/runprogress.h"
#include "tool/toolrunner.h"
#include "tool/workspace.h"

#include <QCommandLineOption>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

class QCommandLineParser;
class SettingsFile;

// The usage of every subcommand, for "--help".
extern const char* const kUsage;
// The program's version, for "--version".
extern const char* const kVersion;
// The subcommand being run ("edit"), for the pointer to its help.
QString& CurrentCommand();
// Prints the message on one line of standard error, with where the help is; the exit status of
// a usage error (2).
int UsageError(const QString& message);

// One finished entry as a line of its own for scripts: its fields tab-separated, or (with
// --json) as one JSON object.
struct EntryLine
{
    QString status;
    QString source;
    QString output; // empty when there is none
    QString reason; // why it failed, or what to know of it
    EntryOutcome outcome = EntryOutcome::Failed;
    double seconds = 0;
};
QString LineText(int index, const EntryLine& line, bool json);
// Whether lines are JSON objects (--json).
bool& JsonLines();
// Whether the lines' status words are in English (--lang en), and a word in English.
bool& StatusInEnglish();
QString EnglishStatus(const QString& word);

// The watch's lines carry the time they were written; the other subcommands' do not.
bool& TimeStampLines();

// What a watch asks of the job it runs over the files it took.
struct WatchHooks
{
    bool checkOnly = false; // read and check the options (no SOURCE needed), run nothing
    // Which files from before an output may replace: those the watch made from that source.
    OutputNames::OwnsOutput ownsOutput;
    // Each entry as it ends, before its line is printed; returns the status the line shows.
    // Called on the entry's own thread (several at once with --jobs N).
    std::function<QString(const EntryResult& result)> finished;
};

// The lines "{n} / {m}<TAB>{text}" of finished entries on standard output, in list order,
// whichever entry of those running side by side ends first. Not locked: its owner holds the
// lock.
class OrderedLines
{
public:
    explicit OrderedLines(qsizetype count) : m_count(count) {}

    void add(int index, const EntryLine& line)
    {
        m_finished.insert(index, line);
        QTextStream out(stdout);
        while (m_finished.contains(m_next)) {
            if (TimeStampLines() && !JsonLines())
                out << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                    << '\t';
            out << text(m_next, m_finished.take(m_next)) << '\n';
            ++m_next;
        }
        out.flush();
    }
    // After a stop: the lines of the entries that finished after a gap.
    void flush()
    {
        QTextStream out(stdout);
        for (auto it = m_finished.cbegin(); it != m_finished.cend(); ++it)
            out << text(it.key(), it.value()) << '\n';
        m_finished.clear();
    }
    int next() const { return m_next; }

private:
    QString text(int index, const EntryLine& line) const
    {
        return JsonLines() ? LineText(index, line, true)
                           : QStringLiteral("%1 / %2\t").arg(index + 1).arg(m_count) +
                                 LineText(index, line, false);
    }

    qsizetype m_count;
    QMap<int, EntryLine> m_finished;
    int m_next = 0;
};

// Prints one line per finished entry on standard output, and the progress of the run on
// standard error when that is a terminal.
class ConsoleJobView : public JobView
{
public:
    explicit ConsoleJobView(QStringList sources, const WatchHooks* hooks = nullptr)
        : m_sources(std::move(sources)), m_lines(m_sources.size()), m_hooks(hooks)
    {
    }

    void setBatch(int entry, int entryCount) override
    {
        std::lock_guard lock(m_mutex);
        m_entry = entry;
        m_entryCount = entryCount;
    }
    void setRowStatus(int, const QString&) override {}
    void setRunPercent(int percent) override
    {
        std::lock_guard lock(m_mutex);
        if (!m_progressShown)
            return;
        if (m_parallel)
            std::fprintf(stderr, "\r%d / %d", m_lines.next(), m_entryCount);
        else
            std::fprintf(stderr, "\r%d / %d  %3d %%  %s", m_entry, m_entryCount, percent,
                         m_timing.toLocal8Bit().constData());
        std::fflush(stderr);
    }
    void setRunTiming(double speed, int secondsLeft) override
    {
        std::lock_guard lock(m_mutex);
        m_timing = SpeedText(speed) + QStringLiteral("  ") + TimeLeftText(secondsLeft);
    }
    void setRowLog(int row, const EntryLog& log) override
    {
        std::lock_guard lock(m_mutex);
        clearProgress();
        QTextStream err(stderr);
        err << "lanying-cli: " << row + 1 << " / " << m_sources.size() << ' '
            << m_sources.value(row) << ": " << log.reason << '\n';
        if (!log.command.isEmpty())
            err << "  " << log.command << '\n';
        err.flush();
    }
    void entryFinished(int row, const EntryResult& result) override
    {
        // The hook may move a whole video: the other entries' progress does not wait for it.
        const QString status =
            m_hooks && m_hooks->finished ? m_hooks->finished(result) : result.status;
        std::lock_guard lock(m_mutex);
        clearProgress();
        m_lines.add(row,
                    {status, m_sources.value(row), result.succeeded ? result.output : QString(),
                     result.succeeded ? result.note : result.log.reason, result.outcome,
                     result.seconds});
    }
    void flush()
    {
        std::lock_guard lock(m_mutex);
        m_lines.flush();
    }
    void setParallel(bool parallel) { m_parallel = parallel; }

private:
    void clearProgress()
    {
        if (m_progressShown)
            std::fprintf(stderr, "\r\033[K");
    }

    QStringList m_sources;
    std::mutex m_mutex;
    OrderedLines m_lines;
    int m_entry = 0;
    int m_entryCount = 0;
    bool m_parallel = false;
    QString m_timing;
    const WatchHooks* m_hooks;
    bool m_progressShown = ::isatty(STDERR_FILENO) == 1;
};

// Runs the rows of a list on several threads at once, each with a share of the rows (every
// n-th); one thread runs them all in order.
template <typename Result>
QList<Result> RunSideBySide(int jobs, int count,
                            const std::function<QList<Result>(const QList<int>& rows)>& runRows)
{
    jobs = std::clamp(jobs, 1, std::max(1, count));
    std::vector<QList<int>> shares(jobs);
    for (int row = 0; row < count; ++row)
        shares[row % jobs] << row;
    std::vector<QList<Result>> results(jobs);
    std::vector<std::thread> threads;
    for (int k = 0; k < jobs; ++k)
        threads.emplace_back([&, k] { results[k] = runRows(shares[k]); });
    for (std::thread& thread : threads)
        thread.join();
    QList<Result> all;
    for (const QList<Result>& some : results)
        all += some;
    return all;
}

// What a command line of a job says; flags a job does not know are refused.
struct JobArguments
{
    QString format;
    QString outFolder;
    bool besideSource = false;
    bool deleteSource = false;
    bool keepTree = false;
    QString existing; // empty: as the settings say
    int jobs = 1;
    bool singlePass = false;
    QString preset;                        // a named set of edit options instead of the saved ones
    bool noSavedOptions = false;           // the options start from their defaults
    QList<OptionLine::Given> givenOptions; // the options given one by one
    QString root;              // the folder the SOURCE files were found below (for --keep-tree)
    double previewSeconds = 0; // above 0: only a preview piece of this length
    double previewStart = -1;
    QStringList sources;
    QStringList scanRoots; // for each source, the folder it was found in by a scan, or empty
    QString error;         // set when the command line is not usable
    QString help;          // the subcommand's help, when --help was given
};

// The options convert, edit and merge share, and what their values must be.
struct SharedOptions
{
    SharedOptions(const QStringList& formats, const QString& jobsMeaning);
    void addTo(QCommandLineParser& parser) const;
    // The first line of the help names the subcommand, whatever the program was started as.
    static QString HelpOf(const QCommandLineParser& parser, const QString& usage);
    // Takes the values given (each stays as it is when not given); the usage error, or empty.
    QString read(const QCommandLineParser& parser, QString* format, QString* out, int* jobs,
                 QString* existing) const;

    QStringList formats;
    QCommandLineOption help;
    QCommandLineOption format;
    QCommandLineOption out;
    QCommandLineOption jobs;
    QCommandLineOption existing;
};

// Reads the options of "convert" or "edit" (convertFlags: those of convert) and their SOURCEs;
// a folder given as SOURCE stands for the videos below it. With --help, `help` holds the
// subcommand's help text.
JobArguments ParseJobArguments(const QString& command, const QStringList& arguments,
                               const QStringList& formats, bool convertFlags,
                               bool sourcesNeeded = true);

// What to do with outputs from before: as the command line says, else keep them and give the
// new output the next free name.
ExistingFiles ExistingOf(const QString& word);

// Ended by Ctrl-C or a stop from outside: every job and tool of the command runs by it.
const StopToken& CommandStop();

// 0 when every entry succeeded, 1 when any failed, 130 when a signal ended the job.
template <typename Result> int ExitStatus(const QList<Result>& results)
{
    if (CommandStop().endRequested())
        return 130;
    for (const Result& result : results) {
        if (!result.succeeded)
            return 1;
    }
    return 0;
}
