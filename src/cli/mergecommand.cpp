// lanying-cli merge: every FIRST video joined with every SECOND one.
#include "clicommon.h"
#include "commands.h"

#include "edit/editcontrols.h"
#include "edit/editoptions.h"
#include "merge/mergejob.h"
#include "merge/transitiontable.h"
#include "settings/rundirectory.h"
#include "settings/settingkeys.h"
#include "settings/settingsfile.h"
#include "settings/startupchoices.h"
#include "tool/toolrunner.h"

#include <QCommandLineParser>
#include <QFileInfo>

using namespace EditControl;

namespace {

// Prints one line per output, and the reasons of those that failed.
class ConsoleMergeView : public MergeView
{
public:
    // m_lines is sized by the number of planned outputs, and each result is placed at its own
    // index.
    explicit ConsoleMergeView(int outputs) : m_outputs(outputs), m_lines(outputs) {}

    // Only the entry number is kept, for the progress line; the second value is ignored.
    void setBatch(int entry, int) override
    {
        std::lock_guard lock(m_mutex);
        m_entry = entry;
    }
    // The progress line is drawn only when stderr is a terminal. It returns to the start of the
    // line each time: entry 3 of 8 at 42 percent prints "3 / 8   42 %".
    void setRunPercent(int percent) override
    {
        std::lock_guard lock(m_mutex);
        if (!m_progressShown)
            return;
        std::fprintf(stderr, "\r%d / %d  %3d %%", m_entry, m_outputs, percent);
        std::fflush(stderr);
    }
    void setDuration(List, int, const QString&) override {}
    // Lines come out in output order, whichever of those made side by side ends first.
    void outputFinished(const MergeOutputResult& result) override
    {
        // Every callback takes the mutex, because the parallel shares report from several threads.
        // On a terminal, the progress line is erased ("\r" then clear-to-end) before a message is
        // written.
        std::lock_guard lock(m_mutex);
        if (m_progressShown)
            std::fprintf(stderr, "\r\033[K");
        if (!result.succeeded) {
            QTextStream err(stderr);
            err << "lanying-cli: " << result.output << ": " << result.log.reason << '\n';
            if (!result.log.command.isEmpty())
                err << "  " << result.log.command << '\n';
        } else if (!result.note.isEmpty()) {
            QTextStream(stderr) << "lanying-cli: " << result.output << ": " << result.note << '\n';
        }
        // The fourth field carries the note when the output succeeded and the failure reason when
        // it did not.
        m_lines.add(result.index, {result.status,
                                   {},
                                   result.output,
                                   result.succeeded ? result.note : result.log.reason,
                                   result.outcome,
                                   0});
    }
    // Writes out the lines held in m_lines, under the same lock as the callbacks.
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
    // Whether stderr is a terminal is decided once, when the view is built.
    bool m_progressShown = ::isatty(STDERR_FILENO) == 1;
};

// What the window saved for its merges, which the command line's options change; with
// `defaults`, only the save folder and where the work goes (the rest as a first start has it).
MergeSettings SavedMergeSettings(bool defaults)
{
    // With `defaults`, the edit options are not restored and the stored orientation is not read.
    // The save folder still comes from the startup choices.
    SettingsFile settings(SettingsPath());
    const StartupChoices choices = ReadStartupChoices(settings, DefaultSaveFolder());
    EditOptions editOptions;
    if (!defaults)
        editOptions.Restore(settings);
    MergeSettings merge;
    merge.saveFolder = choices.mergeSaveFolder;
    merge.globalToolOptions = editOptions.GlobalToolOptions();
    merge.titleFrom = editOptions.isTicked(kMergeTitleFromSecondButton)
                          ? MergeSettings::TitleFrom::Second
                          : MergeSettings::TitleFrom::First;
    merge.transition = editOptions.isTicked(kMergeTransitionBox);
    // The stored value is turned into a number with toInt, so text that is not a number gives
    // index 0.
    merge.transitionIndex = editOptions.value(kMergeTransition).toInt();
    if (!defaults)
        OrientationFromWord(
            settings.ReadSetting(SettingKeys::MergeSection, SettingKeys::MergeOrientation),
            &merge.orientation);
    merge.runDirectory = RunDirectory();
    merge.logsFolder = LogsFolder();
    merge.existing = ExistingOf({});
    return merge;
}

// The options of merge, which may stand before --second or after it.
struct MergeOptions
{
    // One MergeOptions parses both parts of the command line, before and after --second, with the
    // same parser.
    SharedOptions shared{{"mp4", "flv", "mov", "mkv", "ts", "wmv"},
                         QStringLiteral("Makes the outputs of N first videos at once.")};
    QCommandLineOption joinFirst{QStringLiteral("join-all-first"),
                                 QStringLiteral("The FIRST videos joined into one first.")};
    QCommandLineOption joinSecond{QStringLiteral("join-all-second"),
                                  QStringLiteral("The SECOND videos joined into one first.")};
    QCommandLineOption titleFrom{QStringLiteral("title-from"),
                                 QStringLiteral("Whose name the new title takes: first or second."),
                                 QStringLiteral("WHICH")};
    QCommandLineOption transition{QStringLiteral("transition"), TransitionHelp(),
                                  QStringLiteral("NAME")};
    QCommandLineOption orientation{
        QStringLiteral("orientation"),
        QStringLiteral("The outputs' shape: follow (the first video's), landscape or portrait."),
        QStringLiteral("WHICH")};
    QCommandLineOption json{QStringLiteral("json"),
                            QStringLiteral("One JSON object per output instead of a line.")};
    QCommandLineOption noSaved{
        QStringLiteral("no-saved-options"),
        QStringLiteral("Starts from the defaults instead of the choices the window saved.")};

