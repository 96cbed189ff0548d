// lanying-cli edit: the edit job over the SOURCEs with the saved options (or a preset), or a
// preview piece of one.
#include "clicommon.h"
#include "commands.h"

#include "edit/customcommands.h"
#include "edit/editcontrols.h"
#include "edit/editjob.h"
#include "edit/editoptions.h"
#include "edit/editpreview.h"
#include "edit/optionline.h"
#include "edit/presets.h"
#include "edit/subtitlefiles.h"
#include "settings/rundirectory.h"
#include "settings/settingkeys.h"
#include "settings/settingsfile.h"
#include "settings/startupchoices.h"
#include "text/fontcatalogue.h"
#include "tool/fileops.h"
#include "tool/toolrunner.h"
#include "tool/workspace.h"

#include <QFileInfo>

#include <algorithm>

using namespace EditControl;

// "edit --preview": one piece of one video, edited, into the folder given; its path printed.
namespace {

// Needs exactly one SOURCE and --out. The piece is rendered inside a WorkFolder that lives only
// for this call. The path goes to stdout on success, and the function returns 1 when no work
// folder can be made or the render fails.
int Preview(const JobArguments& parsed, const EditSettings& edit)
{
    // For example, two SOURCEs, or one SOURCE without --out, both end here.
    if (parsed.sources.size() != 1 || parsed.outFolder.isEmpty())
        return UsageError(QStringLiteral("--preview takes one SOURCE and --out DIR"));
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
    request.exact = true;
    request.folder = parsed.outFolder;
    // The preview's own working files go into a "preview/" subfolder of the work folder, not into
    // the output folder.
    request.workFolder = work.path() + QStringLiteral("preview/");
    EnsureFolder(request.folder);
    ProcessToolRunner runner(ToolPath(), ToolFolder(), CommandStop());
    const PreviewPiece piece = RenderPreview(runner, request, CommandStop());
    // When there is a status, it is printed before the reason, joined by a full-width colon.
    if (!piece.ok) {
        QTextStream err(stderr);
        err << "lanying-cli: ";
        if (!piece.status.isEmpty())
            err << piece.status << QStringLiteral("：");
        err << piece.log.reason << '\n';
        return 1;
    }
    // Notes go to stderr, so stdout carries nothing but the piece's path for a script to read.
    for (const QString& note : piece.notes)
        QTextStream(stderr) << "lanying-cli: " << note << '\n';
    QTextStream(stdout) << piece.path << '\n';
    return 0;
}

} // namespace

