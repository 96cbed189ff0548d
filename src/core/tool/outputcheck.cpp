/*
 * Decides whether a run of the tool made a usable output, and says why not in the interface's
 * language. CheckOutput goes in order through the runner's outcome, write-error lines, a caught
 * signal, the exit code, the output file, the output streams the tool described and the time the
 * tool reached. CheckStreamEnds then asks the prober where picture and sound end, and gives way to
 * a gap the source already has. RunAndCheck chains these and removes the output on any failure.
 * The rest reads the tool's text for known errors and decode damage, screens a source file before
 * a run, and builds the log entry shown for a row.
 */
#include "outputcheck.h"

#include "consoleparser.h"
#include "fileops.h"
#include "mediafacts.h"
#include "mediaprobe.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Lines ffmpeg prints when it could not finish the output, even where it still exits with 0.
const QStringList& WriteErrorMarkers()
{
    // CheckOutput matches these against the error lines case-sensitively.
    static const QStringList markers{
        QStringLiteral("Error writing trailer"), QStringLiteral("No space left on device"),
        QStringLiteral("Disk quota exceeded"),   QStringLiteral("Error muxing a packet"),
        QStringLiteral("Error closing file"),    QStringLiteral("av_interleaved_write_frame()"),
        QStringLiteral("Error writing header"),
    };
    return markers;
}

// Two decimals: 12.3456 gives "12.35".
QString SecondsText(double seconds)
{
    return QString::number(seconds, 'f', 2);
}

QString LastOf(const QStringList& lines)
{
    return lines.isEmpty() ? QString() : lines.last();
}

struct KnownError
{
    QString marker; // a part of the tool's line, compared ignoring case
    QString explanation;
    // Only the three input-side entries set this; SaysSourceIncomplete reads it.
    bool sourceIncomplete = false; // the input cannot be read whole
};

// The tool's common errors, those that say what went wrong before those that only say that
// something did.
const QList<KnownError>& KnownErrors()
{
    // ExplainedErrors returns the first entry here that any line matches, so order decides the
    // reason: the disk-full entries win over whatever else the tool printed. Markers are compared
    // ignoring case and may match anywhere in a line.
    static const QList<KnownError> known{
        // A full disk makes the tool fail in many ways (a muxer's, a decoder's or an encoder's
        // complaint may come with it): it is the reason whatever else was said.
        {QStringLiteral("No space left on device"),
         QCoreApplication::translate("OutputCheck", "磁盘空间不足")},
        {QStringLiteral("Disk quota exceeded"),
         QCoreApplication::translate("OutputCheck", "磁盘配额已满")},
        {QStringLiteral("moov atom not found"),
         QCoreApplication::translate("OutputCheck",
                                     "源文件不完整：缺少索引，文件可能没有下载或复制完"),
         true},
        {QStringLiteral("partial file"),
         QCoreApplication::translate("OutputCheck", "源文件不完整：文件在中途结束"), true},
        {QStringLiteral("Invalid data found when processing input"),
         QCoreApplication::translate("OutputCheck", "源文件不完整或已损坏，无法读取"), true},
        {QStringLiteral("No such file or directory"),
         QCoreApplication::translate("OutputCheck", "文件不存在")},
        {QStringLiteral("Permission denied"),
         QCoreApplication::translate("OutputCheck", "没有读写这个文件的权限")},
        {QStringLiteral("Unknown encoder"),
         QCoreApplication::translate("OutputCheck", "ffmpeg 缺少所需的编码器")},
        {QStringLiteral("matches no streams"),
         QCoreApplication::translate("OutputCheck", "源文件里没有所需的画面或声音")},
        {QStringLiteral("sample rate"),
         QCoreApplication::translate("OutputCheck", "目标格式的声音编码器不支持这个采样率")},
        {QStringLiteral("not compatible with"),
         QCoreApplication::translate("OutputCheck", "目标格式不能保存这种编码")},
        {QStringLiteral("not currently supported in container"),
         QCoreApplication::translate("OutputCheck", "目标格式不能保存这种编码")},
        {QStringLiteral("Server returned 404"),
         QCoreApplication::translate("OutputCheck", "网络地址不存在（404）")},
        {QStringLiteral("Server returned 403"),
         QCoreApplication::translate("OutputCheck", "网络地址拒绝访问（403）")},
        {QStringLiteral("Connection refused"),
         QCoreApplication::translate("OutputCheck", "无法连接到网络地址")},
        {QStringLiteral("Connection timed out"),
         QCoreApplication::translate("OutputCheck", "连接网络地址超时")},
        {QStringLiteral("Failed to resolve hostname"),
         QCoreApplication::translate("OutputCheck", "找不到网络地址的主机")},
        {QStringLiteral("Error while opening encoder"),
         QCoreApplication::translate("OutputCheck", "无法打开编码器：参数不被支持")},
        {QStringLiteral("Could not write header"),
         QCoreApplication::translate("OutputCheck", "无法写入输出文件的开头")},
    };
    return known;
}

} // namespace

