/*
 * Turns a pattern with {name} placeholders into the argument list a tool is started with.
 * SplitCommandLine cuts text at blanks outside quotes, and RenderArguments joins a list back into
 * one text for display. ToolCommand keeps plain values and option texts in two tables; arguments
 * splits the pattern first and substitutes afterwards, except that an option placeholder standing
 * alone becomes the split arguments of its text. A command made by Of returns its list as given.
 */
#include "toolcommand.h"

QStringList SplitCommandLine(const QString& text)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        // Before a quote, 2n backslashes give n and toggle quoting, and 2n+1 give n and a literal
        // quote; anywhere else the run is kept whole.
        if (c == u'\\') {
            qsizetype count = 0;
            while (i < size && text[i] == u'\\') {
                ++count;
                ++i;
            }
            if (i < size && text[i] == u'"') {
                current += QString(count / 2, u'\\');
                if (count % 2 == 1) {
                    current += u'"';
                } else {
                    quoted = !quoted;
                }
            } else {
                current += QString(count, u'\\');
                // Steps back so that the loop's ++i lands on the character right after the run.
                --i;
            }
            inArgument = true;
        } else if (c == u'"') {
            // Inside quotes a doubled quote is one literal quote: "a""b" gives a"b.
            if (quoted && i + 1 < size && text[i + 1] == u'"') {
                current += u'"';
                ++i;
            } else {
                quoted = !quoted;
            }
            // Setting this lets "" make an empty argument.
            inArgument = true;
        } else if ((c == u' ' || c == u'\t') && !quoted) {
            if (inArgument) {
                arguments << current;
                current.clear();
                inArgument = false;
            }
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments << current;
    return arguments;
}

QString RenderArguments(const QStringList& arguments)
{
    QString text;
    for (const QString& argument : arguments) {
        text += u' ';
        const bool needsQuotes = argument.isEmpty() || argument.contains(u' ') ||
                                 argument.contains(u'\t') || argument.contains(u'"');
        if (needsQuotes) {
            QString escaped = argument;
            // An inner quote becomes \", which SplitCommandLine reads back as a quote.
            escaped.replace(u'"', QStringLiteral("\\\""));
            text += u'"' + escaped + u'"';
        } else {
            text += argument;
        }
    }
    return text;
}

ToolCommand::ToolCommand(QString pattern) : m_pattern(std::move(pattern)) {}

ToolCommand ToolCommand::Of(const QStringList& arguments)
{
    ToolCommand command(RenderArguments(arguments));
    command.m_made = arguments;
    command.m_isMade = true;
    return command;
}

ToolCommand& ToolCommand::set(const QString& name, const QString& value)
{
    // A later set of the same name replaces the earlier one, and substitute looks in m_values
    // before m_options.
    m_values.insert(name, value);
    return *this;
}

ToolCommand& ToolCommand::setOptions(const QString& name, const QString& argumentText)
{
    m_options.insert(name, argumentText);
    return *this;
}

QString ToolCommand::substitute(const QString& piece) const
{
    QString result;
    qsizetype at = 0;
    while (at < piece.size()) {
        // An unknown {name} is kept as written, and a { with no } ends the scan, with the rest
        // copied as it stands.
        const qsizetype open = piece.indexOf(u'{', at);
        if (open < 0)
            break;
        const qsizetype close = piece.indexOf(u'}', open + 1);
        if (close < 0)
            break;
        const QString name = piece.mid(open + 1, close - open - 1);
        result += piece.mid(at, open - at);
        if (m_values.contains(name))
            result += m_values.value(name);
        else if (m_options.contains(name))
            result += m_options.value(name);
        else
            result += piece.mid(open, close - open + 1);
        at = close + 1;
    }
    result += piece.mid(at);
    return result;
}

QString ToolCommand::text() const
{
    if (m_isMade)
        return m_pattern;
    return substitute(m_pattern);
}

QStringList ToolCommand::arguments() const
{
    if (m_isMade)
        return m_made;
    // Option texts begin with a blank, so the pattern may write them glued to what stands
    // before them ("{in}"{rate}); they are arguments of their own all the same.
    QString pattern = m_pattern;
    for (auto it = m_options.constBegin(); it != m_options.constEnd(); ++it) {
        const QString placeholder = u'{' + it.key() + u'}';
        // Example: -i "{in}"{rate} with rate " -r 30" becomes -i "{in}" {rate}, and in the end
        // gives the arguments -i, the path, -r and 30.
        pattern.replace(placeholder, u' ' + placeholder + u' ');
    }
    QStringList result;
    for (const QString& piece : SplitCommandLine(pattern)) {
        // Only a piece that is exactly one option placeholder is split; inside other text, its
        // option is put in as plain text.
        if (piece.size() > 2 && piece.front() == u'{' && piece.back() == u'}') {
            const QString name = piece.mid(1, piece.size() - 2);
            if (m_options.contains(name)) {
                result += SplitCommandLine(m_options.value(name));
                continue;
            }
        }
        // Values go in after the split, so a path with blanks stays one argument.
        result << substitute(piece);
    }
    return result;
}
