/*
 * Runs the user's own tool command lines on an entry; the lines are kept one per line in a text
 * file. LineArguments turns one line into arguments by filling in [input], [output] and [title],
 * and UnbalancedLine finds a line with an unpaired quote. CustomCommandsPass reads the file and
 * runs each usable line in turn through the pass context, stopping at the first one that fails.
 */
#include "customcommands.h"

#include "passcontext.h"
#include "settings/settingsfile.h"
#include "tool/textops.h"
#include "tool/toolcommand.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace CustomCommands {

QString Instructions()
{
    return QStringLiteral(
        "命令说明：\r\n1、原视频用 [input] 表示，新视频用 [output] 表示。\r\n2、视频标题用 [title] "
        "表示。\r\n3、在命令中，开头不要写ffmpeg，而且头尾不要含空格。\r\n\r\n命令示例："
        "\r\n1、比如要批量改视频标题，原命令是【ffmpeg -i in.avi -metadata title=\"my title\" "
        "out.flv】，输入到本软件中的是【-i [input] -metadata title=\"[title]\" [output]】。\r\n2、"
        "比如要批量改视频的备注，原命令是【ffmpeg -i in.avi -metadata comment=\"good\" "
        "out.flv】，输入到本软件中的是【-i [input] -metadata comment=\"文字内容可以改\" "
        "[output]】。");
}

QString Read(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as no text, which the pass then reports as having no
    // usable command.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return SettingsFile::DecodeText(file.readAll());
}

bool Write(const QString& path, const QString& text)
{
    // QSaveFile writes to a temporary file and replaces the old one only when commit succeeds, so
    // a failed write leaves the previous commands in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

QStringList LineArguments(const QString& rawLine, const QString& input, const QString& output,
                          const QString& title, const QString& globalToolOptions)
{
    QString line = rawLine.trimmed();
    // Only the program's own name in front goes: the same word inside the line is the user's.
    static const QRegularExpression program(QStringLiteral(R"(^ffmpeg(\.exe)?\s+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    line.remove(program);
    // A line that lacks either placeholder gives no arguments, and the pass skips it instead of
    // running it.
    if (!line.contains(QStringLiteral("[input]")) || !line.contains(QStringLiteral("[output]")))
        return {};
    QStringList arguments;
    for (QString argument : SplitCommandLine(line)) {
        if (argument == u"[output]") {
            // The tool is told to write over the file, once.
            if (arguments.isEmpty() || arguments.last() != u"-y")
                arguments << QStringLiteral("-y");
            arguments << output;
            continue;
        }
        // A placeholder inside a larger argument is filled in place, so title=[title] for the
        // source "a.mp4" becomes title=a.
        argument.replace(QStringLiteral("[input]"), input);
        argument.replace(QStringLiteral("[output]"), output);
        argument.replace(QStringLiteral("[title]"), title);
        arguments << argument;
    }
    // The global options go in front only when the line names neither "-hwaccel" nor "-threads"
    // anywhere (a plain text test). For example, "-i [input] -c copy [output]" with the global
    // "-threads 2" gives -threads 2 -i in -c copy -y out.
    if (!line.contains(QStringLiteral("-hwaccel")) && !line.contains(QStringLiteral("-threads")))
        arguments = SplitCommandLine(globalToolOptions) + arguments;
    return arguments;
}

QString UnbalancedLine(const QString& text)
{
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        // An odd count of double quotes marks this line as unbalanced, and only the first such
        // line is returned.
        if (line.count(u'"') % 2 != 0)
            return line.trimmed();
    }
    return {};
}

} // namespace CustomCommands

bool CustomCommandsPass(PassContext& job, EditEntry& entry)
{
    const QString text = CustomCommands::Read(job.customCommandsFile());
    const QString title = FileNameOf(entry.source, WithExtension::No);
    int usable = 0;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        const QStringList arguments = CustomCommands::LineArguments(
            line, entry.current(), entry.other(), title, job.options().GlobalToolOptions());
        if (arguments.isEmpty())
            continue;
        ++usable;
        // A line may do anything to the file; it counts when the tool made one without error.
        // A line of the user's may change the picture's or the sound's length as it likes.
        OutputExpectation anything;
        anything.sourceGapSeconds = -1;
        if (!job.GuardedPass(entry, ToolCommand::Of(arguments), anything))
            return false;
    }
    // Zero usable lines, whether the file is empty, unreadable or has no line with both
    // placeholders, fails the entry with NoFile rather than letting it pass unchanged.
    if (usable == 0) {
        job.FailWith(
            OutputFault::NoFile,
            QStringLiteral("没有可执行的自定义命令（每行需要同时含有 [input] 和 [output]）：") +
                job.customCommandsFile());
        return false;
    }
    return true;
}
