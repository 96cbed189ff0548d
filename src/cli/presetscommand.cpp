/*
 * Handles the presets word of the command line: PresetsCommand checks the verb and the name, then
 * lists, removes, prints or hands the work to Save. Save starts from config.ini (or from the
 * defaults), applies the edit options given, checks a mended copy as an edit would, and writes the
 * unmended options and the single-pass flag into a settings file in a temporary folder.
 * Presets::SaveFrom turns that file into the set. Show reads a set back through OptionsOfSet, the
 * same reader Save uses on config.ini, so both see the subtitle font alike.
 */
#include "clicommon.h"
#include "commands.h"

#include "edit/editcontrols.h"
#include "edit/editoptions.h"
#include "edit/optionline.h"
#include "edit/presets.h"
#include "settings/rundirectory.h"
#include "settings/settingkeys.h"
#include "settings/settingsfile.h"

#include <QCommandLineParser>
#include <QTemporaryDir>

// "presets": lists the named sets of edit options; "presets show NAME" prints one as the options
// of the command line, "presets save NAME [OPTION…]" makes one of the options saved in
// config.ini changed by those given, "presets delete NAME" removes one.
namespace {

const char* const kPresetsHelp =
    "Usage: lanying-cli presets [show NAME | save NAME [OPTION...] | delete NAME]\n"
    "Without a word, lists the named sets of edit options.\n"
    "  show NAME           prints the set as options of lanying-cli edit\n"
    "  save NAME [OPTION]  makes (or replaces) a set of the options the window saved, changed\n"
    "                      by the edit options given (--no-saved-options: from the defaults;\n"
    "                      --single-pass: one encode); lanying-cli edit --help lists them\n"
    "  delete NAME         removes a set\n";

// The options of a set, as the window would show them.
EditOptions OptionsOfSet(const SettingsFile& set)
{
    EditOptions options;
    options.Restore(set);
    // The subtitle font is read on its own from the edit section, and the restored value stays
    // when the file holds none.
    options.setValue(EditControl::kSubtitleFont,
                     set.ReadSetting(SettingKeys::EditSection, SettingKeys::SubtitleFont,
                                     options.value(EditControl::kSubtitleFont)));
    return options;
}

int Save(const QString& run, const QString& name, const QStringList& optionArguments)
{
    QCommandLineParser parser;
    const QCommandLineOption noSaved(QStringLiteral("no-saved-options"),
                                     QStringLiteral("From the defaults."));
    const QCommandLineOption singlePass(QStringLiteral("single-pass"),
                                        QStringLiteral("One encode."));
    parser.addOptions({noSaved, singlePass});
    OptionLine::AddTo(parser, OptionLine::Job::Edit);
    // The first word takes the place of the program name, which the parser skips. An unknown
    // option or a missing value makes parse fail and ends in a usage error.
    if (!parser.parse(QStringList{QStringLiteral("lanying-cli presets save")} + optionArguments))
        return UsageError(parser.errorText());
    // A word that is not an option, such as a second name, is refused rather than ignored.
    if (!parser.positionalArguments().isEmpty())
        return UsageError(QStringLiteral("presets save takes NAME and options only"));
    const SettingsFile saved(SettingsPath());
    // Unusable values in config.ini matter only when the set starts from it, so --no-saved-options
    // passes over them.
    if (!parser.isSet(noSaved)) {
        if (const QStringList unusable = EditOptions::UnusableValues(saved); !unusable.isEmpty())
            return UsageError(QStringLiteral("config.ini: ") + unusable.join(QStringLiteral("; ")));
    }
    EditOptions options = parser.isSet(noSaved) ? EditOptions() : OptionsOfSet(saved);
    if (const QString problem =
            OptionLine::Apply(OptionLine::GivenIn(parser, OptionLine::Job::Edit), options);
        !problem.isEmpty())
        return UsageError(problem);
    // A set stores only what edit would run: its values are checked as edit checks them.
    EditOptions checked = options;
    // Mending and checking work on a copy, so the set is written from the options as given, not as
    // mended.
    checked.MendForStart();
    QString focus;
    if (const QString problem = checked.StartProblem(&focus); !problem.isEmpty()) {
        // StartProblem names the control at fault in focus, and OptionOf turns that into its
        // option. When there is none, the problem is printed alone.
        const QString option = OptionLine::OptionOf(focus);
        return UsageError(option.isEmpty() ? problem : option + QStringLiteral(": ") + problem);
    }
    // The set is made the way the window makes one: from a settings file holding the options.
    const QTemporaryDir folder;
    SettingsFile written(folder.filePath(QStringLiteral("config.ini")));
    options.Save(written);
    // For example, --single-pass gives y. So does a config.ini holding y, as long as the set
    // starts from it. --no-saved-options without --single-pass always gives n.
    const bool single =
        parser.isSet(singlePass) ||
        (!parser.isSet(noSaved) &&
         saved.ReadSetting(SettingKeys::EditSection, SettingKeys::SinglePass) == u"y");
    written.WriteSetting(SettingKeys::EditSection, SettingKeys::SinglePass,
                         single ? QStringLiteral("y") : QStringLiteral("n"));
    if (!folder.isValid() || !Presets::SaveFrom(written, run, name)) {
        std::fputs("lanying-cli: the preset could not be written\n", stderr);
        return 1;
    }
    return 0;
}

} // namespace

int PresetsCommand(const QStringList& arguments)
{
    const QString run = RunDirectory();
    // With no words the names are printed one per line; with no sets nothing is printed, and the
    // status is still 0.
    if (arguments.isEmpty()) {
        QTextStream out(stdout);
        for (const QString& name : Presets::Names(run))
            out << name << '\n';
        return 0;
    }
    // Help anywhere among the words wins, even after save NAME.
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        QTextStream(stdout) << kPresetsHelp;
        return 0;
    }
    const QStringList verbs{"show", "save", "delete"};
    // Show and delete take exactly a verb and a name. Save takes a name and any words after it:
    // "save a --x" passes here, "show a b" does not.
    if (arguments.size() < 2 || !verbs.contains(arguments[0]) ||
        (arguments[0] != u"save" && arguments.size() != 2))
        return UsageError(
            QStringLiteral("presets takes nothing, show NAME, save NAME [OPTION…] or delete NAME"));
    const QString& name = arguments[1];
    // The name is checked before any verb acts, so save refuses it too.
    if (!Presets::UsableName(name))
        return UsageError(QStringLiteral("a preset needs a name without control characters"));
    if (arguments[0] == u"save")
        return Save(run, name, arguments.mid(2));
    // Only show and delete get here. A name with no set ends with status 1, not with a usage
    // error.
    if (!Presets::Exists(run, name)) {
        QTextStream(stderr) << "lanying-cli: no preset named " << name << '\n';
        return 1;
    }
    if (arguments[0] == u"delete")
        return Presets::Remove(run, name) ? 0 : 1;
    // The set as options of "lanying-cli edit": the same job on any machine.
    const SettingsFile set(Presets::PathOf(run, name));
    QStringList words{QStringLiteral("--no-saved-options")};
    words += OptionLine::Arguments(OptionsOfSet(set), OptionLine::Job::Edit);
    if (set.ReadSetting(SettingKeys::EditSection, SettingKeys::SinglePass) == u"y")
        words << QStringLiteral("--single-pass");
    // All words, the leading --no-saved-options included, go out quoted on one line.
    QTextStream(stdout) << OptionLine::ShellQuoted(words) << '\n';
    return 0;
}
