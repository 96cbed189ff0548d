// lanying-cli: the batch jobs for scripts, on the same core as the window.
#include "app/rundirectory.h"
#include "app/settingkeys.h"
#include "app/settingsfile.h"
#include "app/startupchoices.h"
#include "cli/folderwatch.h"
#include "jobs/convert/convertjob.h"
#include "jobs/edit/customcommands.h"
#include "jobs/edit/editcontrols.h"
#include "jobs/edit/editjob.h"
#include "jobs/edit/editoptions.h"
#include "jobs/edit/editpreview.h"
#include "jobs/edit/presets.h"
#include "jobs/merge/mergejob.h"
#include "jobs/merge/transitiontable.h"
#include "lists/videofiles.h"
#include "runner/fileops.h"
#include "runner/mediafacts.h"
#include "runner/mediaprobe.h"
#include "runner/toolrunner.h"
#include "runner/workspace.h"
#include "text/fontcatalogue.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QTimer>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace EditControl;

namespace {

// Printed after every usage error on standard error, and alone on standard output for --help or
// -h.
const char* const kUsage =
    "usage: lanying-cli convert [--format mp4|flv|mov|mkv|ts|wmv|mp3]\n"
    "                           [--beside-source | --out DIR] [--delete-source] SOURCE...\n"
    "       lanying-cli edit [--format mp4|flv|mov|mkv|ts|wmv] [--out DIR] [--single-pass]\n"
    "                        [--preset NAME] SOURCE...\n"
    "       lanying-cli edit --preview SECONDS[@START] --out DIR [--format F] [--preset NAME]\n"
    "                        SOURCE    (a piece of SOURCE edited, from START seconds of the\n"
    "                        output, a third in when not given; prints the piece's path)\n"
    "       (convert and edit also take [--keep-tree] [--existing overwrite|rename|skip]\n"
    "        [--jobs N], N entries at once;\n"
    "        a SOURCE that is a folder stands for the videos below it)\n"
    "       lanying-cli merge [--format mp4|flv|mov|mkv|ts|wmv] [--out DIR] [--join-all-first]\n"
    "                         [--join-all-second] [--title-from first|second]\n"
    "                         [--transition none|random|NAME] [--existing overwrite|rename|skip]\n"
    "                         [--jobs N]\n"
    "                         FIRST... --second SECOND...\n"
    "       lanying-cli presets [save NAME | delete NAME]\n"
    "       lanying-cli watch convert|edit [the subcommand's options] --out DIR\n"
    "                         [--settle SECONDS] [--then keep|delete|move DIR] FOLDER...\n"
    "       (every video below the folders that is complete and not yet done, and every\n"
    "        one that comes later; one time-stamped line per file; ends on Ctrl-C)\n"
    "Defaults and the edit options come from data/config.ini of the run directory.\n";

// Exit code 2 keeps a bad command line apart from a job whose entries failed (1) and from a run
// ended by a signal (130), so a script can tell them apart.
int UsageError(const QString& message)
{
    std::fprintf(stderr, "lanying-cli: %s\n%s", message.toLocal8Bit().constData(), kUsage);
    return 2;
}

// The lines "{n} / {m}<TAB>{text}" of finished entries on standard output, in list order,
// whichever entry of those running side by side ends first. Not locked: its owner holds the
// lock.
// The watch's lines carry the time they were written; the other subcommands' do not.
bool g_timeStampLines = false;
// What each source's entry ended with, for the watch's journal.
QHash<QString, QString> g_finalStatuses;
// Guards g_finalStatuses, which entryFinished fills from the job threads and the watch's run reads
// after each Convert or Edit returns. entryFinished takes it while already holding its view's
// m_mutex; the watch takes only this one, so the two are never taken in the opposite order.
std::mutex g_finalStatusesMutex;

// Holds each finished line by its index until every earlier index has arrived. Example with three
// entries: add(0,a) prints "1 / 3 a"; add(2,c) only stores; add(1,b) then prints "2 / 3 b" and "3
// / 3 c".
class OrderedLines
{
public:
    // m_count is only the "m" printed in each line; indices passed to add are never checked
    // against it.
    explicit OrderedLines(qsizetype count) : m_count(count) {}

    // An index below m_next is stored but never printed here, only by flush. A second text for an
    // index that is still waiting replaces the first.
    void add(int index, const QString& text)
    {
        m_finished.insert(index, text);
        QTextStream out(stdout);
        // Drains every consecutive index from m_next on, so one late entry can release a whole run
        // of lines at once.
        while (m_finished.contains(m_next)) {
            // Only in-order lines get a time stamp; the lines written by flush carry none.
            if (g_timeStampLines)
                out << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                    << '\t';
            // take removes the printed line, so m_finished holds only lines still waiting. The
            // printed number is one-based, while the index is zero-based.
            out << m_next + 1 << " / " << m_count << '\t' << m_finished.take(m_next) << '\n';
            ++m_next;
        }
        out.flush();
    }
    // After a stop: the lines of the entries that finished after a gap.
    void flush()
    {
        QTextStream out(stdout);
        // QMap iterates in ascending index order, so lines left behind a gap come out sorted even
        // though the gap itself is never filled.
        for (auto it = m_finished.cbegin(); it != m_finished.cend(); ++it)
            out << it.key() + 1 << " / " << m_count << '\t' << it.value() << '\n';
        m_finished.clear();
    }
    // How many lines have been printed in order so far; the parallel progress line shows this
    // count.
    int next() const { return m_next; }

private:
    qsizetype m_count;
    // Lines whose index is not yet printable, keyed by zero-based index.
    QMap<int, QString> m_finished;
    // The lowest index not yet printed.
    int m_next = 0;
};

// Prints one line per finished entry on standard output, and the progress of the run on
// standard error when that is a terminal.
class ConsoleJobView : public JobView
{
public:
    // m_lines is built from m_sources.size() after m_sources has taken the moved list. This works
    // only because m_sources is declared before m_lines; with the fields reordered, the count
    // would come from the moved-from argument.
    explicit ConsoleJobView(QStringList sources)
        : m_sources(std::move(sources)), m_lines(m_sources.size())
    {
    }