    // The help lists "none" and "random" first, then each name in TransitionTable, joined by "|".
    static QString TransitionHelp()
    {
        QStringList names{QStringLiteral("none"), QStringLiteral("random")};
        for (const Transition& each : TransitionTable())
            names << each.name;
        return QStringLiteral("The transition at each join: ") + names.join(u'|') + u'.';
    }

    void addTo(QCommandLineParser& parser) const
    {
        parser.setApplicationDescription(QStringLiteral(
            "Joins every FIRST video with every SECOND one into {i}_{j}_{title}.{ext}."));
        shared.addTo(parser);
        parser.addOptions(
            {joinFirst, joinSecond, titleFrom, transition, orientation, json, noSaved});
        OptionLine::AddTo(parser, OptionLine::Job::Merge);
        parser.addPositionalArgument(QStringLiteral("FIRST"), QStringLiteral("The first videos."),
                                     QStringLiteral("FIRST..."));
        // "--second" is listed as a positional argument only for the help text; MergeCommand
        // splits the arguments at it before parsing.
        parser.addPositionalArgument(QStringLiteral("--second"),
                                     QStringLiteral("Then the second videos."),
                                     QStringLiteral("--second SECOND..."));
    }

    // Changes the settings by the options of one part; what is wrong with them, or empty.
    QString read(const QCommandLineParser& parser, MergeSettings* merge, int* jobCount) const
    {
        // read runs once per part, so boolean options are ORed across the parts. A valued option
        // given in the second part overwrites the first part's value.
        QString existingWord;
        if (QString problem = shared.read(parser, &merge->targetFormat, &merge->saveFolder,
                                          jobCount, &existingWord);
            !problem.isEmpty())
            return problem;
        if (!existingWord.isEmpty())
            merge->existing = ExistingFilesFromWord(existingWord);
        // JsonLines is global, so --json in either part turns it on for the whole run.
        JsonLines() = JsonLines() || parser.isSet(json);
        merge->joinAllFirst = merge->joinAllFirst || parser.isSet(joinFirst);
        merge->joinAllSecond = merge->joinAllSecond || parser.isSet(joinSecond);
        if (parser.isSet(titleFrom)) {
            const QString from = parser.value(titleFrom);
            if (from != u"first" && from != u"second")
                return QStringLiteral("--title-from needs first or second");
            merge->titleFrom = from == u"first" ? MergeSettings::TitleFrom::First
                                                : MergeSettings::TitleFrom::Second;
        }
        if (parser.isSet(orientation) &&
            !OrientationFromWord(parser.value(orientation), &merge->orientation))
            return QStringLiteral("--orientation needs follow, landscape or portrait");
        if (parser.isSet(transition)) {
            const QString name = parser.value(transition);
            // "none" turns the transition off. "random" keeps it on with index 0. A named
            // transition gets its table position plus one, so the third table entry gives 3.
            merge->transition = name != u"none";
            merge->transitionIndex = 0;
            if (name != u"none" && name != u"random") {
                const QList<Transition>& table = TransitionTable();
                const auto found =
                    std::find_if(table.begin(), table.end(), [&](const Transition& each) {
                        // A transition is matched by either its internal name or its display name.
                        return each.name == name || each.displayName == name;
                    });
                if (found == table.end())
                    return QStringLiteral("unknown transition ") + name;
                merge->transitionIndex = static_cast<int>(found - table.begin()) + 1;
            }
        }
        return {};
    }
};

// Makes the outputs, `jobCount` first units at once; the exit status.
int RunMerge(const QStringList& first, const QStringList& second, const MergeSettings& merge,
             int jobCount)
{
    // firstUnits is 1 when all FIRST videos are joined into one, else one per FIRST video.
    const PlannedOutputs planned = PlanMergeOutputs(first, second, merge);
    const int firstUnits = merge.joinAllFirst ? 1 : static_cast<int>(first.size());
    ConsoleMergeView view(static_cast<int>(planned.paths.size()));
    // Side by side, each thread makes the outputs of its share of the first units.
    const QList<MergeOutputResult> results =
        RunSideBySide<MergeOutputResult>(jobCount, firstUnits, [&](const QList<int>& rows) {
            // Rows start at 0 and units at 1: rows {0, 2} become units {1, 3}.
            QList<int> units;
            for (const int row : rows)
                units << row + 1;
            ProcessToolRunner runner(ToolPath(), ToolFolder(), CommandStop());
            return MergeJob(runner, view, CommandStop()).Run(first, second, merge, units, planned);
        });
    view.flush();
    return ExitStatus(results);
}

} // namespace

