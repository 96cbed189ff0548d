#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Splits an argument text (a user's own tool line) into arguments: blanks separate, double
// quotes group and are removed, backslashes count only before a quote (so a folder path that
// ends in a backslash stays as typed).
QStringList SplitCommandLine(const QString& text);

// An argument list shown as one text: a blank before each argument, arguments with blanks or
// quotes in double quotes.
QString RenderArguments(const QStringList& arguments);

// A tool command written as its argument text with named placeholders, for example
//   {opts} -i "{src}" -vcodec copy -y "{base}.{fmt}"
// The pattern is split into arguments first and the values are put in afterwards, so a value
// (a path with blanks, quotes or anything else) always stays inside the argument it stands in.
// Option placeholders are the exception: their text is itself split into arguments, which
// never join what stands beside them.
class ToolCommand
{
public:
    explicit ToolCommand(QString pattern);
    // A command whose arguments are already made.
    static ToolCommand Of(const QStringList& arguments);

    ToolCommand& set(const QString& name, const QString& value);
    ToolCommand& setOptions(const QString& name, const QString& argumentText);

    // The argument text with every value put in, for display and tests.
    QString text() const;
    // What the tool is started with.
    QStringList arguments() const;

private:
    QString substitute(const QString& piece) const;

    QString m_pattern;
    QHash<QString, QString> m_values;
    QHash<QString, QString> m_options;
    QStringList m_made; // set by Of()
    bool m_isMade = false;
};