// count accumulates over calls, and first keeps the earliest damaged line, so the console can be
// fed in pieces.
void DecodeDamage::add(const QString& console)
{
    // The decoders' words for a picture or sound they could not read whole. Only the tool's own
    // lines count (a decoder's "[h264 @ 0x…]" or the tool's "Error while decoding stream"): a
    // file name or a title is outside text and may hold any word.
    static const QStringList markers{
        QStringLiteral("error while decoding"),
        QStringLiteral("concealing"),
        QStringLiteral("corrupt decoded frame"),
        QStringLiteral("Invalid NAL unit"),
        QStringLiteral("decode_slice_header error"),
        QStringLiteral("corrupt input packet"),
        QStringLiteral("Packet corrupt"),
        QStringLiteral("non-existing PPS"),
        QStringLiteral("error decoding"),
        QStringLiteral("Error submitting packet to decoder"),
        QStringLiteral("ac-tex damaged"),
        QStringLiteral("Error splitting the input into NAL units"),
        QStringLiteral("Input buffer exhausted"),
        QStringLiteral("Reserved bit set"),
        QStringLiteral("Number of bands"),
        QStringLiteral("is not allocated"),
        QStringLiteral("Prediction is not allowed"),
        QStringLiteral("missing picture in access"),
    };
    // The bracket alternative is not anchored, so a decoder line that follows progress text on the
    // same line still matches, and the capture starts at the bracket. "Error while decoding
    // stream" counts only at the start of a line.
    static const QRegularExpression toolLine(QStringLiteral(
        "(\\[[A-Za-z0-9_:,.-]+ @ 0x[0-9a-f]+\\] .*|^Error while decoding stream .*)"));
    // Progress lines end in a carriage return, and a decoder's line may follow on the same line.
    QString lines = console;
    lines.replace(u'\r', u'\n');
    for (const QString& line : lines.split(u'\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = toolLine.match(line.trimmed());
        if (!match.hasMatch())
            continue;
        const QString said = match.captured(1);
        // This line counts as damage by itself; the other tool lines need one of the markers.
        const bool decoding = said.startsWith(QStringLiteral("Error while decoding stream"));
        if (decoding || std::any_of(markers.cbegin(), markers.cend(), [&](const QString& marker) {
                return said.contains(marker, Qt::CaseInsensitive);
            })) {
            // The first damaged line is kept for the note together with the count.
            if (count++ == 0)
                first = said;
        }
    }
}

QString DecodeDamage::note() const
{
    return QCoreApplication::translate(
               "OutputCheck",
               "源文件有损坏：ffmpeg 报告了 %1 处解码错误，损坏的画面或声音在新文件里也是坏的"
               "（第一处：%2）")
        .arg(count)
        .arg(first);
}

// Returns an untranslated status word (the QT_TRANSLATE_NOOP marker keeps the source text), or an
// empty string when no problem is found or it cannot tell. Network addresses, directories and
// files that cannot be opened are all left to the tool.
QString SourceFileProblem(const QString& source)
{
    if (source.contains(QStringLiteral("://")))
        return {};
    const QFileInfo info(source);
    if (!info.exists()) {
        // A name in another encoding (a GBK name from an archive made on Windows) reaches us
        // with its bytes replaced, and no file has that name: the file is there all the same.
        if (source.contains(QChar::ReplacementCharacter))
            return QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "文件名不是 UTF-8 编码"));
        return QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "文件不存在"));
    }
    if (!info.isFile())
        return {};
    if (info.size() == 0)
        return QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "文件是空的"));
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Every media format starts with bytes that are no text; a file of plain text is none.
    const QByteArray start = file.read(4096);
    // A NUL byte in the first 4 KiB means binary data, so the file is left to the tool.
    if (start.contains('\0'))
        return {};
    // The read may end inside a character: UTF-8 up to its last three bytes will do.
    QString text;
    bool utf8 = false;
    // Tries the whole read, then drops one to three trailing bytes. A shortened cut is accepted
    // only when the read filled all 4096 bytes; a shorter file was read whole and must decode as
    // is.
    for (int cut = 0; cut <= 3 && cut < start.size() && !utf8; ++cut) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        text = decoder.decode(start.chopped(cut));
        utf8 = !decoder.hasError() && (cut == 0 || start.size() == 4096);
    }
    // Text counts as plain when it decodes as UTF-8 and each character is printable or a tab, CR
    // or LF. A read that returned nothing never sets utf8 and is not called text.
    const bool plainText = utf8 && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
                               return c.isPrint() || c == u'\n' || c == u'\r' || c == u'\t';
                           });
    return plainText ? QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "不是视频文件")) : QString();
}