int MergeCommand(const QStringList& arguments)
{
    // --no-saved-options is looked for in the raw arguments, because the saved settings are loaded
    // before anything is parsed. Only an exact match counts.
    const bool defaults = arguments.contains(QStringLiteral("--no-saved-options"));
    MergeSettings merge = SavedMergeSettings(defaults);
    // FIRST videos, then --second and SECOND videos; the options may stand in either part.
    const qsizetype split = arguments.indexOf(QStringLiteral("--second"));
    const qsizetype end = arguments.indexOf(QStringLiteral("--"));
    // --second counts only when it stands before "--". For example, ["a.mp4", "--second", "b.mp4"]
    // gives parts ["a.mp4"] and ["b.mp4"]; with "--" before "--second" the whole list is one part.
    const bool twoParts = split >= 0 && (end < 0 || split < end);
    const QStringList parts[] = {twoParts ? arguments.mid(0, split) : arguments,
                                 twoParts ? arguments.mid(split + 1) : QStringList()};
    QCommandLineParser parser;
    const MergeOptions options;
    options.addTo(parser);
    QStringList first;
    QStringList second;
    int jobCount = 1;
    QList<OptionLine::Given> given;
    for (int part = 0; part < 2; ++part) {
        if (part == 1 && !twoParts)
            break;
        // QCommandLineParser takes the first element as the program name, so a name is put in
        // front of each part.
        if (!parser.parse(QStringList{QStringLiteral("lanying-cli merge")} + parts[part]))
            return UsageError(parser.errorText());
        if (parser.isSet(options.shared.help)) {
            QTextStream(stdout) << SharedOptions::HelpOf(
                parser, QStringLiteral("lanying-cli merge [options] FIRST... --second SECOND..."));
            return 0;
        }
        // Paths are made absolute, and each goes to FIRST or SECOND by the part it stood in.
        for (const QString& video : parser.positionalArguments())
            (part == 0 ? first : second) << QFileInfo(video).absoluteFilePath();
        if (const QString problem = options.read(parser, &merge, &jobCount); !problem.isEmpty())
            return UsageError(problem);
        // Option lines from both parts are gathered and applied together below.
        given += OptionLine::GivenIn(parser, OptionLine::Job::Merge);
    }
    // The tool choices are rebuilt only when some option line was given; otherwise
    // globalToolOptions stays as SavedMergeSettings set it.
    if (!given.isEmpty()) {
        EditOptions toolChoices; // the "多线程" and "GPU加速" choices live among them
        if (!defaults)
            toolChoices.Restore(SettingsFile(SettingsPath()));
        if (const QString problem = OptionLine::Apply(given, toolChoices); !problem.isEmpty())
            return UsageError(problem);
        merge.globalToolOptions = toolChoices.GlobalToolOptions();
    }
    // Both lists must have at least one video, since each FIRST video is joined with each SECOND
    // one.
    if (first.isEmpty() || second.isEmpty())
        return UsageError(QStringLiteral("give FIRST videos, then --second and SECOND videos"));
    return RunMerge(first, second, merge, jobCount);
}
