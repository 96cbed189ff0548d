#include "cli/clicommon.h"
#include "cli/commands.h"

#include "app/rundirectory.h"
#include "app/settingsfile.h"
#include "jobs/edit/presets.h"

// "presets": lists the named sets of edit options; "presets save NAME" makes one of the options
// saved in config.ini, "presets delete NAME" removes one.
int PresetsCommand(const QStringList& arguments)
{
    const QString run = RunDirectory();
    if (arguments.isEmpty()) {
        QTextStream out(stdout);
        for (const QString& name : Presets::Names(run))
            out << name << '\n';
        return 0;
    }
    if (arguments.size() != 2 || (arguments[0] != u"save" && arguments[0] != u"delete"))
        return UsageError(QStringLiteral("presets takes nothing, save NAME or delete NAME"));
    const QString& name = arguments[1];
    if (arguments[0] == u"save") {
        if (!Presets::SaveFrom(SettingsFile(SettingsPath()), run, name)) {
            std::fputs("lanying-cli: the preset could not be written\n", stderr);
            return 1;
        }
        return 0;
    }
    if (!Presets::Remove(run, name)) {
        QTextStream(stderr) << "lanying-cli: no preset named " << name << '\n';
        return 1;
    }
    return 0;
}