    // Stores the entry and count that the sequential progress line shows; whichever thread calls
    // last decides them.
    void setBatch(int entry, int entryCount) override
    {
        std::lock_guard lock(m_mutex);
        m_entry = entry;
        m_entryCount = entryCount;
    }
    // The console shows no per-row status, only the final one through entryFinished.
    void setRowStatus(int, const QString&) override {}
    void setRunPercent(int percent) override
    {
        std::lock_guard lock(m_mutex);
        // A redirected standard error gets no carriage-return progress lines at all.
        if (!m_progressShown)
            return;
        // With several threads, one entry's percent says little, so the line shows how many lines
        // have been printed in order against the last count given by setBatch. A single thread
        // shows, for example, "\r3 / 10   45 %" followed by the timing text.
        if (m_parallel)
            std::fprintf(stderr, "\r%d / %d", m_lines.next(), m_entryCount);
        else
            std::fprintf(stderr, "\r%d / %d  %3d %%  %s", m_entry, m_entryCount, percent,
                         m_timing.toLocal8Bit().constData());
        std::fflush(stderr);
    }
    // Only stored; it shows up with the next percent update.
    void setRunTiming(double speed, int secondsLeft) override
    {
        std::lock_guard lock(m_mutex);
        m_timing = SpeedText(speed) + QStringLiteral("  ") + TimeLeftText(secondsLeft);
    }
    // Clears the progress line first so that the reason starts at the left edge. row is zero-based
    // and printed plus one; a row outside the list prints an empty source name through value.
    void setRowLog(int row, const EntryLog& log) override
    {
        std::lock_guard lock(m_mutex);
        clearProgress();
        QTextStream err(stderr);
        err << "lanying-cli: " << row + 1 << " / " << m_sources.size() << ' '
            << m_sources.value(row) << ": " << log.reason << '\n';
        // The tool's command line is shown only when the job logged one.
        if (!log.command.isEmpty())
            err << "  " << log.command << '\n';
        err.flush();
    }
    // Records the status under the source path for the watch, where a later entry with the same
    // path overwrites the earlier one. It then queues the "status<TAB>source" line for ordered
    // output.
    void entryFinished(int row, const QString& status) override
    {
        std::lock_guard lock(m_mutex);
        {
            std::lock_guard statuses(g_finalStatusesMutex);
            g_finalStatuses.insert(m_sources.value(row), status);
        }
        clearProgress();
        m_lines.add(row, status + u'\t' + m_sources.value(row));
    }
    // Called once all threads have joined, to print any lines still held back behind an entry that
    // never reported.
    void flush()
    {
        std::lock_guard lock(m_mutex);
        m_lines.flush();
    }
    // Written without the lock, so it must be set before RunSideBySide starts the threads, as
    // Convert and Edit do.
    void setParallel(bool parallel) { m_parallel = parallel; }

private:
    // "\r\033[K" returns to column 0 and erases the rest of the line, so the next text does not
    // mix with a stale progress line. Every caller already holds m_mutex.
    void clearProgress()
    {
        if (m_progressShown)
            std::fprintf(stderr, "\r\033[K");
    }

