// lanying-cli: the batch jobs for scripts, on the same core as the window.
#include "app/rundirectory.h"
#include "app/settingkeys.h"
#include "app/settingsfile.h"
#include "app/startupchoices.h"
#include "jobs/convert/convertjob.h"
#include "jobs/edit/editjob.h"
#include "runner/toolrunner.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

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

void AbsoluteSources(QStringList& sources)
{
    for (QString& source : sources) {
        if (!source.contains(QStringLiteral("://")))
            source = QFileInfo(source).absoluteFilePath();
    }
}

// 0 when every entry succeeded, 1 when any failed.
template <typename Result> int ExitStatus(const QList<Result>& results)
{
    for (const Result& result : results) {
        if (!result.succeeded)
            return 1;
    }
    return 0;
}

int Convert(QStringList arguments)
{
    SettingsFile settings(SettingsPath());
    const StartupChoices choices = ReadStartupChoices(settings, DefaultSaveFolder());
    ConvertOptions options;
    options.savePlace =
        choices.convertSaveBesideSource ? SavePlace::BesideSource : SavePlace::IntoFolder;
    options.saveFolder = choices.convertSaveFolder;
    options.toolFolder = ToolFolder();
    options.rewrite.hostSuffix =
        settings.ReadSetting(SettingKeys::ConvertSection, SettingKeys::StreamHostSuffix);
    options.rewrite.replacementLabel =
        settings.ReadSetting(SettingKeys::ConvertSection, SettingKeys::StreamReplacementHost);

    static const QStringList formats{"mp4", "flv", "mov", "mkv", "ts", "wmv", "mp3"};
    QStringList sources;
    bool placeChosen = false;
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (argument == u"--format") {
            if (arguments.isEmpty() || !formats.contains(arguments.first()))
                return UsageError(QStringLiteral("--format needs one of mp4 flv mov mkv ts wmv mp3"));
            options.targetFormat = arguments.takeFirst();
        } else if (argument == u"--beside-source" || argument == u"--out") {
            if (placeChosen)
                return UsageError(QStringLiteral("give --beside-source or --out once"));
            placeChosen = true;
            if (argument == u"--beside-source") {
                options.savePlace = SavePlace::BesideSource;
            } else {
                if (arguments.isEmpty())
                    return UsageError(QStringLiteral("--out needs a folder"));
                options.savePlace = SavePlace::IntoFolder;
                options.saveFolder = QFileInfo(arguments.takeFirst()).absoluteFilePath();
            }
        } else if (argument == u"--delete-source") {
            options.deleteSource = true;
        } else if (argument == u"--") {
            sources += arguments;
            arguments.clear();
        } else if (argument.startsWith(u"--")) {
            return UsageError(QStringLiteral("unknown option ") + argument);
        } else {
            sources << argument;
        }
    }
    if (sources.isEmpty())
        return UsageError(QStringLiteral("no SOURCE given"));
    AbsoluteSources(sources);

    ProcessToolRunner runner(ToolPath(), ToolFolder());
    ConsoleJobView view(sources);
    StopFlag stop{false};
    ConvertJob job(runner, view, stop);
    return ExitStatus(job.Run(sources, options));
}

int Edit(QStringList arguments)
{
    SettingsFile settings(SettingsPath());
    const StartupChoices choices = ReadStartupChoices(settings, DefaultSaveFolder());
    EditSettings edit;
    edit.options.Restore(settings);
    edit.saveFolder = choices.editSaveFolder;
    edit.workFolder = RunDirectory() + QStringLiteral("/v_tempx/");

    static const QStringList formats{"mp4", "flv", "mov", "mkv", "ts", "wmv"};
    QStringList sources;
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (argument == u"--format") {
            if (arguments.isEmpty() || !formats.contains(arguments.first()))
                return UsageError(QStringLiteral("--format needs one of mp4 flv mov mkv ts wmv"));
            edit.targetFormat = arguments.takeFirst();
        } else if (argument == u"--out") {
            if (arguments.isEmpty())
                return UsageError(QStringLiteral("--out needs a folder"));
            edit.saveFolder = QFileInfo(arguments.takeFirst()).absoluteFilePath();
        } else if (argument == u"--") {
            sources += arguments;
            arguments.clear();
        } else if (argument.startsWith(u"--")) {
            return UsageError(QStringLiteral("unknown option ") + argument);
        } else {
            sources << argument;
        }
    }
    if (sources.isEmpty())
        return UsageError(QStringLiteral("no SOURCE given"));
    const QStringList ticked = edit.options.TickedCaptions();
    if (!edit.options.StartEnabled(static_cast<int>(sources.size())))
        return UsageError(QStringLiteral("no edit option is ticked in the settings file"));
    if (const QString problem = EditStartProblem(edit.options); !problem.isEmpty())
        return UsageError(problem);
    AbsoluteSources(sources);

    QTextStream(stdout) << QStringLiteral("选项：") << ticked.join(QStringLiteral("、")) << '\n';
    ProcessToolRunner runner(ToolPath(), ToolFolder());
    ConsoleJobView view(sources);
    StopFlag stop{false};
    EditJob job(runner, view, stop);
    return ExitStatus(job.Run(sources, edit));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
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
