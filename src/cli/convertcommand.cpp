// lanying-cli convert: the convert job over the SOURCEs.
#include "clicommon.h"
#include "commands.h"

#include "convert/convertjob.h"
#include "edit/editoptions.h"
#include "settings/rundirectory.h"
#include "settings/settingkeys.h"
#include "settings/settingsfile.h"
#include "settings/startupchoices.h"
#include "tool/fileops.h"
#include "tool/toolrunner.h"

// Options are filled in layers, each overriding the one before it. The saved startup choices and
// convert settings come first, then the saved edit options (unless --no-saved-options is given),
// then the options from the command line. Any problem along the way returns through UsageError
// before a file is touched.
int ConvertCommand(const QStringList& arguments, const WatchHooks* hooks)
{
    SettingsFile settings(SettingsPath());
    const StartupChoices choices = ReadStartupChoices(settings, DefaultSaveFolder());
    ConvertOptions options;
    options.savePlace =
        choices.convertSaveBesideSource ? SavePlace::BesideSource : SavePlace::IntoFolder;
    options.saveFolder = choices.convertSaveFolder;
    options.toolFolder = ToolFolder();
    options.logsFolder = LogsFolder();
    options.rewrite.hostSuffix =
        settings.ReadSetting(SettingKeys::ConvertSection, SettingKeys::StreamHostSuffix);
    options.rewrite.replacementLabel =
        settings.ReadSetting(SettingKeys::ConvertSection, SettingKeys::StreamReplacementHost);

    // The list of extensions and both flags go to ParseJobArguments. The last flag is false only
    // when a watch calls with checkOnly set.
    const JobArguments parsed = ParseJobArguments(QStringLiteral("convert"), arguments,
                                                  {"mp4", "flv", "mov", "mkv", "ts", "wmv", "mp3"},
                                                  true, !(hooks && hooks->checkOnly));
    if (!parsed.error.isEmpty())
        return UsageError(parsed.error);
    if (!parsed.help.isEmpty()) {
        QTextStream(stdout) << parsed.help;
        return 0;
    }
    EditOptions editOptions; // the "多线程" and "GPU加速" choices live among them
    // With --no-saved-options the edit options stay at their defaults, and only the command line's
    // options change them.
    if (!parsed.noSavedOptions)
        editOptions.Restore(settings);
    if (const QString problem = OptionLine::Apply(parsed.givenOptions, editOptions);
        !problem.isEmpty())
        return UsageError(problem);
    options.globalToolOptions = editOptions.GlobalToolOptions();
    if (const QString problem = editOptions.OutputProblem(); !problem.isEmpty())
        return UsageError(problem);
    options.output = OutputSettingsOf(editOptions);
    if (!parsed.format.isEmpty())
        options.targetFormat = parsed.format;
    if (const QString problem = ContainerCodecProblem(editOptions, options.targetFormat);
        !problem.isEmpty())
        return UsageError(QStringLiteral("--video-codec: ") + problem);
    // --out is applied after --beside-source, so when both are given the outputs go into the --out
    // folder.
    if (parsed.besideSource)
        options.savePlace = SavePlace::BesideSource;
    if (!parsed.outFolder.isEmpty()) {
        options.savePlace = SavePlace::IntoFolder;
        options.saveFolder = parsed.outFolder;
    }
    options.deleteSource = parsed.deleteSource;
    options.scanRoots = parsed.scanRoots;
    // The tree is kept when the command line asks for it, or when the stored value is exactly "y";
    // any other stored text counts as off.
    options.keepTree = parsed.keepTree || settings.ReadSetting(SettingKeys::ConvertSection,
                                                               SettingKeys::KeepTree) == u"y";
    options.existing = ExistingOf(parsed.existing);
    const QStringList& sources = parsed.sources;
    // A watch's check-only pass stops here, after every option has been checked, so no folder is
    // made and no tool runs.
    if (hooks && hooks->checkOnly)
        return 0;
    if (hooks)
        options.ownsOutput = hooks->ownsOutput;

    // The save folder is made before the outputs are planned, so the planning works against an
    // existing folder.
    if (options.savePlace == SavePlace::IntoFolder)
        EnsureFolder(options.saveFolder);
    const PlannedOutputs planned = PlanOutputs(sources, options);
    ConsoleJobView view(sources, hooks);
    view.setParallel(parsed.jobs > 1);
    // RunSideBySide gets the job count and the number of sources, and hands the lambda lists of
    // row indices. Each call makes its own ProcessToolRunner and ConvertJob, while the view, the
    // options and the plan are shared by reference.
    const QList<ConvertEntryResult> results = RunSideBySide<ConvertEntryResult>(
        parsed.jobs, static_cast<int>(sources.size()), [&](const QList<int>& rows) {
            ProcessToolRunner runner(ToolPath(), ToolFolder(), CommandStop());
            return ConvertJob(runner, view, CommandStop()).Run(sources, options, rows, planned);
        });
    // The view is flushed before the exit status is worked out from every result.
    view.flush();
    return ExitStatus(results);
}