    QStringList m_sources;
    std::mutex m_mutex;
    // Must stay declared after m_sources; see the constructor.
    OrderedLines m_lines;
    int m_entry = 0;
    int m_entryCount = 0;
    bool m_parallel = false;
    QString m_timing;
    // Decided once per view: progress is drawn only when standard error is a terminal.
    bool m_progressShown = ::isatty(STDERR_FILENO) == 1;
};

// Runs the rows of a list on several threads at once, each with a share of the rows (every
// n-th); one thread runs them all in order.
template <typename Result>
QList<Result> RunSideBySide(int jobs, int count,
                            const std::function<QList<Result>(const QList<int>& rows)>& runRows)
{
    // Never more threads than rows and never fewer than one. For example, --jobs 8 with 3 rows
    // gives 3 threads, and 0 rows still gives one thread with an empty share.
    jobs = std::clamp(jobs, 1, std::max(1, count));
    // Round-robin split: 7 rows over 3 jobs gives {0,3,6}, {1,4} and {2,5}.
    std::vector<QList<int>> shares(jobs);
    for (int row = 0; row < count; ++row)
        shares[row % jobs] << row;
    std::vector<QList<Result>> results(jobs);
    // Each thread writes only its own results slot, so the slots need no lock. runRows itself runs
    // concurrently, so whatever it shares, such as the view or the stop flag, must be safe across
    // threads.
    std::vector<std::thread> threads;
    for (int k = 0; k < jobs; ++k)
        threads.emplace_back([&, k] { results[k] = runRows(shares[k]); });
    for (std::thread& thread : threads)
        thread.join();
    // Results are joined share by share, not in row order: the 7-row example yields 0,3,6,1,4,2,5.
    // ExitStatus reads only succeeded, so the order does not matter there.
    QList<Result> all;
    for (const QList<Result>& some : results)
        all += some;
    return all;
}

// What a command line of a job says; flags a job does not know are refused.
struct JobArguments
{
    // Lower-cased and one of the formats the caller allows; empty keeps the format from the
    // settings.
    QString format;
    // Absolute, resolved against the current directory.
    QString outFolder;
    bool besideSource = false;
    bool deleteSource = false;
    bool keepTree = false;
    QString existing; // empty: as the settings say
    // At least 1; RunSideBySide lowers it further to the number of sources.
    int jobs = 1;
    bool singlePass = false;
    QString preset; // a named set of edit options instead of the saved ones
    QString root;   // the folder the SOURCE files were found below (for --keep-tree)
    double previewSeconds = 0; // above 0: only a preview piece of this length
    // -1 when no @START was given; once START is given, it must be 0 or more.
    double previewStart = -1;
    // After parsing: URLs as given, absolute paths for files, and the videos found below each
    // folder.
    QStringList sources;
    // Index-parallel with sources, one entry per source.
    QStringList scanRoots; // for each source, the folder it was found in by a scan, or empty
    QString error;         // set when the command line is not usable
};

// Takes the list by value because it consumes it with takeFirst. convertFlags enables
// --beside-source and --delete-source and disables --single-pass, --preview and --preset; a flag
// outside the active set falls through to "unknown option".
JobArguments ParseJobArguments(QStringList arguments, const QStringList& formats, bool convertFlags)
{
    JobArguments parsed;
    // Refuses --out twice, --beside-source twice, or both together.
    bool placeChosen = false;
    // Returns a copy of what was parsed with error set; callers must check error before using any
    // other field.
    const auto fail = [&](const QString& message) {
        parsed.error = message;
        return parsed;
    };
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (argument == u"--format") {
            // The value is checked case-insensitively, so "MP4" is accepted and stored as "mp4". A
            // missing value fails without consuming anything.
            if (arguments.isEmpty() || !formats.contains(arguments.first().toLower()))
                return fail(QStringLiteral("--format needs one of ") + formats.join(u' '));
            parsed.format = arguments.takeFirst().toLower();
        } else if (argument == u"--out" || (convertFlags && argument == u"--beside-source")) {
            if (placeChosen)
                return fail(QStringLiteral("give --beside-source or --out once"));
            placeChosen = true;
            if (argument == u"--beside-source") {
                parsed.besideSource = true;
            } else {
                if (arguments.isEmpty())
                    return fail(QStringLiteral("--out needs a folder"));
                parsed.outFolder = QFileInfo(arguments.takeFirst()).absoluteFilePath();
            }
        } else if (convertFlags && argument == u"--delete-source") {
            parsed.deleteSource = true;
        } else if (argument == u"--jobs") {
            bool ok = false;
            // A missing value gives 0 with ok false; "abc" fails toInt. Both are refused below.
            parsed.jobs = arguments.isEmpty() ? 0 : arguments.takeFirst().toInt(&ok);
            if (!ok || parsed.jobs < 1)
                return fail(QStringLiteral("--jobs needs a number of 1 or more"));
        } else if (!convertFlags && argument == u"--single-pass") {
            parsed.singlePass = true;
        } else if (!convertFlags && argument == u"--preview") {
            // "10" gives 10 seconds from -1; "10@5" gives 10 seconds from 5. "10@" fails to parse
            // its empty start, "10@-1" is refused by the START-below-0 rule, and "0" fails the
            // seconds-above-0 rule.
            const QString value = arguments.isEmpty() ? QString() : arguments.takeFirst();
            bool secondsOk = false;
            bool startOk = true;
            parsed.previewSeconds = value.section(u'@', 0, 0).toDouble(&secondsOk);
            if (value.contains(u'@'))
                parsed.previewStart = value.section(u'@', 1).toDouble(&startOk);
            if (!secondsOk || !startOk || parsed.previewSeconds <= 0 || parsed.previewStart < -1 ||
                (value.contains(u'@') && parsed.previewStart < 0))
                return fail(QStringLiteral("--preview needs SECONDS or SECONDS@START"));
        } else if (!convertFlags && argument == u"--preset") {
            if (arguments.isEmpty())
                return fail(QStringLiteral("--preset needs a name"));
            parsed.preset = arguments.takeFirst();
        } else if (argument == u"--root") {
            if (arguments.isEmpty())
                return fail(QStringLiteral("--root needs a folder"));
            parsed.root = QFileInfo(arguments.takeFirst()).absoluteFilePath();
        } else if (argument == u"--keep-tree") {
            parsed.keepTree = true;
        } else if (argument == u"--existing") {
            const QString word = arguments.isEmpty() ? QString() : arguments.takeFirst();
            if (word != u"overwrite" && word != u"rename" && word != u"skip")
                return fail(QStringLiteral("--existing needs overwrite, rename or skip"));
            parsed.existing = word;
        } else if (argument == u"--") {
            parsed.sources += arguments;
            arguments.clear();
        } else if (argument.startsWith(u"--")) {
            return fail(QStringLiteral("unknown option ") + argument);
        } else {
            parsed.sources << argument;
        }
    }
    // Checked before expansion, so this error means nothing at all was given, not that the folders
    // were empty.
    if (parsed.sources.isEmpty())
        return fail(QStringLiteral("no SOURCE given"));
    QStringList sources;
    for (const QString& source : std::as_const(parsed.sources)) {
        // A word containing "://" is kept as a URL, unscanned and without a scan root.
        if (source.contains(QStringLiteral("://"))) {
            sources << source;
            parsed.scanRoots << QString();
        } else if (QFileInfo(source).isDir()) {
            const QString root = QFileInfo(source).absoluteFilePath();
            for (const QString& video : ScanFolderForVideos(root)) {
                sources << video;
                parsed.scanRoots << root;
            }
        } else {
            // A plain file gets the --root folder, or an empty root when none was given.
            sources << QFileInfo(source).absoluteFilePath();
            parsed.scanRoots << parsed.root;
        }
    }
    parsed.sources = sources;
    // Watch compares against this exact text to accept watched folders that are still empty, so
    // changing the wording here means changing it there too.
    if (parsed.sources.isEmpty())
        return fail(QStringLiteral("no video found in the SOURCE folders"));
    return parsed;
}

// What to do with outputs from before: as the command line says, else as the window saved it.
ExistingFiles ExistingOf(const QString& word, const SettingsFile& settings, const QString& section)
{
    // A word from the command line beats the saved choice.
    if (!word.isEmpty())
        return ExistingFilesFromWord(word);
    // A saved "b" means Rename and "c" means Skip; anything else, including a missing key, means
    // Overwrite.
    const QString saved = settings.ReadSetting(section, SettingKeys::ExistingOutputs);
    return saved == u"b" ? ExistingFiles::Rename
                         : (saved == u"c" ? ExistingFiles::Skip : ExistingFiles::Overwrite);
}