// The stored status word is shown translated, followed by the last error line in parentheses when
// there is one.
QString SourceFileReason(const QString& problem, const QStringList& errorLines)
{
    // The word is stored as the row's status; the reason is read, in the interface's language.
    const QString said = RunStatus::ShownStatus(problem);
    return errorLines.isEmpty()
               ? said
               : said + QCoreApplication::translate("OutputCheck", "（") + errorLines.last() +
                     QCoreApplication::translate("OutputCheck", "）");
}

// The outer loop runs over the known errors, so list order beats line order: lines "Error muxing a
// packet" then "No space left on device" give the disk-full explanation with the second line.
// Without a known error, the first line that is not a generic failure is used, then the last line,
// and for no lines an empty string.
QString ExplainedErrors(const QStringList& errorLines)
{
    for (const KnownError& known : KnownErrors()) {
        for (const QString& line : errorLines) {
            if (line.contains(known.marker, Qt::CaseInsensitive))
                return known.explanation + QCoreApplication::translate("OutputCheck", "（") + line +
                       QCoreApplication::translate("OutputCheck", "）");
        }
    }
    // "Conversion failed!" and the like only repeat that the run failed.
    for (const QString& line : errorLines) {
        if (!line.startsWith(QStringLiteral("Conversion failed")) &&
            !line.startsWith(QStringLiteral("Error initializing output stream")))
            return line;
    }
    return LastOf(errorLines);
}

// Looks in the whole console as well as in the kept error lines, which are only the last five; the
// match is case-sensitive.
bool SaysDiskFull(const EntryLog& log)
{
    for (const QString& marker :
         {QStringLiteral("No space left on device"), QStringLiteral("Disk quota exceeded")}) {
        if (log.console.contains(marker) ||
            std::any_of(log.errorLines.cbegin(), log.errorLines.cend(),
                        [&marker](const QString& line) { return line.contains(marker); }))
            return true;
    }
    return false;
}

