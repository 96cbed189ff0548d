// lanying-cli: the batch jobs for scripts, on the same core as the window.
#include "app/rundirectory.h"
#include "app/settingkeys.h"
#include "app/settingsfile.h"
#include "app/startupchoices.h"
#include "jobs/convert/convertjob.h"
#include "jobs/edit/editcontrols.h"
#include "jobs/edit/editjob.h"
#include "jobs/edit/editoptions.h"
#include "runner/toolrunner.h"
#include "runner/workspace.h"
#include "text/fontcatalogue.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace EditControl;

namespace {

const char* const kUsage =
    "usage: lanying-cli convert [--format mp4|flv|mov|mkv|ts|wmv|mp3]\n"
    "                           [--beside-source | --out DIR] [--delete-source] SOURCE...\n"
    "       lanying-cli edit [--format mp4|flv|mov|mkv|ts|wmv] [--out DIR] SOURCE...\n"
    "Defaults and the edit options come from data/config.ini of the run directory.\n";

int UsageError(const QString& message)
{
    std::fprintf(stderr, "lanying-cli: %s\n%s", message.toLocal8Bit().constData(), kUsage);
    return 2;
}

// Prints one line per finished entry on standard output, and the progress of the run on
// standard error when that is a terminal.
class ConsoleJobView : public JobView
{
public:
    explicit ConsoleJobView(QStringList sources) : m_sources(std::move(sources)) {}

    void setBatch(int entry, int entryCount) override
    {
        m_entry = entry;
        m_entryCount = entryCount;
    }
    void setRowStatus(int, const QString&) override {}
    void setRunPercent(int percent) override
    {
        if (!m_progressShown)
            return;
        std::fprintf(stderr, "\r%d / %d  %3d %%", m_entry, m_entryCount, percent);
        std::fflush(stderr);
    }
    void setRowLog(int row, const EntryLog& log) override
    {
        if (m_progressShown)
            std::fprintf(stderr, "\r\033[K");
        QTextStream err(stderr);
        err << "lanying-cli: " << row + 1 << " / " << m_entryCount << ' ' << m_sources.value(row)
            << ": " << log.reason << '\n';
        if (!log.command.isEmpty())
            err << "  " << log.command << '\n';
        err.flush();
    }
    void entryFinished(int row, const QString& status) override
    {
        if (m_progressShown)
            std::fprintf(stderr, "\r\033[K");
        QTextStream out(stdout);
        out << row + 1 << " / " << m_entryCount << '\t' << status << '\t' << m_sources.value(row)
            << '\n';
        out.flush();
    }

private:
    QStringList m_sources;
    int m_entry = 0;
    int m_entryCount = 0;
    bool m_progressShown = ::isatty(STDERR_FILENO) == 1;
};

// What a command line of a job says; flags a job does not know are refused.
struct JobArguments
{
    QString format;
    QString outFolder;
    bool besideSource = false;
    bool deleteSource = false;
    QStringList sources;
    QString error; // set when the command line is not usable
};

JobArguments ParseJobArguments(QStringList arguments, const QStringList& formats, bool convertFlags)
{
    JobArguments parsed;
    bool placeChosen = false;
    const auto fail = [&](const QString& message) {
        parsed.error = message;
        return parsed;
    };
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (argument == u"--format") {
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
        } else if (argument == u"--") {
            parsed.sources += arguments;
            arguments.clear();
        } else if (argument.startsWith(u"--")) {
            return fail(QStringLiteral("unknown option ") + argument);
        } else {
            parsed.sources << argument;
        }
    }
    if (parsed.sources.isEmpty())
        return fail(QStringLiteral("no SOURCE given"));
    for (QString& source : parsed.sources) {
        if (!source.contains(QStringLiteral("://")))
            source = QFileInfo(source).absoluteFilePath();
    }
    return parsed;
}

// 0 when every entry succeeded, 1 when any failed, 130 when a signal ended the job.
template <typename Result> int ExitStatus(const QList<Result>& results)
{
    if (ToolShutdownRequested())
        return 130;
    for (const Result& result : results) {
        if (!result.succeeded)
            return 1;
    }
    return 0;
}

int Convert(const QStringList& arguments)
{
    SettingsFile settings(SettingsPath());
    const StartupChoices choices = ReadStartupChoices(settings, DefaultSaveFolder());
    ConvertOptions options;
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
    const QStringList& sources = parsed.sources;

    ProcessToolRunner runner(ToolPath(), ToolFolder());
    ConsoleJobView view(sources);
    StopFlag stop{false};
    ConvertJob job(runner, view, stop);
    return ExitStatus(job.Run(sources, options));
}

int Edit(const QStringList& arguments)
{
    SettingsFile settings(SettingsPath());
    const StartupChoices choices = ReadStartupChoices(settings, DefaultSaveFolder());
    EditSettings edit;
    edit.options.Restore(settings);
    edit.saveFolder = choices.editSaveFolder;
    edit.logsFolder = LogsFolder();
    edit.customCommandsFile = CustomCommandsPath();
    // The font the window chose for the scrolling text, or one for Chinese.
    if (edit.options.isTicked(kSubtitleBox)) {
        const QList<FontEntry> fonts = ScanFonts(FontFolders());
        edit.subtitleFont = fonts.value(FontSelection(fonts, choices.subtitleFontName));
    }

    const JobArguments parsed =
        ParseJobArguments(arguments, {"mp4", "flv", "mov", "mkv", "ts", "wmv"}, false);
    if (!parsed.error.isEmpty())
        return UsageError(parsed.error);
    if (!parsed.format.isEmpty())
        edit.targetFormat = parsed.format;
    if (!parsed.outFolder.isEmpty())
        edit.saveFolder = parsed.outFolder;
    const QStringList& sources = parsed.sources;
    const QStringList ticked = edit.options.TickedCaptions();
    if (!edit.options.StartEnabled(static_cast<int>(sources.size())))
        return UsageError(QStringLiteral("no edit option is ticked in the settings file"));
    if (const QString problem = EditStartProblem(edit.options); !problem.isEmpty())
        return UsageError(problem);

    QTextStream(stdout) << QStringLiteral("选项：") << ticked.join(QStringLiteral("、")) << '\n';
    WorkFolder work(RunDirectory(), QStringLiteral("v_tempx"));
    if (!work.isValid()) {
        std::fprintf(stderr, "lanying-cli: cannot make a work folder in %s\n",
                     RunDirectory().toLocal8Bit().constData());
        return 1;
    }
    edit.workFolder = work.path();
    ProcessToolRunner runner(ToolPath(), ToolFolder());
    ConsoleJobView view(sources);
    StopFlag stop{false};
    EditJob job(runner, view, stop);
    return ExitStatus(job.Run(sources, edit));
}

// Ctrl-C or a stop from outside: the running tool is ended (the runner watches the flag), the
// entry's partial file removed, and the job returns.
void EndTheJob(int)
{
    RequestToolShutdown();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    struct sigaction action = {};
    action.sa_handler = EndTheJob;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    WorkFolder::RemoveLeftovers(RunDirectory());
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty())
        return UsageError(QStringLiteral("no command given"));
    const QString command = arguments.takeFirst();
    if (command == u"convert")
        return Convert(arguments);
    if (command == u"edit")
        return Edit(arguments);
    if (command == u"--help" || command == u"-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    return UsageError(QStringLiteral("unknown command ") + command);
}