// 0 when every entry succeeded, 1 when any failed, 130 when a signal ended the job.
template <typename Result> int ExitStatus(const QList<Result>& results)
{
    // The signal check comes first, so a stopped run exits 130 even if every entry that finished
    // succeeded.
    if (ToolShutdownRequested())
        return 130;
    // Any single failed entry gives 1; an empty result list gives 0.
    for (const Result& result : results) {
        if (!result.succeeded)
            return 1;
    }
    return 0;
}

// Builds the options from the saved window choices first, then lets the command line override
// them.
int Convert(const QStringList& arguments)
{
    SettingsFile settings(SettingsPath());
    const StartupChoices choices = ReadStartupChoices(settings, DefaultSaveFolder());
    ConvertOptions options;
    // The saved place is the default; --beside-source or --out below replaces it, and the parser
    // never lets both through.
    options.savePlace =
        choices.convertSaveBesideSource ? SavePlace::BesideSource : SavePlace::IntoFolder;
    options.saveFolder = choices.convertSaveFolder;
    options.toolFolder = ToolFolder();
    options.logsFolder = LogsFolder();
    EditOptions editOptions; // the "多线程" and "GPU加速" choices live among them
    editOptions.Restore(settings);
    options.globalToolOptions = editOptions.GlobalToolOptions();
    options.rewrite.hostSuffix =
        settings.ReadSetting(SettingKeys::ConvertSection, SettingKeys::StreamHostSuffix);
    options.rewrite.replacementLabel =
        settings.ReadSetting(SettingKeys::ConvertSection, SettingKeys::StreamReplacementHost);

    const JobArguments parsed =
        ParseJobArguments(arguments, {"mp4", "flv", "mov", "mkv", "ts", "wmv", "mp3"}, true);
    if (!parsed.error.isEmpty())
        return UsageError(parsed.error);
    if (!parsed.format.isEmpty())
        options.targetFormat = parsed.format;
    if (parsed.besideSource)
        options.savePlace = SavePlace::BesideSource;
    if (!parsed.outFolder.isEmpty()) {
        options.savePlace = SavePlace::IntoFolder;
        options.saveFolder = parsed.outFolder;
    }
    options.deleteSource = parsed.deleteSource;
    options.scanRoots = parsed.scanRoots;
    // Keeping the folder tree is on when either the command line or the saved setting "y" asks for
    // it; the command line cannot turn a saved "y" off.
    options.keepTree = parsed.keepTree || settings.ReadSetting(SettingKeys::ConvertSection,
                                                               SettingKeys::KeepTree) == u"y";
    options.existing = ExistingOf(parsed.existing, settings, SettingKeys::ConvertSection);
    const QStringList& sources = parsed.sources;

    // The folder must exist before outputs are planned into it; beside-source outputs need no
    // folder made here.
    if (options.savePlace == SavePlace::IntoFolder)
        EnsureFolder(options.saveFolder);
    // Planned once for all sources before any thread starts; every thread then receives the same
    // plan along with its own rows.
    const PlannedOutputs planned = PlanOutputs(sources, options);
    ConsoleJobView view(sources);
    // Follows --jobs, not the thread count, so --jobs 4 with a single source still shows counts
    // instead of percent.
    view.setParallel(parsed.jobs > 1);
    // A single flag shared by every thread's ConvertJob.
    StopFlag stop{false};
    const QList<ConvertEntryResult> results = RunSideBySide<ConvertEntryResult>(
        parsed.jobs, static_cast<int>(sources.size()), [&](const QList<int>& rows) {
            // Each thread gets its own runner, while the view and the stop flag are shared.
            ProcessToolRunner runner(ToolPath(), ToolFolder());
            return ConvertJob(runner, view, stop).Run(sources, options, rows, planned);
        });
    view.flush();
    return ExitStatus(results);
}

// "edit --preview": one piece of one video, edited, into the folder given; its path printed.
int Preview(const JobArguments& parsed, const EditSettings& edit)
{
    // Counted after folder expansion, so a folder holding two videos is refused here.
    if (parsed.sources.size() != 1 || parsed.outFolder.isEmpty())
        return UsageError(QStringLiteral("--preview takes one SOURCE and --out DIR"));
    // Exit 1, not 2, when the work folder cannot be made: the command line itself was fine.
    WorkFolder work(RunDirectory(), QStringLiteral("v_tempx"));
    if (!work.isValid()) {
        std::fprintf(stderr, "lanying-cli: cannot make a work folder in %s\n",
                     RunDirectory().toLocal8Bit().constData());
        return 1;
    }
    PreviewRequest request;
    request.source = parsed.sources.first();
    request.settings = edit;
    request.seconds = parsed.previewSeconds;
    request.start = parsed.previewStart;
    request.folder = parsed.outFolder;
    request.workFolder = work.path() + QStringLiteral("preview/");
    EnsureFolder(request.folder);
    StopFlag end{false};
    ProcessToolRunner runner(ToolPath(), ToolFolder());
    const PreviewPiece piece = RenderPreview(runner, request, end);
    // Status and reason are joined with a full-width colon, in the style of the window's texts.
    if (!piece.ok) {
        QTextStream(stderr) << "lanying-cli: " << piece.status << QStringLiteral("：")
                            << piece.log.reason << '\n';
        return 1;
    }
    // Notes go to standard error so that standard output carries nothing but the piece's path for
    // a script to read.
    for (const QString& note : piece.notes)
        QTextStream(stderr) << "lanying-cli: " << note << '\n';
    QTextStream(stdout) << piece.path << '\n';
    return 0;
}