bool SaysSourceIncomplete(const QStringList& errorLines)
{
    for (const KnownError& known : KnownErrors()) {
        for (const QString& line : errorLines) {
            if (known.sourceIncomplete && line.contains(known.marker, Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}

// 3 % of the expected time, but never below 0.5 s: 10 s gives 0.5 s and 60 s gives 1.8 s.
double DurationToleranceSeconds(double expectedSeconds)
{
    return std::max(0.5, expectedSeconds * 0.03);
}

OutputVerdict EndedVerdict()
{
    return {OutputFault::Ended,
            QCoreApplication::translate("OutputCheck", "已停止，ffmpeg 已被结束")};
}

// The checks run from the cheapest and surest reason to the least, and the first failure is
// returned; a default verdict means the output passed.
OutputVerdict CheckOutput(const RunResult& run, const QString& outputPath,
                          const OutputExpectation& expected)
{
    const auto fail = [](OutputFault fault, QString reason) {
        return OutputVerdict{fault, std::move(reason)};
    };
    const QStringList errors = ErrorLinesOf(run.outputText);
    switch (run.outcome) {
    // Prefers the output text, then the console text, then the program's name with a "missing"
    // note, so the verdict is never without a reason.
    case RunResult::Outcome::ToolMissing:
        // Every failure has a reason, whoever made the run.
        return fail(OutputFault::ToolMissing,
                    !run.outputText.isEmpty()
                        ? run.outputText
                        : (run.consoleText.isEmpty()
                               ? run.program + QCoreApplication::translate("OutputCheck", " 不存在")
                               : run.consoleText));
    case RunResult::Outcome::FailedToStart:
        return fail(OutputFault::NotStarted,
                    QCoreApplication::translate("OutputCheck", "无法启动 ") + run.program);
    case RunResult::Outcome::Crashed:
        return fail(OutputFault::Killed,
                    QCoreApplication::translate("OutputCheck", "ffmpeg 被中止，文件不完整"));
    case RunResult::Outcome::Ended:
        return EndedVerdict();
    case RunResult::Outcome::Stalled:
        return fail(OutputFault::Killed,
                    QCoreApplication::translate("OutputCheck",
                                                "ffmpeg 长时间没有进展，已被结束，文件不完整"));
    case RunResult::Outcome::Finished:
        break;
    }
    // Checked before the exit code because these lines can appear when the tool still exits with
    // 0. The first line holding any marker decides, and a full disk gets its own wording.
    for (const QString& line : errors) {
        for (const QString& marker : WriteErrorMarkers()) {
            if (!line.contains(marker))
                continue;
            if (line.contains(QStringLiteral("No space left on device")))
                return fail(OutputFault::WriteError,
                            QCoreApplication::translate("OutputCheck", "磁盘空间不足：") + line);
            return fail(OutputFault::WriteError,
                        QCoreApplication::translate("OutputCheck", "写入失败：") + line);
        }
    }
    // Ended by a signal it caught (someone else's kill, a shutdown): it closed its file on the
    // way out, so the file looks whole but stops where the signal came.
    static const QRegularExpression signalled(QStringLiteral(R"(received signal (\d+))"));
    // Only counts when the exit code is non-zero; the captured signal number is shown in the
    // reason.
    if (const auto match = signalled.match(run.outputText); run.exitCode != 0 && match.hasMatch())
        return fail(OutputFault::Killed,
                    QCoreApplication::translate("OutputCheck",
                                                "ffmpeg 被外部结束（收到信号 %1），文件不完整")
                        .arg(match.captured(1)));
    if (run.exitCode != 0) {
        QString reason = QCoreApplication::translate("OutputCheck", "ffmpeg 出错（退出码 %1）")
                             .arg(run.exitCode);
        // The generic exit-code text is kept only when the tool printed no error lines.
        if (!errors.isEmpty())
            reason = ExplainedErrors(errors);
        return fail(OutputFault::ExitCode, reason);
    }
    const QFileInfo output(outputPath);
    // A missing path, a directory and an empty file all count as no output.
    if (!output.isFile() || output.size() == 0)
        return fail(OutputFault::NoFile,
                    QCoreApplication::translate("OutputCheck", "没有生成输出文件"));

    const MediaFacts made = OutputFactsOf(run.outputText);
    // A stream the tool could name no codec for can be read by no player either.
    for (const StreamFacts& stream : made.streams) {
        // Streams of type Other are not looked at; a picture or sound stream whose codec the tool
        // names "none" fails.
        if (stream.type != StreamFacts::Type::Other && stream.codec == u"none")
            return fail(OutputFault::NoVideo,
                        QCoreApplication::translate("OutputCheck",
                                                    "输出文件的一路画面或声音没有可用的解码器"));
    }
    // VideoKilobytesOf gives -1 without a statistics line, so only an explicit "video:0kB" fails
    // here along with a missing video stream.
    if (expected.video && (!made.hasVideo() || VideoKilobytesOf(run.outputText) == 0))
        return fail(OutputFault::NoVideo,
                    QCoreApplication::translate("OutputCheck", "输出文件没有视频画面"));
    if (expected.audio && !made.hasAudio())
        return fail(OutputFault::NoAudio,
                    QCoreApplication::translate("OutputCheck", "输出文件没有声音"));
    if (expected.durationSeconds > 0) {
        const double reached = LastTimeSecondsOf(run.outputText);
        // LastTimeSecondsOf gives -1 when no "time=" was printed, so that case fails too. With 60
        // s expected, anything below 58.2 s fails, and the shown value is clamped to 0.
        if (reached < expected.durationSeconds - DurationToleranceSeconds(expected.durationSeconds))
            return fail(OutputFault::TooShort,
                        QCoreApplication::translate("OutputCheck", "输出只有 %1 秒，应有 %2 秒")
                            .arg(SecondsText(std::max(0.0, reached)),
                                 SecondsText(expected.durationSeconds)));
    }
    return {};
}

// 2 % of the longer stream's end, but never below 0.3 s: 100 s gives 2.0 s.
double StreamGapToleranceSeconds(double lengthSeconds)
{
    return std::max(0.3, lengthSeconds * 0.02);
}

namespace {

// Called only when both ends are known. With 60 s expected and an allowance of 0.2, each end must
// reach 60 − 1.8 − 0.2 = 58.0 s. Video at 60 and audio at 59 differ by 1.0, within 1.2 + 0.2.
OutputVerdict JudgeStreamEnds(const StreamEnds& ends, const OutputExpectation& expected,
                              double allowance)
{
    if (expected.durationSeconds > 0) {
        const double least = expected.durationSeconds -
                             DurationToleranceSeconds(expected.durationSeconds) - allowance;
        const auto shortOne = [&](const QString& what, double reached) {
            return OutputVerdict{
                OutputFault::StreamsApart,
                QCoreApplication::translate("OutputCheck", "输出的%1只有 %2 秒，应有 %3 秒")
                    .arg(what, SecondsText(reached), SecondsText(expected.durationSeconds))};
        };
        if (ends.video < least)
            return shortOne(QCoreApplication::translate("OutputCheck", "画面"), ends.video);
        if (ends.audio < least)
            return shortOne(QCoreApplication::translate("OutputCheck", "声音"), ends.audio);
    }
    const double gap = ends.video - ends.audio;
    if (std::abs(gap) > StreamGapToleranceSeconds(std::max(ends.video, ends.audio)) + allowance)
        return {OutputFault::StreamsApart,
                QCoreApplication::translate("OutputCheck",
                                            "输出的画面和声音长短不一：画面 %1 秒，声音 %2 秒")
                    .arg(SecondsText(ends.video), SecondsText(ends.audio))};
    return {};
}

// -1 for a network address, which is not probed. A file whose two ends are not both known counts
// as having no gap (0).
double GapOf(const QString& proberPath, const QString& source, const StopToken& stop)
{
    if (source.contains(QStringLiteral("://")))
        return -1;
    const StreamEnds ends = ProbeStreamEnds(proberPath, source, stop);
    return ends.bothKnown() ? std::abs(ends.video - ends.audio) : 0;
}

} // namespace

OutputVerdict CheckStreamEnds(const QString& proberPath, const StopToken& stop,
                              const QString& outputPath, const OutputExpectation& expected)
{
    // A negative source gap turns this check off, and without a prober it cannot run; both pass.
    if (expected.sourceGapSeconds < 0 || proberPath.isEmpty())
        return {};
    const StreamEnds ends = ProbeStreamEnds(proberPath, outputPath, stop);
    if (!ends.bothKnown())
        return {};
    // First judged with the allowance set before the run; only a failure is worth a second prober
    // run on the source.
    const OutputVerdict verdict = JudgeStreamEnds(ends, expected, expected.sourceGapSeconds);
    if (verdict.ok() || expected.gapSource.isEmpty())
        return verdict;
    // The output may keep what its source already does.
    const double gap = GapOf(proberPath, expected.gapSource, stop);
    // A source that is a network address cannot be measured, so the output is let pass rather than
    // failed.
    if (gap < 0)
        return {};
    return JudgeStreamEnds(ends, expected, gap);
}

// Uses the runner's prober and stop token; gives -1 for a network address, otherwise the source's
// gap or 0.
double SourceGapOf(ToolRunner& runner, const QString& source)
{
    return GapOf(runner.proberPath(), source, runner.stopToken());
}

OutputVerdict CheckFinishedOutput(ToolRunner& runner, const RunResult& run,
                                  const QString& outputPath, const OutputExpectation& expected)
{
    const OutputVerdict verdict = CheckOutput(run, outputPath, expected);
    if (!verdict.ok())
        return verdict;
    // The prober is run only on an output that has already passed the checks on the tool's own
    // text.
    return CheckStreamEnds(runner.proberPath(), runner.stopToken(), outputPath, expected);
}

QString ShellCommandLine(const QString& program, const QStringList& arguments)
{
    // Words made only of these characters go bare; any other word is single-quoted. An empty word
    // does not match and becomes ''.
    static const QRegularExpression plain(QStringLiteral(R"(^[A-Za-z0-9_@%+=:,./-]+$)"));
    QStringList words;
    for (const QString& word : QStringList{program} + arguments) {
        if (plain.match(word).hasMatch()) {
            words << word;
        } else {
            QString quoted = word;
            // Inside single quotes a quote is closed, escaped and reopened: it's becomes
            // 'it'\''s'.
            quoted.replace(u'\'', QStringLiteral("'\\''"));
            words << u'\'' + quoted + u'\'';
        }
    }
    return words.join(u' ');
}

EntryLog EntryLog::Of(const RunResult& run, const QString& reason)
{
    EntryLog log;
    log.reason = reason;
    // The command line is logged only when there were arguments, named after "ffmpeg" when the run
    // holds no program.
    if (!run.arguments.isEmpty())
        log.command = ShellCommandLine(
            run.program.isEmpty() ? QStringLiteral("ffmpeg") : run.program, run.arguments);
    log.errorLines = ErrorLinesOf(run.outputText);
    // Only the last five error lines are kept.
    if (log.errorLines.size() > 5)
        log.errorLines = log.errorLines.mid(log.errorLines.size() - 5);
    // Uses the tool's output text, or the console text when the output text is empty.
    log.console = run.outputText.isEmpty() ? run.consoleText : run.outputText;
    return log;
}

EntryLog EntryLog::Note(const QString& text)
{
    EntryLog log;
    log.reason = text;
    // A note carries only its text: no command, no error lines and no console.
    log.isNote = true;
    return log;
}

QString EntryLog::text() const
{
    QString text = (isNote ? QCoreApplication::translate("OutputCheck", "说明：")
                           : QCoreApplication::translate("OutputCheck", "原因：")) +
                   reason + u'\n';
    if (!command.isEmpty())
        text += QCoreApplication::translate("OutputCheck", "\n命令：\n") + command + u'\n';
    if (!errorLines.isEmpty())
        text += QCoreApplication::translate("OutputCheck", "\n错误信息：\n") +
                errorLines.join(u'\n') + u'\n';
    if (!console.isEmpty()) {
        QString console = this->console;
        // CR LF is replaced before lone CRs, so each Windows line break becomes one newline and
        // not two; progress lines ended by CR then land on lines of their own.
        console.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        console.replace(u'\r', u'\n');
        text += QCoreApplication::translate("OutputCheck", "\n输出：\n") + console;
    }
    return text;
}

// run must point to a RunResult; it is filled before checking so the caller can log the run
// whatever the verdict.
OutputVerdict RunAndCheck(ToolRunner& runner, const QStringList& arguments,
                          const QString& outputPath, const OutputExpectation& expected,
                          const ProgressCallback& progress, RunResult* run)
{
    *run = runner.RunTool(arguments, progress);
    const OutputVerdict verdict = CheckFinishedOutput(runner, *run, outputPath, expected);
    if (!verdict.ok())
        DeleteFileAt(outputPath);
    return verdict;
}