// Arguments are parsed and the option source is chosen, the options are restored, then the command
// line's options are applied. Fonts, formats and custom commands are checked next; a watch's
// check-only pass returns before any work starts. The rest either renders a preview or runs the
// edit job over every source.
int EditCommand(const QStringList& arguments, const WatchHooks* hooks)
{
    SettingsFile settings(SettingsPath());
    const StartupChoices choices = ReadStartupChoices(settings, DefaultSaveFolder());
    const JobArguments parsed = ParseJobArguments(QStringLiteral("edit"), arguments,
                                                  {"mp4", "flv", "mov", "mkv", "ts", "wmv"}, false,
                                                  !(hooks && hooks->checkOnly));
    if (!parsed.error.isEmpty())
        return UsageError(parsed.error);
    if (!parsed.help.isEmpty()) {
        QTextStream(stdout) << parsed.help;
        return 0;
    }
    // The options come from a named set when one is given, else as the window saved them (or
    // from their defaults); those given on the command line change them.
    if (!parsed.preset.isEmpty() && parsed.noSavedOptions)
        return UsageError(QStringLiteral("give --preset or --no-saved-options, not both"));
    if (!parsed.preset.isEmpty() && !Presets::Exists(RunDirectory(), parsed.preset))
        return UsageError(QStringLiteral("no preset named ") + parsed.preset);
    const QString presetPath =
        parsed.preset.isEmpty() ? QString() : Presets::PathOf(RunDirectory(), parsed.preset);
    // optionSource is the preset file when one is named, else config.ini. The startup choices and
    // keepTree are still read from config.ini through `settings`.
    const SettingsFile optionSource(presetPath.isEmpty() ? SettingsPath() : presetPath);
    EditSettings edit;
    if (!parsed.noSavedOptions) {
        // A value the window could not show is not quietly run as another.
        if (const QStringList unusable = EditOptions::UnusableValues(optionSource);
            !unusable.isEmpty())
            return UsageError((presetPath.isEmpty()
                                   ? QStringLiteral("config.ini: ")
                                   : QStringLiteral("preset %1: ").arg(parsed.preset)) +
                              unusable.join(QStringLiteral("; ")));
        edit.options.Restore(optionSource);
        // When the option source stores no subtitle font, the name from the startup choices is
        // used.
        edit.options.setValue(kSubtitleFont, optionSource.ReadSetting(SettingKeys::EditSection,
                                                                      SettingKeys::SubtitleFont,
                                                                      choices.subtitleFontName));
    }
    // These are applied after Restore, so the command line's options override the saved or preset
    // ones.
    if (const QString problem = OptionLine::Apply(parsed.givenOptions, edit.options);
        !problem.isEmpty())
        return UsageError(problem);
    edit.saveFolder = choices.editSaveFolder;
    edit.logsFolder = LogsFolder();
    edit.customCommandsFile = CustomCommandsPath();
    // The font of the scrolling text and the fixed title by the name chosen, or one for
    // Chinese.
    if (edit.options.isTicked(kSubtitleBox) || edit.options.isTicked(kFixedTextBox)) {
        const QList<FontEntry> fonts = ScanFonts(FontFolders());
        const QString fontName = edit.options.value(kSubtitleFont);
        const bool given = std::any_of(
            parsed.givenOptions.cbegin(), parsed.givenOptions.cend(),
            [](const OptionLine::Given& option) { return option.name == u"subtitle-font"; });
        // fonts.value(index) yields a default FontEntry when the index is out of range, so a
        // missing font does not crash the comparison below.
        int index = FontSelection(fonts, fontName);
        // On the command line a font is also named by its face ("Noto Sans CJK SC").
        if (given && fonts.value(index).item != fontName) {
            const auto face = std::find_if(fonts.cbegin(), fonts.cend(), [&](const FontEntry& f) {
                return f.faceName == fontName;
            });
            if (face == fonts.cend()) {
                // The error lists each distinct face name once, so a face with several files
                // appears a single time.
                QStringList names;
                for (const FontEntry& font : fonts) {
                    if (!names.contains(font.faceName))
                        names << font.faceName;
                }
                return UsageError(QStringLiteral("--subtitle-font: no font named %1 here (%2)")
                                      .arg(fontName, names.join(QStringLiteral(", "))));
            }
            index = static_cast<int>(face - fonts.cbegin());
        }
        edit.subtitleFont = fonts.value(index);
    }

    // The burned subtitles' font is refused by a name that is not here, as the scrolling
    // text's is, rather than drawn in another font.
    if (const auto given = std::find_if(
            parsed.givenOptions.cbegin(), parsed.givenOptions.cend(),
            [](const OptionLine::Given& option) { return option.name == u"subs-font"; });
        given != parsed.givenOptions.cend() && !given->off) {
        const QString name = edit.options.value(kSubtitleFileFont);
        const FontEntry found = SubtitleFileFont(name);
        if (found.item != name && found.faceName != name)
            return UsageError(QStringLiteral("--subs-font: no font named %1 here").arg(name));
    }
    if (!parsed.format.isEmpty())
        edit.targetFormat = parsed.format;
    if (!parsed.outFolder.isEmpty())
        edit.saveFolder = parsed.outFolder;
    edit.scanRoots = parsed.scanRoots;
    // singlePass is read from the option source (the preset when one is given), while keepTree
    // below is always read from config.ini.
    edit.singlePass =
        parsed.singlePass ||
        optionSource.ReadSetting(SettingKeys::EditSection, SettingKeys::SinglePass) == u"y";
    edit.keepTree = parsed.keepTree ||
                    settings.ReadSetting(SettingKeys::EditSection, SettingKeys::KeepTree) == u"y";
    edit.existing = ExistingOf(parsed.existing);
    const QStringList& sources = parsed.sources;
    // The captions are taken before MendForStart, so the printed list shows the options as chosen,
    // not as mended.
    const QStringList ticked = edit.options.TickedCaptions();
    // The source count passed in is at least 1, so an empty source list is checked as if there
    // were one source.
    if (!edit.options.StartEnabled(std::max(1, static_cast<int>(sources.size()))))
        return UsageError(QStringLiteral("no edit option is given or saved"));
    edit.options.MendForStart();
    QString focus;
    // StartProblem names the control at fault in `focus`. OptionOf maps that control to its
    // command-line option; when no option maps, the problem is printed alone.
    if (const QString problem = edit.options.StartProblem(&focus); !problem.isEmpty()) {
        const QString option = OptionLine::OptionOf(focus);
        return UsageError(option.isEmpty() ? problem : option + QStringLiteral(": ") + problem);
    }
    if (const QString problem = SubtitleTrackProblem(edit.options, edit.targetFormat);
        !problem.isEmpty())
        return UsageError(QStringLiteral("--subtitle-mode keep: ") + problem);
    if (const QString problem = ContainerCodecProblem(edit.options, edit.targetFormat);
        !problem.isEmpty())
        return UsageError(QStringLiteral("--video-codec: ") + problem);
    // The custom commands file is read and checked for a line with unbalanced quotes only when
    // that box is ticked.
    if (edit.options.isTicked(kCustomCommandsBox)) {
        const QString unbalanced =
            CustomCommands::UnbalancedLine(CustomCommands::Read(edit.customCommandsFile));
        if (!unbalanced.isEmpty())
            return UsageError(QStringLiteral("自定义命令中这一行的引号不成对：") + unbalanced);
    }

    // This check comes before the checkOnly return, so a watch refuses --preview even on its check
    // pass.
    if (hooks && parsed.previewSeconds > 0)
        return UsageError(QStringLiteral("--preview is not for watch"));
    if (hooks && hooks->checkOnly)
        return 0;
    // With hooks, the watch's ownsOutput replaces the default before the job is planned.
    if (hooks)
        edit.ownsOutput = hooks->ownsOutput;
    if (parsed.previewSeconds > 0)
        return Preview(parsed, edit);

    if (!TimeStampLines()) // a watch's lines are one per file
        QTextStream(stderr) << QStringLiteral("选项：") << ticked.join(QStringLiteral("、"))
                            << '\n';
    const PlannedOutputs planned = PlanEditOutputs(sources, edit);
    ConsoleJobView view(sources, hooks);
    view.setParallel(parsed.jobs > 1);
    // Each call gets its own WorkFolder and a copy of the settings pointing at it, so parallel
    // shares never use the same work files.
    const QList<EditEntryResult> results = RunSideBySide<EditEntryResult>(
        parsed.jobs, static_cast<int>(sources.size()), [&](const QList<int>& rows) {
            // Each share of the rows works in a folder of its own.
            WorkFolder work(RunDirectory(), QStringLiteral("v_tempx"));
            if (!work.isValid()) {
                std::fprintf(stderr, "lanying-cli: cannot make a work folder in %s\n",
                             RunDirectory().toLocal8Bit().constData());
                // A share without a work folder gives back one default EditEntryResult instead of
                // results for its rows.
                return QList<EditEntryResult>{EditEntryResult{}};
            }
            EditSettings own = edit;
            own.workFolder = work.path();
            ProcessToolRunner runner(ToolPath(), ToolFolder(), CommandStop());
            return EditJob(runner, view, CommandStop()).Run(sources, own, rows, planned);
        });
    view.flush();
    return ExitStatus(results);
}