// Edit options come from a preset or config.ini; folders, keep-tree and the handling of existing
// files always come from config.ini.
int Edit(const QStringList& arguments)
{
    SettingsFile settings(SettingsPath());
    const StartupChoices choices = ReadStartupChoices(settings, DefaultSaveFolder());
    const JobArguments parsed =
        ParseJobArguments(arguments, {"mp4", "flv", "mov", "mkv", "ts", "wmv"}, false);
    if (!parsed.error.isEmpty())
        return UsageError(parsed.error);
    // The options come from a named set when one is given, else as the window saved them.
    const QString presetPath =
        parsed.preset.isEmpty() ? QString() : Presets::PathOf(RunDirectory(), parsed.preset);
    // A named preset whose file is missing is a usage error (exit 2), not a silent fallback to the
    // saved options.
    if (!presetPath.isEmpty() && !QFileInfo::exists(presetPath))
        return UsageError(QStringLiteral("no preset named ") + parsed.preset);
    // With a preset, this file replaces config.ini for the edit options and the single-pass flag
    // only.
    const SettingsFile optionSource(presetPath.isEmpty() ? SettingsPath() : presetPath);
    EditSettings edit;
    edit.options.Restore(optionSource);
    edit.saveFolder = choices.editSaveFolder;
    edit.logsFolder = LogsFolder();
    edit.customCommandsFile = CustomCommandsPath();
    // The font the window chose for the scrolling text, or one for Chinese.
    if (edit.options.isTicked(kSubtitleBox)) {
        // Fonts are scanned only when the subtitle box is ticked. If FontSelection returns an
        // index outside the list, value yields a default-constructed entry.
        const QList<FontEntry> fonts = ScanFonts(FontFolders());
        edit.subtitleFont = fonts.value(FontSelection(fonts, choices.subtitleFontName));
    }

    if (!parsed.format.isEmpty())
        edit.targetFormat = parsed.format;
    if (!parsed.outFolder.isEmpty())
        edit.saveFolder = parsed.outFolder;
    edit.scanRoots = parsed.scanRoots;
    // On when the command line asks for it or the option source (the preset if one was given) says
    // "y".
    edit.singlePass =
        parsed.singlePass ||
        optionSource.ReadSetting(SettingKeys::EditSection, SettingKeys::SinglePass) == u"y";
    edit.keepTree = parsed.keepTree ||
                    settings.ReadSetting(SettingKeys::EditSection, SettingKeys::KeepTree) == u"y";
    edit.existing = ExistingOf(parsed.existing, settings, SettingKeys::EditSection);
    const QStringList& sources = parsed.sources;
    // Captured here for the "选项：" line printed before the run.
    const QStringList ticked = edit.options.TickedCaptions();
    // Both checks run before any entry starts, and each refuses the whole run with exit 2.
    if (!edit.options.StartEnabled(static_cast<int>(sources.size())))
        return UsageError(QStringLiteral("no edit option is ticked in the settings file"));
    if (const QString problem = EditStartProblem(edit.options); !problem.isEmpty())
        return UsageError(problem);
    // An unbalanced quote in the custom commands stops the run before any entry is touched.
    if (edit.options.isTicked(kCustomCommandsBox)) {
        const QString unbalanced =
            CustomCommands::UnbalancedLine(CustomCommands::Read(edit.customCommandsFile));
        if (!unbalanced.isEmpty())
            return UsageError(QStringLiteral("自定义命令中这一行的引号不成对：") + unbalanced);
    }

    // A preview skips planning and the ordered lines entirely.
    if (parsed.previewSeconds > 0)
        return Preview(parsed, edit);

    if (!g_timeStampLines) // a watch's lines are one per file
    QTextStream(stdout) << QStringLiteral("选项：") << ticked.join(QStringLiteral("、")) << '\n';
    const PlannedOutputs planned = PlanEditOutputs(sources, edit);
    ConsoleJobView view(sources);
    view.setParallel(parsed.jobs > 1);
    StopFlag stop{false};
    // Each thread copies the settings and sets its own workFolder on the copy, so the shared edit
    // settings are never written from several threads.
    const QList<EditEntryResult> results = RunSideBySide<EditEntryResult>(
        parsed.jobs, static_cast<int>(sources.size()), [&](const QList<int>& rows) {
            // Each share of the rows works in a folder of its own.
            WorkFolder work(RunDirectory(), QStringLiteral("v_tempx"));
            if (!work.isValid()) {
                std::fprintf(stderr, "lanying-cli: cannot make a work folder in %s\n",
                             RunDirectory().toLocal8Bit().constData());
                // That share's rows are not run; it contributes one default-constructed result in
                // their place.
                return QList<EditEntryResult>{EditEntryResult{}};
            }
            EditSettings own = edit;
            own.workFolder = work.path();
            ProcessToolRunner runner(ToolPath(), ToolFolder());
            return EditJob(runner, view, stop).Run(sources, own, rows, planned);
        });
    view.flush();
    return ExitStatus(results);
}

// Prints one line per output, and the reasons of those that failed.
class ConsoleMergeView : public MergeView
{
public:
    // Both the progress count and the ordered lines are sized by the number of planned outputs,
    // not by the number of first videos.
    explicit ConsoleMergeView(int outputs) : m_outputs(outputs), m_lines(outputs) {}

    // The count passed in is ignored; progress always shows m_outputs.
    void setBatch(int entry, int) override
    {
        std::lock_guard lock(m_mutex);
        m_entry = entry;
    }
    // With several threads, the percent shown is whichever thread reported last.
    void setRunPercent(int percent) override
    {
        std::lock_guard lock(m_mutex);
        if (!m_progressShown)
            return;
        std::fprintf(stderr, "\r%d / %d  %3d %%", m_entry, m_outputs, percent);
        std::fflush(stderr);
    }
    // Durations have no place on the console.
    void setDuration(List, int, const QString&) override {}
    // Lines come out in output order, whichever of those made side by side ends first.
    void outputFinished(const MergeOutputResult& result) override
    {
        std::lock_guard lock(m_mutex);
        if (m_progressShown)
            std::fprintf(stderr, "\r\033[K");
        // Failures print their reason and command, and successes with a note print it, all on
        // standard error; every output also gets its ordered "status<TAB>path" line on standard
        // output.
        if (!result.succeeded) {
            QTextStream err(stderr);
            err << "lanying-cli: " << result.output << ": " << result.log.reason << '\n';
            if (!result.log.command.isEmpty())
                err << "  " << result.log.command << '\n';
        } else if (!result.note.isEmpty()) {
            QTextStream(stderr) << "lanying-cli: " << result.output << ": " << result.note << '\n';
        }
        // result.index must be the zero-based position among the planned outputs; an index that
        // never arrives holds back every later line until flush.
        m_lines.add(result.index, result.status + u'\t' + result.output);
    }
    void flush()
    {
        std::lock_guard lock(m_mutex);
        m_lines.flush();
    }

private:
    std::mutex m_mutex;
    int m_outputs = 0;
    OrderedLines m_lines;
    int m_entry = 0;
    bool m_progressShown = ::isatty(STDERR_FILENO) == 1;
};

