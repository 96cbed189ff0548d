#pragma once

#include "editoptions.h"

#include <QList>
#include <QString>
#include <QStringList>

class QCommandLineParser;

// The edit options as command-line options, made from the option table: the same names for the
// parser, its help, the option sets shown as commands and the window's "复制为命令".
namespace OptionLine {

enum class Job { Edit, Convert, Merge };

// One option of the command line: the box giving it ticks, and the controls its value sets.
struct Option
{
    QString name;
    QString box;                            // empty for a value alone ("--subtitle-size")
    QList<EditOptions::SavedControl> parts; // in the order of the value's parts; none: a flag
    EditOptions::SavedControl row;          // the row with the label and the help
};

// The options a job takes, in the order of the table.
QList<Option> Options(Job job);
// Adds them to a parser, each option that ticks a box with a hidden "--no-NAME" that clears it.
void AddTo(QCommandLineParser& parser, Job job);

// One option as given: its name, its value (empty for a flag), or "off" for "--no-NAME".
struct Given
{
    QString name;
    QString value;
    bool off = false;
};
QList<Given> GivenIn(const QCommandLineParser& parser, Job job);
// Sets the given options; the error (naming the option and what it takes), or empty. Paths of
// files become absolute and must name a file.
QString Apply(const QList<Given>& given, EditOptions& options);

// The options as arguments: every ticked option with its value, and each value alone that
// counts for a ticked option and differs from the default.
QStringList Arguments(const EditOptions& options, Job job);
// The option that sets a control ("--speed"), or empty.
QString OptionOf(const QString& control);
// What a list's value can be, for the help and for errors: "left|right", "0.5|0.6|…".
QString AllowedValues(const EditOptions::SavedControl& row);

// Words joined for a POSIX shell, each quoted when it has to be.
QString ShellQuoted(const QStringList& words);
// The table of options for the README, as Markdown.
QString MarkdownTable();

} // namespace OptionLine
