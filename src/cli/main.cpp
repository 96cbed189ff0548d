// lanying-cli: the batch jobs for scripts, on the same core as the window.
#include "clicommon.h"
#include "commands.h"

#include "edit/presets.h"
#include "settings/rundirectory.h"
#include "text/language.h"

#include "tool/workspace.h"
#include <algorithm>

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

// Ctrl-C, a hang-up or a stop from outside: the running tool is ended (the runner watches the
// token), the entry's partial file removed, and the job returns.
namespace {

void EndTheJob(int)
{
    CommandStop().requestEnd();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    CommandStop(); // made before a signal can ask for it
    struct sigaction action = {};
    action.sa_handler = EndTheJob;
    sigemptyset(&action.sa_mask);
    // A dropped terminal or ssh session ends the job as cleanly as SIGTERM does; a signal the
    // program was started to ignore ("nohup", a background job's Ctrl-C) stays ignored.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction given = {};
        if (sigaction(signal, nullptr, &given) == 0 && given.sa_handler == SIG_IGN &&
            signal != SIGTERM)
            continue;
        sigaction(signal, &action, nullptr);
    }
    WorkFolder::RemoveLeftovers(RunDirectory());
    Presets::InstallReadySets(RunDirectory());
    const TemporaryRecord temporaries(RunDirectory());
    QStringList arguments = QCoreApplication::arguments().mid(1);
    // --lang zh|en, anywhere: the language of what the run says (else the system's); the
    // lines' status words stay the stored ones unless English is asked for by name.
    QString language;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == u"--lang" || arguments[i].startsWith(u"--lang=")) {
            language =
                arguments[i] == u"--lang" ? arguments.value(i + 1) : arguments[i].section(u'=', 1);
            // "--lang" last has no value to take with it.
            const qsizetype taken = arguments[i] == u"--lang" ? 2 : 1;
            arguments.remove(i, std::min(taken, arguments.size() - i));
            if (language != u"zh" && language != u"en")
                return UsageError(QStringLiteral("--lang takes zh or en"));
            break;
        }
    }
    InstallLanguage(LanguageOf(language));
    StatusInEnglish() = language == u"en";
    if (arguments.isEmpty())
        return UsageError(QStringLiteral("no command given"));
    const QString command = arguments.takeFirst();
    if (command == u"--version") {
        std::printf("lanying-cli %s\n", kVersion);
        return 0;
    }
    CurrentCommand() = command;
    if (command == u"convert")
        return ConvertCommand(arguments);
    if (command == u"edit")
        return EditCommand(arguments);
    if (command == u"merge")
        return MergeCommand(arguments);
    if (command == u"presets")
        return PresetsCommand(arguments);
    if (command == u"watch")
        return WatchCommand(arguments);
    if (command == u"--help" || command == u"-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    CurrentCommand().clear();
    return UsageError(QStringLiteral("unknown command ") + command);
}