// Uses its own parser rather than ParseJobArguments: no folder expansion, no --keep-tree, no "--",
// and sources are split at --second.
int Merge(QStringList arguments)
{
    SettingsFile settings(SettingsPath());
    const StartupChoices choices = ReadStartupChoices(settings, DefaultSaveFolder());
    EditOptions editOptions;
    editOptions.Restore(settings);
    MergeSettings merge;
    merge.saveFolder = choices.mergeSaveFolder;
    merge.globalToolOptions = editOptions.GlobalToolOptions();
    // The title source and transition default to the window's saved choices; the flags below
    // override them.
    merge.titleFrom = editOptions.isTicked(kMergeTitleFromSecondButton)
                          ? MergeSettings::TitleFrom::Second
                          : MergeSettings::TitleFrom::First;
    merge.transition = editOptions.isTicked(kMergeTransitionBox);
    merge.transitionIndex = editOptions.value(kMergeTransition).toInt();
    merge.runDirectory = RunDirectory();
    merge.logsFolder = LogsFolder();
    // An empty word means the saved choice, unless --existing overrides it later.
    merge.existing = ExistingOf({}, settings, SettingKeys::MergeSection);
    QStringList first;
    QStringList second;
    bool inSecond = false;
    int jobs = 1;
    const QStringList formats{"mp4", "flv", "mov", "mkv", "ts", "wmv"};
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        // A missing value reads as an empty string, which each check below then refuses (an empty
        // --format is not in the list, for example).
        const auto value = [&]() {
            return arguments.isEmpty() ? QString() : arguments.takeFirst();
        };
        if (argument == u"--format") {
            merge.targetFormat = value().toLower();
            if (!formats.contains(merge.targetFormat))
                return UsageError(QStringLiteral("--format needs one of ") + formats.join(u' '));
        } else if (argument == u"--out") {
            const QString folder = value();
            if (folder.isEmpty())
                return UsageError(QStringLiteral("--out needs a folder"));
            merge.saveFolder = QFileInfo(folder).absoluteFilePath();
        } else if (argument == u"--join-all-first") {
            merge.joinAllFirst = true;
        } else if (argument == u"--join-all-second") {
            merge.joinAllSecond = true;
        } else if (argument == u"--title-from") {
            const QString from = value();
            if (from != u"first" && from != u"second")
                return UsageError(QStringLiteral("--title-from needs first or second"));
            merge.titleFrom = from == u"first" ? MergeSettings::TitleFrom::First
                                               : MergeSettings::TitleFrom::Second;
        } else if (argument == u"--transition") {
            const QString name = value();
            // "none" turns the transition off; "random" turns it on with index 0. A named one,
            // matched by name or display name, gets its position in TransitionTable plus one, so
            // the table's first entry is 1.
            merge.transition = name != u"none";
            merge.transitionIndex = 0;
            if (name != u"none" && name != u"random") {
                const QList<Transition>& table = TransitionTable();
                const auto found =
                    std::find_if(table.begin(), table.end(), [&](const Transition& transition) {
                        return transition.name == name || transition.displayName == name;
                    });
                if (found == table.end())
                    return UsageError(QStringLiteral("unknown transition ") + name);
                merge.transitionIndex = static_cast<int>(found - table.begin()) + 1;
            }
        } else if (argument == u"--jobs") {
            bool ok = false;
            jobs = value().toInt(&ok);
            if (!ok || jobs < 1)
                return UsageError(QStringLiteral("--jobs needs a number of 1 or more"));
        } else if (argument == u"--existing") {
            const QString word = value();
            if (word != u"overwrite" && word != u"rename" && word != u"skip")
                return UsageError(QStringLiteral("--existing needs overwrite, rename or skip"));
            merge.existing = ExistingFilesFromWord(word);
        } else if (argument == u"--second") {
            inSecond = true;
        } else if (argument.startsWith(u"--")) {
            return UsageError(QStringLiteral("unknown option ") + argument);
        } else {
            (inSecond ? second : first) << QFileInfo(argument).absoluteFilePath();
        }
    }
    if (first.isEmpty() || second.isEmpty())
        return UsageError(QStringLiteral("give FIRST videos, then --second and SECOND videos"));
    // Planned once before the threads, like the other jobs.
    const PlannedOutputs planned = PlanMergeOutputs(first, second, merge);
    // With --join-all-first, all first videos form one unit, so only one thread gets work however
    // large --jobs is.
    const int firstUnits = merge.joinAllFirst ? 1 : static_cast<int>(first.size());
    ConsoleMergeView view(static_cast<int>(planned.paths.size()));
    StopFlag stop{false};
    // Side by side, each thread makes the outputs of its share of the first units.
    const QList<MergeOutputResult> results =
        RunSideBySide<MergeOutputResult>(jobs, firstUnits, [&](const QList<int>& rows) {
            // MergeJob takes unit numbers starting at 1, so share rows {0,2} become units {1,3}.
            QList<int> units;
            for (const int row : rows)
                units << row + 1;
            ProcessToolRunner runner(ToolPath(), ToolFolder());
            return MergeJob(runner, view, stop).Run(first, second, merge, units, planned);
        });
    view.flush();
    return ExitStatus(results);
}

