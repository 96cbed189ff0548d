#include "clicommon.h"
#include "commands.h"

#include "edit/presets.h"
#include "settings/rundirectory.h"
#include "settings/settingkeys.h"
#include "settings/settingsfile.h"

// "presets": lists the named sets of edit options; "presets show NAME" prints one's options,
// "presets save NAME" makes one of the options saved in config.ini, "presets delete NAME"
// removes one.
int PresetsCommand(const QStringList& arguments)
{
    const QString run = RunDirectory();
    if (arguments.isEmpty()) {
        QTextStream out(stdout);
        for (const QString& name : Presets::Names(run))
            out << name << '\n';
        return 0;
    }
    if (arguments.size() == 1 && (arguments[0] == u"--help" || arguments[0] == u"-h")) {
        QTextStream(stdout) << "Usage: lanying-cli presets [show NAME | save NAME | delete NAME]\n"
                               "Without a word, lists the named sets of edit options.\n";
        return 0;
    }
    const QStringList verbs{"show", "save", "delete"};
    if (arguments.size() != 2 || !verbs.contains(arguments[0]))
        return UsageError(
            QStringLiteral("presets takes nothing, show NAME, save NAME or delete NAME"));
    const QString& name = arguments[1];
    if (!Presets::UsableName(name))
        return UsageError(QStringLiteral("a preset needs a name without control characters"));
    if (arguments[0] == u"save") {
        if (!Presets::SaveFrom(SettingsFile(SettingsPath()), run, name)) {
            std::fputs("lanying-cli: the preset could not be written\n", stderr);
            return 1;
        }
        return 0;
    }
    if (!Presets::Exists(run, name)) {
        QTextStream(stderr) << "lanying-cli: no preset named " << name << '\n';
        return 1;
    }
    if (arguments[0] == u"delete")
        return Presets::Remove(run, name) ? 0 : 1;
    // Every option the set holds, as its file keeps it (the same keys as config.ini).
    QTextStream out(stdout);
    out << '[' << SettingKeys::EditSection << "]\n";
    for (const auto& [key, value] : Presets::Options(run, name))
        out << key << '=' << value << '\n';
    return 0;
}
