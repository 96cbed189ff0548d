// lanying-cli: the batch jobs for scripts, on the same core as the window.
#include "app/rundirectory.h"
#include "app/settingkeys.h"
#include "app/settingsfile.h"
#include "app/startupchoices.h"
#include "jobs/convert/convertjob.h"
#include "runner/toolrunner.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

namespace {

const char* const kUsage =
    "usage: lanying-cli convert [--format mp4|flv|mov|mkv|ts|wmv|mp3]\n"
    "                           [--beside-source | --out DIR] [--delete-source] SOURCE...\n";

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
    for (QString& source : sources) {
        if (!source.contains(QStringLiteral("://")))
            source = QFileInfo(source).absoluteFilePath();
    }

    ProcessToolRunner runner(ToolPath(), ToolFolder());
    ConsoleJobView view(sources);
    StopFlag stop{false};
    ConvertJob job(runner, view, stop);
    const QList<ConvertEntryResult> results = job.Run(sources, options);
    for (const ConvertEntryResult& result : results) {
        if (!result.succeeded)
            return 1;
    }
    return 0;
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
    if (command == u"--help" || command == u"-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    return UsageError(QStringLiteral("unknown command ") + command);
}