// Ctrl-C or a stop from outside: the running tool is ended (the runner watches the flag), the
// entry's partial file removed, and the job returns.
void EndTheJob(int)
{
    // The handler only sets the request; ExitStatus, the runner and the watch's timer all read it
    // through ToolShutdownRequested.
    RequestToolShutdown();
}

// Where a source goes after a checked result with "--then move DIR": the same place below DIR
// as below the watched folder. Never over a file that is there.
bool MoveSource(const QString& source, const QString& root, const QString& target)
{
    // For example, with root /w, source /w/a/b.mp4 and target /d, the source is placed at
    // /d/a/b.mp4.
    const QString relative = QDir(root).relativeFilePath(source);
    QString placed = QDir(target).filePath(relative);
    // Makes the missing parent folders below the target first.
    QDir().mkpath(QFileInfo(placed).absolutePath());
    // Tries "b (2).mp4", then "b (3).mp4" and so on. completeBaseName keeps every dot but the
    // last, so "x.tar.mp4" becomes "x.tar (2).mp4".
    for (int n = 2; QFileInfo::exists(placed); ++n) {
        const QFileInfo info(QDir(target).filePath(relative));
        placed = info.absolutePath() + u'/' + info.completeBaseName() +
                 QStringLiteral(" (%1).").arg(n) + info.suffix();
    }
    // A rename is tried first. If both the rename and the copy-then-remove fail, it returns false;
    // a copy that succeeded is left in place when the remove fails.
    if (QFile::rename(source, placed))
        return true;
    // Another file system: a whole copy first, the source removed only after it.
    return QFile::copy(source, placed) && QFile::remove(source);
}

// "watch convert|edit": the subcommand over every complete video below the folders, now and as
// they come, until a signal ends it (exit 130; the entry in work is taken up at the next start).
int Watch(QStringList arguments)
{
    // The first word picks the subcommand; the remaining options are sorted into the watch's own
    // and those passed on to the job.
    if (arguments.isEmpty() || (arguments.first() != u"convert" && arguments.first() != u"edit"))
        return UsageError(QStringLiteral("watch needs convert or edit"));
    const QString job = arguments.takeFirst();
    const bool convert = job == u"convert";
    int settle = 5;
    QString then = QStringLiteral("keep");
    QString moveTo;
    QString out;
    QStringList jobArguments;
    QStringList folders;
    // Options whose value is passed on to the job. --preset is passed for convert too, where the
    // parse check below refuses it.
    const QStringList valued{"--format", "--out", "--jobs", "--existing", "--preset"};
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (argument == u"--settle") {
            bool ok = false;
            // A missing value gives -1 with ok false, and both are refused.
            settle = arguments.isEmpty() ? -1 : arguments.takeFirst().toInt(&ok);
            if (!ok || settle < 0)
                return UsageError(QStringLiteral("--settle needs a number of seconds"));
        } else if (argument == u"--then") {
            // "--then move" must be followed by a folder that does not start with "--"; the folder
            // is made absolute afterwards.
            then = arguments.isEmpty() ? QString() : arguments.takeFirst();
            if (then == u"move")
                moveTo = arguments.isEmpty() ? QString() : arguments.takeFirst();
            if ((then != u"keep" && then != u"delete" && then != u"move") ||
                (then == u"move" && (moveTo.isEmpty() || moveTo.startsWith(u"--"))))
                return UsageError(QStringLiteral("--then needs keep, delete or move DIR"));
            moveTo = moveTo.isEmpty() ? QString() : QFileInfo(moveTo).absoluteFilePath();
        } else if (argument == u"--root" || argument == u"--preview" ||
                   argument == u"--beside-source" || argument == u"--delete-source") {
            // The watch adds --root itself for each folder, and --then and --out take the place of
            // the source and placement flags.
            return UsageError(argument + QStringLiteral(" is not for watch (see --then and --out)"));
        } else if (valued.contains(argument)) {
            // A missing value is passed on as an empty string and caught by the parse check below.
            const QString value = arguments.isEmpty() ? QString() : arguments.takeFirst();
            jobArguments << argument << value;
            if (argument == u"--out")
                out = QFileInfo(value).absoluteFilePath();
        } else if (argument.startsWith(u"--")) {
            // Flags without values, such as --keep-tree or --single-pass, are passed on as they
            // are; unknown ones are refused by the parse check.
            jobArguments << argument;
        } else if (QFileInfo(argument).isDir()) {
            // Watched folders are cleaned absolute paths; anything that is not an existing folder
            // is refused.
            folders << QDir::cleanPath(QFileInfo(argument).absoluteFilePath());
        } else {
            return UsageError(argument + QStringLiteral(" is not a folder"));
        }
    }
    if (folders.isEmpty())
        return UsageError(QStringLiteral("watch needs a FOLDER"));
    // The outputs must not come back as sources: they go to a folder given here, which is
    // never watched even when it lies below a watched one.
    if (out.isEmpty())
        return UsageError(QStringLiteral("watch needs --out DIR"));
    // A dry parse that checks the job's options before watching starts. The folders go after "--"
    // so that a folder name starting with "--" is not read as an option.
    const JobArguments checked = ParseJobArguments(
        jobArguments + QStringList{QStringLiteral("--")} + folders,
        convert ? QStringList{"mp4", "flv", "mov", "mkv", "ts", "wmv", "mp3"}
                : QStringList{"mp4", "flv", "mov", "mkv", "ts", "wmv"},
        convert);
    // Empty folders are accepted here because videos may arrive later.
    if (!checked.error.isEmpty() && checked.error != u"no video found in the SOURCE folders")
        return UsageError(checked.error);

    // From here on, the view's lines carry time stamps and Edit skips its options line.
    g_timeStampLines = true;
    FolderWatch::Settings settings;
    settings.folders = folders;
    settings.journalFolder = RunDirectory() + QStringLiteral("/data/watch");
    settings.settleSeconds = settle;
    // The output folder is never watched, and neither is the move target, so moved sources are not
    // picked up again.
    settings.skipFolders << out;
    if (!moveTo.isEmpty())
        settings.skipFolders << moveTo;
    // A file counts as ready only when probing gives a duration and the tool's console shows a
    // video stream; each check runs the tool once.
    settings.opens = [](const QString& path) {
        ProcessToolRunner runner(ToolPath(), ToolFolder());
        QString console;
        return !ProbeDuration(runner, QString(), path, &console).isEmpty() &&
               InputFactsOf(console).hasVideo();
    };
    // The run lambda reaches the watch through this pointer, which is set only after construction.
    // The first look is queued below, after that assignment.
    FolderWatch* watchRef = nullptr;
    settings.run = [&](const QStringList& files) {
        QHash<QString, QString> results;
        // A run per watched folder, so that --keep-tree knows where the tree starts.
        QHash<QString, QStringList> byRoot;
        for (const QString& file : files)
            byRoot[watchRef->rootOf(file)] << file;
        // Once a signal arrives, no further groups are started.
        for (auto it = byRoot.cbegin(); it != byRoot.cend() && !ToolShutdownRequested(); ++it) {
            {
                // Cleared before each run so that only this run's statuses are read afterwards.
                std::lock_guard lock(g_finalStatusesMutex);
                g_finalStatuses.clear();
            }
            // For example: "--out /o --root /w -- /w/a.mp4 /w/b.mp4".
            const QStringList line =
                jobArguments + QStringList{QStringLiteral("--root"), it.key(), QStringLiteral("--")} +
                it.value();
            // The exit code is not used; per-file outcomes come from g_finalStatuses instead.
            convert ? Convert(line) : Edit(line);
            std::lock_guard lock(g_finalStatusesMutex);
            for (const QString& file : it.value()) {
                if (!g_finalStatuses.contains(file) || ToolShutdownRequested())
                    continue; // not finished: done again at the next start
                const QString status = g_finalStatuses.value(file);
                // Only "任务完成", ">任务完成<" and "已跳过" count as good; a good file maps to an empty
                // string and a bad one keeps its status.
                const bool good = status == u"任务完成" || status == u">任务完成<" ||
                                  status == u"已跳过";
                results.insert(file, good ? QString() : status);
                // Deleting or moving touches only good sources; failed ones stay where they are.
                if (good && then == u"delete")
                    QFile::remove(file);
                else if (good && then == u"move" && !MoveSource(file, it.key(), moveTo))
                    QTextStream(stderr) << "lanying-cli: " << file
                                        << QStringLiteral("：无法移到 ") << moveTo << '\n';
            }
        }
        return results;
    };
    QTextStream(stderr) << QStringLiteral("lanying-cli: 正在监视：") << folders.join(QStringLiteral("、"))
                        << '\n';
    FolderWatch watch(settings);
    watchRef = &watch;
    // A signal ends the watch between looks (a running job ends its tool itself).
    QTimer ending;
    // The handler only sets the request, so this 200 ms timer is what turns it into an exit of the
    // event loop.
    QObject::connect(&ending, &QTimer::timeout, [] {
        if (ToolShutdownRequested())
            QCoreApplication::exit(130);
    });
    ending.start(200);
    // Queued, so the first look runs only once exec has started the loop.
    QMetaObject::invokeMethod(&watch, &FolderWatch::look, Qt::QueuedConnection);
    const int status = QCoreApplication::exec();
    // A signal gives 130 whatever code the loop ended with.
    return ToolShutdownRequested() ? 130 : status;
}

} // namespace

