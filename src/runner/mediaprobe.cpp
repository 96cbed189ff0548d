/*
 * Finds an input's duration by running the tool on that input alone and reading the Duration line
 * it prints.
 */
#include "mediaprobe.h"

#include "fileops.h"
#include "textops.h"
#include "toolcommand.h"

QString DurationFromConsole(const QString& consoleText)
{
    // Takes the text between "Duration: " and the next dot, so "Duration: 00:01:05.32" gives
    // 00:01:05, dropping fractions of a second.
    QString duration = TextBetween(consoleText, QStringLiteral("Duration: "), QStringLiteral("."));
    // A read boundary can fall inside the duration; the runner marked it with CR LF.
    duration.remove(QStringLiteral("\r\n"));
    if (duration.startsWith(QStringLiteral("N/A")))
        return {};
    return duration;
}

QString ProbeDuration(ToolRunner& runner, const QString& globalToolOptions, const QString& path,
                      QString* consoleText)
{
    // Only an input is named, with no output, so the run only makes the tool print what it learns
    // of the input.
    const QStringList arguments = ToolCommand(QStringLiteral("{opts} -i {src}"))
                                      .setOptions(QStringLiteral("opts"), globalToolOptions)
                                      .set(QStringLiteral("src"), ShortPathOf(path))
                                      .arguments();
    const RunResult result = runner.RunTool(arguments);
    // The caller may pass null when it needs only the duration.
    if (consoleText)
        *consoleText = result.outputText;
    return DurationFromConsole(result.outputText);
}
