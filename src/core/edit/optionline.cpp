/*
 * Turns the table of saved controls into command-line options and back. Options groups the table's
 * rows by option name into one option with its box, its value parts and the row carrying label and
 * help. AddTo registers those with a QCommandLineParser, GivenIn reads what the parser saw, and
 * Apply checks each value and writes it into EditOptions, stopping at the first problem. Arguments
 * goes the other way, writing the options that count as words, which EditCommandLine surrounds
 * with the output settings and ShellQuoted can join for a shell. Each function rebuilds the option
 * list from the table, so the parser, the help and the written command share the same names.
 */
#include "optionline.h"

#include "editcontrols.h"
#include "editjob.h"
#include "tool/textops.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

using Kind = EditOptions::Kind;
using Row = EditOptions::SavedControl;

namespace OptionLine {

namespace {

// Edit takes every row; convert takes rows marked for every job or for convert too; merge takes
// only rows marked for every job.
bool InJob(const Row& row, Job job)
{
    return job == Job::Edit || row.everyJob || (job == Job::Convert && row.convertToo);
}

// Values that are no number: paths, typed text, names.
bool TakesAnyText(const Row& row)
{
    return row.valueName == u"FILE" || row.valueName == u"TEXT" || row.valueName == u"NAME";
}

// The stored value holds red in its lowest byte, so the bytes are read back to front: stored
// 16711680 (0xFF0000) gives red 0, green 0, blue 255 and the text "#0000FF".
QString ColourText(const QString& stored)
{
    const qint64 bgr = static_cast<qint64>(LeadingNumber(stored));
    const int red = static_cast<int>(bgr & 0xFF);
    const int green = static_cast<int>((bgr >> 8) & 0xFF);
    const int blue = static_cast<int>((bgr >> 16) & 0xFF);
    return QStringLiteral("#%1%2%3")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// The value of one control as the command line writes it.
QString PartText(const Row& row, const EditOptions& options)
{
    // A radio pair writes its first word when its control is ticked and its second otherwise. A
    // choice writes the command word at the same position as the stored item in the item list; an
    // item without a word, or one not in the list, is written as stored.
    const QString value = options.value(row.control);
    switch (row.kind) {
    case Kind::Colour:
        return ColourText(value);
    case Kind::RadioPair:
        return row.words.value(options.isTicked(row.control) ? 0 : 1);
    case Kind::Text:
        return row.control == EditControl::kSubtitleFileSource &&
                       value == EditControl::kSubtitleFileAuto
                   ? QStringLiteral("auto")
                   : value;
    case Kind::Choice: {
        const qsizetype index = EditOptions::ChoiceItems(row.control).indexOf(value);
        return index >= 0 && index < row.words.size() ? row.words[index] : value;
    }
    default:
        return value;
    }
}

// Reads one part of a value into the options; the problem, or empty.
QString SetPart(const Row& row, const QString& text, EditOptions& options)
{
    // A value given for a row of these kinds is refused rather than ignored.
    switch (row.kind) {
    case Kind::Check:
    case Kind::Index:
        return QStringLiteral("takes no value");
    case Kind::Text:
        // "auto" is accepted in any letter case and stored as the control's own auto marker, which
        // PartText turns back into "auto".
        if (row.control == EditControl::kSubtitleFileSource && text.toLower() == u"auto") {
            options.setValue(row.control, EditControl::kSubtitleFileAuto);
            return {};
        }
        // The file must exist as a file, not a folder, and its absolute path is what gets stored.
        if (row.valueName == u"FILE" || row.control == EditControl::kSubtitleFileSource) {
            const QFileInfo file(text);
            if (!file.isFile())
                return QStringLiteral("no file %1").arg(text);
            options.setValue(row.control, file.absoluteFilePath());
            return {};
        }
        // Other free text rows must read as numbers: FPS through ParseRate, the rest through
        // ParseNumber. NaN or an infinite value is refused, but the text as typed is stored, not
        // the parsed number.
        if (!TakesAnyText(row)) {
            const double number = row.valueName == u"FPS" ? ParseRate(text) : ParseNumber(text);
            if (std::isnan(number) || std::isinf(number))
                return QStringLiteral("%1 is not a number").arg(text);
        }
        options.setValue(row.control, text);
        return {};
    case Kind::EditableChoice: {
        // Any number above zero is accepted, including one that is not among the list's items, and
        // kept as typed.
        const double number = ParseNumber(text);
        if (std::isnan(number) || number <= 0)
            return QStringLiteral("%1 is not a number above 0").arg(text);
        options.setValue(row.control, text);
        return {};
    }
    case Kind::Slider: {
        // Stored through QString::number, so "07" is kept as "7".
        bool ok = false;
        const int number = text.toInt(&ok);
        if (!ok || number < 1 || number > 20)
            return QStringLiteral("%1 is not a whole number from 1 to 20").arg(text);
        options.setValue(row.control, QString::number(number));
        return {};
    }
    case Kind::Colour: {
        // The '#' is optional, but exactly six hex digits must remain. Red and blue are swapped
        // into the stored order: "#FF8000" gives rgb 0xFF8000 and bgr 0x0080FF, stored as "33023".
        QString hex = text;
        if (hex.startsWith(u'#'))
            hex.remove(0, 1);
        bool ok = false;
        const uint rgb = hex.toUInt(&ok, 16);
        if (hex.size() != 6 || !ok)
            return QStringLiteral("%1 is not a colour #RRGGBB").arg(text);
        const uint bgr = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
        options.setValue(row.control, QString::number(bgr));
        return {};
    }
    case Kind::RadioPair: {
        // The words are matched against the lowered text. The first word ticks the control and the
        // second unticks it; a row with another control sets that one to the opposite, so the two
        // stay one of two.
        const qsizetype index = row.words.indexOf(text.toLower());
        if (index < 0)
            return QStringLiteral("%1 is not one of %2").arg(text, AllowedValues(row));
        options.setValue(row.control, index == 0 ? "y" : "n");
        if (!row.otherControl.isEmpty())
            options.setValue(row.otherControl, index == 0 ? "n" : "y");
        return {};
    }
    case Kind::Choice: {
        if (EditOptions::FreeChoice(row.control)) { // the machine's fonts: checked there
            if (text.trimmed().isEmpty())
                return QStringLiteral("needs a font name");
            options.setValue(row.control, text);
            return {};
        }
        const QStringList items = EditOptions::ChoiceItems(row.control);
        // Tried in order: the command word (any letter case), the item text exactly, then the item
        // with '%' added. A word's position also picks the item, so words and items share
        // positions.
        qsizetype index = row.words.indexOf(text.toLower());
        if (index < 0)
            index = items.indexOf(text);
        if (index < 0)
            index = items.indexOf(text + u'%'); // "90" for "90%"
        if (index < 0)
            return QStringLiteral("%1 is not one of %2").arg(text, AllowedValues(row));
        options.setValue(row.control, items[index]);
        return {};
    }
    }
    // Kinds the switch does not list change nothing and report no problem.
    return {};
}

} // namespace

// Rows with the same option name merge into one Option. The first row seen supplies the box it
// turns on, and each non-check row becomes a value part. A later row with help replaces the row
// used for the label and help.
QList<Option> Options(Job job)
{
    QList<Option> options;
    for (const Row& row : EditOptions::SavedControls()) {
        if (row.option.isEmpty() || !InJob(row, job))
            continue;
        auto it = std::find_if(options.begin(), options.end(),
                               [&](const Option& option) { return option.name == row.option; });
        if (it == options.end()) {
            options.append({row.option, row.turnsOn, {}, row});
            it = options.end() - 1;
        }
        if (row.kind != Kind::Check)
            it->parts.append(row);
        if (!row.help.isEmpty())
            it->row = row;
    }
    // Stable sort, so parts with equal part numbers keep the table's order; Apply splits a
    // comma-separated value in this order.
    for (Option& option : options)
        std::stable_sort(option.parts.begin(), option.parts.end(),
                         [](const Row& a, const Row& b) { return a.part < b.part; });
    return options;
}

// A radio pair lists its words. A fixed choice lists its items with the command words put in at
// their positions: two words over three items give "word1|word2|item3". Free choices and all other
// kinds give empty, and then no list is shown.
QString AllowedValues(const Row& row)
{
    if (row.kind == Kind::RadioPair)
        return row.words.join(u'|');
    if (row.kind != Kind::Choice || EditOptions::FreeChoice(row.control))
        return {};
    QStringList values = EditOptions::ChoiceItems(row.control);
    for (qsizetype i = 0; i < row.words.size() && i < values.size(); ++i)
        values[i] = row.words[i];
    return values.join(u'|');
}

// The help reads: the row's help, the allowed values if any, then the window's label in brackets.
void AddTo(QCommandLineParser& parser, Job job)
{
    for (const Option& option : Options(job)) {
        QString help = option.row.help;
        if (const QString allowed = AllowedValues(option.row); !allowed.isEmpty())
            help += QStringLiteral(" %1: %2.").arg(option.row.valueName, allowed);
        help += QStringLiteral(" [%1]").arg(option.row.label);
        // An option without value parts is a flag; the others take one value named by the row's
        // value name.
        if (option.parts.isEmpty())
            parser.addOption(QCommandLineOption(option.name, help));
        else
            parser.addOption(QCommandLineOption(option.name, help, option.row.valueName));
        // Only options that tick a box get the clearing form, and it is hidden from the help.
        if (!option.box.isEmpty()) {
            QCommandLineOption off(QStringLiteral("no-") + option.name,
                                   QStringLiteral("Clears --%1.").arg(option.name));
            off.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(off);
        }
    }
}

QList<Given> GivenIn(const QCommandLineParser& parser, Job job)
{
    QList<Given> given;
    for (const Option& option : Options(job)) {
        // "--no-NAME" and "--NAME" can both be recorded for the same name here; Apply refuses the
        // pair.
        if (!option.box.isEmpty() && parser.isSet(QStringLiteral("no-") + option.name))
            given.append({option.name, {}, true});
        if (parser.isSet(option.name))
            given.append({option.name,
                          option.parts.isEmpty() ? QString() : parser.value(option.name), false});
    }
    return given;
}

QString Apply(const QList<Given>& given, EditOptions& options)
{
    // Looked up among every edit option whatever the job, so a name from any job is known here.
    const QList<Option> all = Options(Job::Edit);
    // The entries are applied in order, and the first problem returns at once, leaving the earlier
    // entries already written into options.
    for (const Given& one : given) {
        const auto option = std::find_if(all.cbegin(), all.cend(),
                                         [&](const Option& o) { return o.name == one.name; });
        if (option == all.cend())
            return QStringLiteral("--%1 is not an option").arg(one.name);
        // Any second entry with the same name is refused, whether "--NAME --no-NAME" or the same
        // option given twice.
        const bool bothWays = std::count_if(given.cbegin(), given.cend(),
                                            [&](const Given& g) { return g.name == one.name; }) > 1;
        if (bothWays)
            return QStringLiteral("--%1 and --no-%1 contradict each other").arg(one.name);
        if (one.off) {
            options.setTicked(option->box, false);
            continue;
        }
        if (!option->parts.isEmpty()) {
            // A single part takes the whole value, commas and all. Several parts split on commas
            // and each piece is trimmed: "10, 20" for two parts gives "10" and "20". The count
            // must match exactly.
            const QStringList values =
                option->parts.size() == 1 ? QStringList{one.value} : one.value.split(u',');
            if (values.size() != option->parts.size())
                return QStringLiteral("--%1 needs %2; see --help")
                    .arg(one.name, option->row.valueName);
            for (qsizetype i = 0; i < values.size(); ++i) {
                if (const QString problem = SetPart(option->parts[i], values[i].trimmed(), options);
                    !problem.isEmpty())
                    return QStringLiteral("--%1: %2; see --help").arg(one.name, problem);
            }
        }
        // Once its values are set, the option ticks its box and, for one of several ways, writes
        // the item it stands for into the control it selects.
        if (!option->box.isEmpty())
            options.setTicked(option->box, true);
        if (!option->row.selects.isEmpty())
            options.setValue(option->row.selects, option->row.selectsItem);
    }
    // Two orientations asked at once: one would silently win.
    const auto isGiven = [&given](const char* name) {
        // Only options turned on count here; a "--no-" entry does not.
        return std::any_of(given.cbegin(), given.cend(), [name](const Given& g) {
            return !g.off && g.name == QLatin1String(name);
        });
    };
    if (isGiven("to-landscape") && isGiven("to-portrait"))
        return QStringLiteral("--to-landscape and --to-portrait exclude each other; see --help");
    // The ways of quality exclude each other, and they and the speed count only where the
    // picture is encoded anew: given otherwise, they would do nothing.
    QStringList qualities;
    QStringList encoding;
    // The options that select an item of the output quality control are the quality ways; they and
    // the speed control both need an encode.
    for (const Given& one : given) {
        const auto option = std::find_if(all.cbegin(), all.cend(),
                                         [&](const Option& o) { return o.name == one.name; });
        if (one.off || option == all.cend())
            continue;
        if (option->row.selects == EditControl::kOutputQuality)
            qualities << QStringLiteral("--") + one.name;
        if (option->row.selects == EditControl::kOutputQuality ||
            option->row.control == EditControl::kOutputSpeed)
            encoding << QStringLiteral("--") + one.name;
    }
    if (qualities.size() > 1)
        return qualities.join(QStringLiteral(" and ")) +
               QStringLiteral(" exclude each other; see --help");
    // Read after the loop above, so a codec given in the same call already counts.
    const QString codec = options.value(EditControl::kOutputCodec);
    // A quality or a speed given means an encode: with "auto", the usual one (H.264).
    if (!encoding.isEmpty() && codec == u"自动")
        options.setValue(EditControl::kOutputCodec, QStringLiteral("H.264"));
    if (!encoding.isEmpty() && codec == u"复制（不重新编码）")
        return encoding.first() +
               QStringLiteral(" needs an encode: --video-codec h264, h265, h264-hw or h265-hw, "
                              "not copy; see --help");
    return {};
}

// Each value is compared with a default-constructed EditOptions.
QStringList Arguments(const EditOptions& options, Job job)
{
    const EditOptions defaults;
    const QHash<QString, bool> enabled = options.EnabledStates();
    QStringList arguments;
    for (const Option& option : Options(job)) {
        QStringList values;
        for (const Row& part : option.parts)
            values << PartText(part, options);
        const QString value = values.join(u',');
        // An option with a box is written only when the box is ticked, and then with all its
        // values, default or not.
        if (!option.box.isEmpty()) {
            if (!options.isTicked(option.box))
                continue;
        } else {
            // A value alone counts only where the window would let it be changed (the
            // default font stands for the machine's font for Chinese).
            const Row& first = option.parts.first();
            QStringList defaultValues;
            for (const Row& part : option.parts)
                defaultValues << PartText(part, defaults);
            // One of several ways (the quality's) counts when it is the one chosen.
            const bool chosen = !option.row.selects.isEmpty() &&
                                options.value(option.row.selects) == option.row.selectsItem;
            // A way that is chosen but is not the default choice is written even when its values
            // equal the defaults, so the choice itself is kept.
            const bool chosenOverDefault =
                chosen && defaults.value(option.row.selects) != option.row.selectsItem;
            if (!option.row.selects.isEmpty() && !chosen)
                continue;
            // A control missing from the enabled states counts as enabled; a disabled one, or one
            // still at its default, is left out.
            if (!enabled.value(first.control, true) ||
                (value == defaultValues.join(u',') && !chosenOverDefault))
                continue;
        }
        arguments << QStringLiteral("--") + option.name;
        if (!option.parts.isEmpty())
            arguments << value;
    }
    return arguments;
}

QString OptionOf(const QString& control)
{
    // The first table row for the control that has an option name gives the answer.
    for (const Row& row : EditOptions::SavedControls()) {
        if (row.control == control && !row.option.isEmpty())
            return QStringLiteral("--") + row.option;
    }
    return {};
}

QString ShellQuoted(const QStringList& words)
{
    QStringList quoted;
    for (const QString& word : words) {
        static const QString plain = QStringLiteral(
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_./,:=+@%#");
        // A word stays bare only when it is not empty, does not start with '#', and every
        // character is in the plain set or above ASCII; an empty word therefore becomes ''.
        const bool asIs = !word.isEmpty() && !word.startsWith(u'#') &&
                          std::all_of(word.cbegin(), word.cend(), [](QChar c) {
                              return plain.contains(c) || c.unicode() > 0x7F;
                          });
        if (asIs)
            quoted << word;
        else
            quoted << u'\'' + QString(word).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
    }
    return quoted.join(u' ');
}

QString MarkdownTable()
{
    QString table = QStringLiteral("| 命令行 | 值 | 窗口中 | config.ini | 作用 |\n"
                                   "|---|---|---|---|---|\n");
    for (const Option& option : Options(Job::Edit)) {
        QStringList keys;
        // The config key column lists the box row's keys first, when the box is a different
        // control, then each part's key, or the option row's key for a flag.
        if (!option.box.isEmpty() && option.box != option.row.control) {
            for (const Row& row : EditOptions::SavedControls()) {
                if (row.control == option.box)
                    keys << row.key;
            }
        }
        for (const Row& part : option.parts.isEmpty() ? QList<Row>{option.row} : option.parts)
            keys << part.key;
        QString value = option.row.valueName;
        if (const QString allowed = AllowedValues(option.row); !allowed.isEmpty())
            value = allowed;
        // '|' in a value is escaped so that it does not split the Markdown cell.
        table +=
            QStringLiteral("| `--%1` | %2 | %3 | %4 | %5%6 |\n")
                .arg(option.name, value.replace(u'|', QStringLiteral("\\|")), option.row.label,
                     keys.join(QStringLiteral(", ")), option.row.help,
                     option.row.everyJob
                         ? QStringLiteral(" (convert, merge too)")
                         : (option.row.convertToo ? QStringLiteral(" (convert too)") : QString()));
    }
    return table;
}

} // namespace OptionLine

QStringList EditCommandLine(const EditSettings& settings, const QStringList& sources)
{
    // A copy, so the caller's settings stay as they are; a chosen subtitle font item overrides the
    // stored font control.
    EditOptions options = settings.options;
    if (!settings.subtitleFont.item.isEmpty())
        options.setValue(EditControl::kSubtitleFont, settings.subtitleFont.item);
    QStringList words{QStringLiteral("lanying-cli"), QStringLiteral("edit"),
                      QStringLiteral("--no-saved-options")};
    words += OptionLine::Arguments(options, OptionLine::Job::Edit);
    words << QStringLiteral("--format") << settings.targetFormat << QStringLiteral("--out")
          << settings.saveFolder << QStringLiteral("--existing") << WordOf(settings.existing);
    if (settings.singlePass)
        words << QStringLiteral("--single-pass");
    if (settings.keepTree)
        words << QStringLiteral("--keep-tree");
    // The sources come last, after every option.
    return words + sources;
}