// "presets": lists the named sets of edit options; "presets save NAME" makes one of the options
// saved in config.ini, "presets delete NAME" removes one.
int PresetsCommand(const QStringList& arguments)
{
    // With no arguments, the preset names are listed, one per line.
    const QString run = RunDirectory();
    if (arguments.isEmpty()) {
        QTextStream out(stdout);
        for (const QString& name : Presets::Names(run))
            out << name << '\n';
        return 0;
    }
    // Exactly two words are required, and the first must be save or delete.
    if (arguments.size() != 2 || (arguments[0] != u"save" && arguments[0] != u"delete"))
        return UsageError(QStringLiteral("presets takes nothing, save NAME or delete NAME"));
    const QString& name = arguments[1];
    if (arguments[0] == u"save") {
        // The preset is made from the options currently saved in config.ini.
        if (!Presets::SaveFrom(SettingsFile(SettingsPath()), run, name)) {
            std::fputs("lanying-cli: the preset could not be written\n", stderr);
            return 1;
        }
        return 0;
    }
    // Remove returning false is reported as no preset with that name, with exit 1.
    if (!Presets::Remove(run, name)) {
        QTextStream(stderr) << "lanying-cli: no preset named " << name << '\n';
        return 1;
    }
    return 0;
}

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    // The same handler serves Ctrl-C (SIGINT) and SIGTERM; no signals are blocked while it runs.
    struct sigaction action = {};
    action.sa_handler = EndTheJob;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // Runs before any command is looked at, so it happens even for presets and --help.
    WorkFolder::RemoveLeftovers(RunDirectory());
    // Kept as a local for the whole of main, so it lives until main returns.
    const TemporaryRecord temporaries(RunDirectory());
    // Drops the program name, leaving the command as the first word.
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty())
        return UsageError(QStringLiteral("no command given"));
    const QString command = arguments.takeFirst();
    if (command == u"convert")
        return Convert(arguments);
    if (command == u"edit")
        return Edit(arguments);
    if (command == u"merge")
        return Merge(arguments);
    if (command == u"presets")
        return PresetsCommand(arguments);
    if (command == u"watch")
        return Watch(arguments);
    // Help goes to standard output with exit 0, unlike a usage error, which goes to standard error
    // with exit 2.
    if (command == u"--help" || command == u"-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    return UsageError(QStringLiteral("unknown command ") + command);
}
