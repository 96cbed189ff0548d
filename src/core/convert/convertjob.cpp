#include "convertjob.h"

#include "jobs/entryqueue.h"

#include "output/outputencode.h"

#include "jobs/joblogbook.h"
#include "tool/consoleparser.h"
#include "tool/fileops.h"
#include "tool/mediaprobe.h"
#include "tool/textops.h"
#include "tool/workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString kPlaylist = QStringLiteral(".m3u8");
// The picture made upright and to even sides, which H.264 needs.
const QString kEncodeVideo =
    QStringLiteral(" -vcodec libx264 -pix_fmt yuv420p -vf scale=trunc(iw/2)*2:trunc(ih/2)*2");

// Containers whose default sound codec is not AAC: the sound the AAC filter expects has to be
// copied as it is, or, when the source's sound is something else, the filter left out.
bool DefaultSoundIsNotAac(const QString& format)
{
    return format == u"mkv" || format == u"flv" || format == u"wmv";
}

// Picture codecs a target holds as they are, so that the copy plays. A target not named here
// holds them all (Matroska); mp3 and wmv runs encode anyway.
bool TargetHoldsVideo(const QString& format, const QString& codec)
{
    static const QStringList mp4{"h264", "hevc", "mpeg4", "av1", "vp9", "mpeg2video", "mpeg1video"};
    static const QStringList mov = mp4 + QStringList{"mjpeg", "prores"};
    static const QStringList flv{"h264", "flv1", "vp6f"};
    static const QStringList ts{"h264", "hevc", "mpeg2video", "mpeg1video"};
    // What players expect in a .wmv: its own codecs, and H.264 as it always held.
    static const QStringList wmv{"h264", "wmv1", "wmv2", "wmv3", "vc1", "msmpeg4v3"};
    if (format == u"mp4")
        return mp4.contains(codec);
    if (format == u"mov")
        return mov.contains(codec);
    if (format == u"flv")
        return flv.contains(codec);
    if (format == u"ts")
        return ts.contains(codec);
    if (format == u"wmv")
        return wmv.contains(codec);
    return true;
}

// The highest sound sample rate a target's default sound encoder takes, 0 for any.
int HighestSampleRate(const QString& format)
{
    return format == u"wmv" ? 48000 : 0;
}

bool TargetKeepsRotation(const QString& format)
{
    return format == u"mp4" || format == u"mov";
}

// Which of the source's streams go into the output: every picture that is not a cover, every
// sound, and the subtitles where the target has a subtitle format for them.
QString StreamMaps(const ConvertPlan& plan)
{
    const QString format = plan.targetFormat;
    if (plan.isPlaylist() || format == u"mp3")
        return {};
    // Flash video holds one picture and one sound.
    if (format == u"flv")
        return QStringLiteral(" -map 0:V:0? -map 0:a:0?");
    QString maps = QStringLiteral(" -map 0:V? -map 0:a?");
    const QStringList subtitles = plan.sourceFacts.subtitleCodecs();
    if (subtitles.isEmpty())
        return maps;
    static const QStringList text{"subrip", "ass", "ssa", "mov_text", "webvtt", "text"};
    const bool allText = std::all_of(subtitles.begin(), subtitles.end(),
                                     [](const QString& codec) { return text.contains(codec); });
    if (format == u"mkv")
        return maps + (subtitles.contains(QStringLiteral("mov_text"))
                           ? QStringLiteral(" -map 0:s -c:s srt")
                           : QStringLiteral(" -map 0:s -c:s copy"));
    if ((format == u"mp4" || format == u"mov") && allText)
        return maps + QStringLiteral(" -map 0:s -c:s mov_text");
    return maps;
}

// How the picture is encoded where the target cannot hold it as it is.
QString VideoEncoding(const ConvertPlan& plan)
{
    if (plan.targetFormat == u"wmv")
        return QStringLiteral(" -vcodec wmv2 -q:v 3 -vf scale=trunc(iw/2)*2:trunc(ih/2)*2");
    return kEncodeVideo;
}

// A sound rate and channels the target's encoder takes, where the source's are more.
QString SoundRate(const ConvertPlan& plan)
{
    // An mp3 is all sound: its bitrate is the one the output settings ask for.
    if (plan.targetFormat == u"mp3" && plan.soundKbps > 0)
        return QStringLiteral(" -b:a %1k").arg(plan.soundKbps);
    const int highest = HighestSampleRate(plan.targetFormat);
    const StreamFacts* sound = plan.sourceFacts.firstAudio();
    if (highest == 0 || !sound)
        return {};
    QString fit;
    if (sound->sampleRate > highest)
        fit += QStringLiteral(" -ar ") + QString::number(highest);
    if (sound->channels > 2) // WMA takes two at most
        fit += QStringLiteral(" -ac 2");
    return fit;
}

ToolCommand Command(const QString& pattern, const ConvertPlan& plan)
{
    ToolCommand command(pattern);
    command.setOptions(QStringLiteral("opts"), plan.globalToolOptions)
        .setOptions(QStringLiteral("maps"), StreamMaps(plan))
        .setOptions(QStringLiteral("copy"),
                    plan.encodesVideo() ? VideoEncoding(plan) : QStringLiteral(" -vcodec copy"))
        .setOptions(QStringLiteral("rate"), SoundRate(plan))
        .setOptions(QStringLiteral("encode"), VideoEncoding(plan))
        .set(QStringLiteral("src"), plan.source)
        .set(QStringLiteral("stage"), plan.stagePath)
        .set(QStringLiteral("out"), plan.workPath)
        .set(QStringLiteral("fmt"), plan.targetFormat.toLower())
        .set(QStringLiteral("muxer"), MuxerOf(plan.targetFormat));
    return command;
}

bool UsesFormatOption(const ConvertPlan& plan)
{
    const QString format = plan.targetFormat.toLower();
    const QString extension = plan.sourceExtension.toLower();
    return format != u"ts" && extension != u".ts" &&
           (format == u"mp3" || extension == u".mp3" || extension == u".wmv");
}

QString Resolved(const QString& path, const QString& toolFolder)
{
    return QDir::cleanPath(QDir(toolFolder).absoluteFilePath(path));
}

bool IsAddress(const QString& path)
{
    return path.contains(QStringLiteral("://"));
}

} // namespace

bool IsPlaylistPath(const QString& path)
{
    QString withoutQuery = path;
    if (IsAddress(path))
        withoutQuery = TextBefore(path + u'?', QStringLiteral("?"));
    return withoutQuery.endsWith(kPlaylist, Qt::CaseInsensitive);
}

bool ConvertPlan::sourceSoundIsAac() const
{
    for (const StreamFacts& stream : sourceFacts.streams) {
        if (stream.type == StreamFacts::Type::Audio)
            return stream.codec == u"aac";
    }
    return false;
}

bool ConvertPlan::encodesVideo() const
{
    const StreamFacts* video = sourceFacts.firstVideo();
    if (!video)
        return false;
    if (!TargetHoldsVideo(targetFormat, video->codec))
        return true;
    return video->rotationDegrees % 360 != 0 && !TargetKeepsRotation(targetFormat);
}

QString MuxerOf(const QString& targetFormat)
{
    const QString format = targetFormat.toLower();
    if (format == u"mkv")
        return QStringLiteral("matroska");
    if (format == u"wmv")
        return QStringLiteral("asf");
    if (format == u"ts")
        return QStringLiteral("mpegts");
    return format;
}

QString RewriteStreamAddress(const QString& source, const StreamHostRewrite& rewrite)
{
    if (!rewrite.isOn() || !source.contains(rewrite.hostSuffix) || !source.contains(kPlaylist))
        return source;
    const QString label = TextBetween(source, QStringLiteral("//"), QStringLiteral("."));
    QString rewritten = source;
    rewritten.replace(QStringLiteral("//") + label + u'.',
                      QStringLiteral("//") + rewrite.replacementLabel + u'.', Qt::CaseInsensitive);
    if (rewritten.contains(u'?'))
        rewritten = TextBefore(rewritten, QStringLiteral("?"));
    return rewritten;
}

ConvertPlan PlanConversion(const QString& listedSource, const ConvertOptions& options,
                           const QString& scanRoot)
{
    ConvertPlan plan;
    plan.source = RewriteStreamAddress(listedSource, options.rewrite);
    if (!IsAddress(plan.source))
        plan.source = Resolved(plan.source, options.toolFolder);
    plan.targetFormat = options.targetFormat.toLower();
    plan.globalToolOptions = options.globalToolOptions;
    if (plan.targetFormat == u"mp3")
        plan.soundKbps = options.output.audioKbps;
    // A stream that stops sending ends its run with an error after a while, instead of
    // holding the batch for ever.
    if (IsAddress(plan.source))
        plan.globalToolOptions += QStringLiteral(" -rw_timeout 30000000");
    const QString name = FileNameOf(plan.source, WithExtension::No);
    if (options.savePlace == SavePlace::BesideSource) {
        plan.outputBase = FolderOf(plan.source) + name + QStringLiteral("_new");
    } else {
        QString folder =
            OutputFolderOf(options.saveFolder, plan.source, scanRoot, options.keepTree);
        if (folder.endsWith(u'/'))
            folder.chop(1);
        plan.outputBase = folder + u'/' + name;
    }
    // An address has no folder: its output lands in the tool's folder, named as a file there
    // (a name such as "tcp:x" must not reach the tool as an address of its own).
    plan.outputBase = Resolved(plan.outputBase, options.toolFolder);
    plan.sourceExtension = IsPlaylistPath(plan.source) ? kPlaylist : ExtensionOf(plan.source);
    plan.outputPath = plan.outputBase + u'.' + plan.targetFormat;
    plan.workPath = plan.outputPath;
    plan.stagePath = plan.outputBase + QStringLiteral("tmp.mp4");
    return plan;
}

QList<ToolCommand> ConvertCommands(const ConvertPlan& plan)
{
    const QString format = plan.targetFormat.toLower();
    const QString extension = plan.sourceExtension.toLower();
    if (extension == kPlaylist && format == u"mp3") {
        return {
            Command(QStringLiteral(
                        R"({opts} -i "{src}" -vn -acodec copy -absf aac_adtstoasc -y "{stage}")"),
                    plan),
            Command(QStringLiteral("{opts} -i \"{stage}\" -f mp3 -y \"{out}\""), plan)};
    }
    if (extension == kPlaylist) {
        // A stream is kept as it was sent wherever the target holds its picture.
        // A transport stream carries AAC with its own headers: the filter would spoil it.
        if (format == u"ts")
            return {Command(QStringLiteral(R"({opts} -i "{src}"{copy} -acodec copy -y "{out}")"),
                            plan)};
        return {
            Command(QStringLiteral(
                        "{opts} -i \"{src}\"{copy} -acodec copy -absf aac_adtstoasc -y \"{out}\""),
                    plan)};
    }
    if (format == u"ts" || extension == u".ts")
        return {
            Command(QStringLiteral("{opts} -i \"{src}\"{maps}{copy}{rate} -y \"{out}\""), plan)};
    if (UsesFormatOption(plan)) {
        // The output is a new temporary file of ours; "-y" lets the tool write over it.
        return {Command(QStringLiteral("{opts} -i \"{src}\"{maps}{rate} -f {muxer} -y \"{out}\""),
                        plan)};
    }
    if (DefaultSoundIsNotAac(format)) {
        // A .wmv whose picture is made anew gets the sound it promises too.
        if (plan.sourceSoundIsAac() && !(format == u"wmv" && plan.encodesVideo())) {
            return {Command(QStringLiteral("{opts} -i \"{src}\"{maps}{copy} -acodec copy -y "
                                           "-bsf:a aac_adtstoasc \"{out}\""),
                            plan)};
        }
        return {
            Command(QStringLiteral("{opts} -i \"{src}\"{maps}{copy}{rate} -y \"{out}\""), plan)};
    }
    return {Command(
        QStringLiteral("{opts} -i \"{src}\"{maps}{copy} -y -bsf:a aac_adtstoasc \"{out}\""), plan)};
}

QList<ToolCommand> ConvertFallbackCommands(const ConvertPlan& plan)
{
    if (plan.isPlaylist())
        return {};
    if (plan.targetFormat == u"wmv")
        return {Command(
            QStringLiteral("{opts} -i \"{src}\"{maps}{encode}{rate} -f {muxer} -y \"{out}\""),
            plan)};
    if (UsesFormatOption(plan))
        return {Command(QStringLiteral("{opts} -i \"{src}\"{maps}{rate} -f {muxer} -y \"{out}\""),
                        plan)};
    // The picture is made anew; an AAC sound the target holds stays as it is.
    const bool keepsAac = plan.sourceSoundIsAac() && plan.targetFormat != u"wmv";
    return {Command(QStringLiteral("{opts} -i \"{src}\"{maps}{encode}") +
                        (keepsAac ? QStringLiteral(" -acodec copy") : QStringLiteral("{rate}")) +
                        QStringLiteral(" -f {muxer} -y \"{out}\""),
                    plan)};
}

ConvertJob::ConvertJob(ToolRunner& runner, JobView& view, StopToken stop)
    : m_runner(runner), m_view(view), m_stop(std::move(stop))
{
}

PlannedOutputs PlanOutputs(const QStringList& sources, const ConvertOptions& options,
                           const QList<int>& rows)
{
    QList<ConvertPlan> plans;
    QStringList resolvedSources;
    for (qsizetype row = 0; row < sources.size(); ++row) {
        plans << PlanConversion(sources[row], options, options.scanRoots.value(row));
        resolvedSources << plans.last().source;
    }
    OutputNames names(resolvedSources, options.existing, options.ownsOutput);
    PlannedOutputs planned;
    for (qsizetype row = 0; row < plans.size(); ++row) {
        if (rows.isEmpty() || rows.contains(static_cast<int>(row)))
            names.plan(planned, plans[row].outputPath, sources[row]);
        else
            names.passOver(planned, plans[row].outputPath);
    }
    return planned;
}

QList<ConvertEntryResult> ConvertJob::Run(const QStringList& sources, const ConvertOptions& options)
{
    QList<int> rows;
    for (int row = 0; row < sources.size(); ++row)
        rows << row;
    if (options.savePlace == SavePlace::IntoFolder)
        EnsureFolder(options.saveFolder);
    for (int row = 0; row < sources.size(); ++row)
        m_view.setRowStatus(row, QString());
    return Run(sources, options, rows, PlanOutputs(sources, options));
}

QList<ConvertEntryResult> ConvertJob::Run(const QStringList& sources, const ConvertOptions& options,
                                          const QList<int>& rows, const PlannedOutputs& planned)
{
    EntryQueue queue(sources, options.scanRoots, rows);
    return Run(queue, options, planned);
}

QList<ConvertEntryResult> ConvertJob::Run(EntryQueue& queue, const ConvertOptions& options,
                                          const PlannedOutputs& planned)
{
    JobLogBook logs(options.logsFolder, QStringLiteral("convert"));
    BatchOutputs outputs(queue, planned, options.existing, options.ownsOutput, [&](int entry) {
        const ConvertPlan plan =
            PlanConversion(queue.source(entry), options, queue.scanRoot(entry));
        return BatchOutputs::Wanted{plan.outputPath, plan.source};
    });
    return RunQueue(
        queue, m_view, logs, m_stop, ConvertStatus::Skipped,
        [&](int entry) { return outputs.at(entry); },
        [&](int entry, const PlannedOutput& output) {
            return convertOne(entry, queue.source(entry), output, options, queue.scanRoot(entry));
        });
}

OutputVerdict ConvertJob::runAll(const QList<ToolCommand>& commands, const ConvertPlan& plan,
                                 RunProgress& progress, RunResult* failedRun, DecodeDamage* damage)
{
    OutputExpectation expected;
    const bool toAudio = plan.targetFormat == u"mp3";
    expected.video = !toAudio && plan.sourceFacts.hasVideo();
    expected.audio = plan.sourceFacts.hasAudio();
    expected.durationSeconds = std::max(0.0, plan.sourceFacts.durationSeconds);
    // A stream address is not probed again; a file only when its output's streams end apart.
    if (IsAddress(plan.source))
        expected.sourceGapSeconds = -1;
    else
        expected.gapSource = plan.source;
    if (commands.isEmpty())
        return {OutputFault::NoFile,
                QCoreApplication::translate("ConvertJob", "没有可用的转换命令")};
    for (qsizetype i = 0; i < commands.size(); ++i) {
        QStringList arguments = commands[i].arguments();
        // An mp4 or mov for the web and chat apps: the index first, so that it plays while it
        // loads (the tool moves it as it ends the file).
        if (i + 1 == commands.size() && !arguments.isEmpty() &&
            (plan.targetFormat == u"mp4" || plan.targetFormat == u"mov")) {
            arguments.insert(arguments.size() - 1, QStringLiteral("-movflags"));
            arguments.insert(arguments.size() - 1, QStringLiteral("+faststart"));
        }
        const RunResult result = m_runner.RunTool(arguments, progress.callback());
        const bool last = i + 1 == commands.size();
        OutputExpectation step = expected;
        if (!last)
            step.video = false; // a playlist's sound on its way to mp3
        const OutputVerdict verdict =
            CheckFinishedOutput(m_runner, result, last ? plan.workPath : plan.stagePath, step);
        if (!verdict.ok()) {
            *failedRun = result;
            return verdict;
        }
        damage->add(result.outputText);
    }
    return {};
}

ConvertEntryResult ConvertJob::convertOne(int row, const QString& listedSource,
                                          const PlannedOutput& planned,
                                          const ConvertOptions& options, const QString& scanRoot)
{
    ConvertEntryResult entry;
    entry.source = listedSource;
    m_view.setRowStatus(row, ConvertStatus::Converting);
    m_view.setRunPercent(0);

    ConvertPlan plan = PlanConversion(listedSource, options, scanRoot);
    entry.output = planned.path;
    const auto failed = [&](const QString& status, const RunResult& run, const QString& reason) {
        entry.status = status;
        entry.log = EntryLog::Of(run, reason);
        m_view.setRowStatus(row, entry.status);
        return entry;
    };

    const QStringList probe = ToolCommand(QStringLiteral("{opts} -i {src}"))
                                  .setOptions(QStringLiteral("opts"), plan.globalToolOptions)
                                  .set(QStringLiteral("src"), plan.source)
                                  .arguments();
    const RunResult probed = m_runner.RunTool(probe);
    plan.sourceFacts = InputFactsOf(probed.outputText);
    const QString totalDuration = DurationFromConsole(probed.outputText);
    if (!plan.sourceFacts.described) {
        const QStringList errors = ErrorLinesOf(probed.outputText);
        QString word =
            probed.outcome == RunResult::Outcome::ToolMissing
                ? probed.consoleText
                : (probed.errorStatus.isEmpty() ? ConvertStatus::Failed : probed.errorStatus);
        if (probed.outcome != RunResult::Outcome::ToolMissing && SaysSourceIncomplete(errors))
            word = ConvertStatus::SourceIncomplete;
        QString reason = errors.isEmpty()
                             ? QCoreApplication::translate("ConvertJob", "无法读取源文件")
                             : ExplainedErrors(errors);
        if (probed.outcome == RunResult::Outcome::ToolMissing)
            reason = probed.outputText;
        // An empty file or one of text is not a download cut short: it says what it is.
        if (const QString problem = SourceFileProblem(plan.source);
            probed.outcome != RunResult::Outcome::ToolMissing && !problem.isEmpty()) {
            word = problem;
            reason = SourceFileReason(problem, errors);
        }
        return failed(word, probed, reason);
    }

    // An mp3 made to a size: its bitrate is what the length leaves, and a size no sound can fit
    // is said now, before anything runs.
    const bool soundToSize = plan.targetFormat == u"mp3" && options.output.reencodesVideo() &&
                             options.output.quality == OutputSettings::Quality::TargetSize &&
                             plan.sourceFacts.durationSeconds > 0;
    if (soundToSize) {
        const int budget = static_cast<int>(options.output.targetMegabytes * kBytesPerMegabyte * 8 /
                                            1000 * 0.97 / plan.sourceFacts.durationSeconds);
        if (budget < 32)
            return failed(ConvertStatus::NotAsAsked, probed,
                          QCoreApplication::translate(
                              "ConvertJob", "目标大小 %1 MB 装不下 %2 秒的声音（至少要 32 kbit/s）")
                              .arg(NumberText(options.output.targetMegabytes),
                                   NumberText(std::round(plan.sourceFacts.durationSeconds))));
        // MPEG audio has fixed bitrates: the highest that fits the budget.
        static const int kMp3Rates[] = {320, 256, 224, 192, 160, 128, 112,
                                        96,  80,  64,  56,  48,  40,  32};
        plan.soundKbps =
            *std::find_if(std::begin(kMp3Rates), std::end(kMp3Rates) - 1,
                          [&](int rate) { return rate <= std::min(plan.soundKbps, budget); });
    }

    // The tool writes a file of our own beside the output; it takes the output's place only
    // when it is complete, so a failed run leaves whatever was there before.
    const QString folder = QFileInfo(planned.path).absolutePath();
    EnsureFolder(folder);
    plan.workPath = ReserveTemporaryFile(folder, plan.targetFormat);
    if (plan.isPlaylist() && plan.targetFormat == u"mp3")
        plan.stagePath = ReserveTemporaryFile(folder, QStringLiteral("mp4"));
    if (plan.workPath.isEmpty())
        return failed(ConvertStatus::Failed, {},
                      QCoreApplication::translate("ConvertJob", "无法在 ") + folder +
                          QCoreApplication::translate("ConvertJob", " 中写入文件"));

    RunProgress progress(&m_view, totalDuration);
    RunResult failedRun;
    // A playlist has no fallback: its own commands encode what the target cannot hold.
    const QList<ToolCommand> first = plan.encodesVideo() && !plan.isPlaylist()
                                         ? ConvertFallbackCommands(plan)
                                         : ConvertCommands(plan);
    DecodeDamage damage;
    OutputVerdict verdict = runAll(first, plan, progress, &failedRun, &damage);
    bool decoded = plan.encodesVideo() || plan.targetFormat == u"mp3";
    const bool worthEncoding =
        verdict.fault == OutputFault::ExitCode || verdict.fault == OutputFault::NoVideo ||
        verdict.fault == OutputFault::NoAudio || verdict.fault == OutputFault::NoFile;
    const QList<ToolCommand> fallback = ConvertFallbackCommands(plan);
    if (worthEncoding && !plan.encodesVideo() && !fallback.isEmpty()) {
        // Some streams cannot be copied into the target container as they are: encode them.
        RunResult fallbackRun;
        DecodeDamage fallbackDamage;
        const OutputVerdict second =
            runAll(fallback, plan, progress, &fallbackRun, &fallbackDamage);
        if (second.ok() || second.fault == OutputFault::TooShort) {
            verdict = second;
            failedRun = fallbackRun;
            damage = fallbackDamage;
            decoded = true;
        }
    }
    // A copy reads no picture and no sound, so it cannot tell of damage: the output is decoded
    // once, and what the decoders had to conceal is counted as it is for an encode. The word
    // must not depend on whether the streams were copied.
    if (verdict.ok() && !decoded && !plan.isPlaylist()) {
        m_view.setRowStatus(row, ConvertStatus::Checking);
        const RunResult check = m_runner.RunTool(
            ToolCommand(QStringLiteral("{opts} -i {out} -map 0:V? -map 0:a? -f null -"))
                .setOptions(QStringLiteral("opts"), plan.globalToolOptions)
                .set(QStringLiteral("out"), plan.workPath)
                .arguments());
        damage.add(check.outputText);
    }
    if (!plan.stagePath.isEmpty() && plan.stagePath != plan.workPath && plan.isPlaylist())
        DeleteFileAt(plan.stagePath);

    // The encode the output settings ask for, from the converted file into another of ours.
    QStringList outputNotes;
    if (verdict.ok() && !plan.isPlaylist()) {
        OutputEncode job;
        job.settings = options.output;
        job.globalToolOptions = plan.globalToolOptions;
        job.container = plan.targetFormat;
        job.hasVideo = plan.targetFormat != u"mp3" && plan.sourceFacts.hasVideo();
        job.hasSound = plan.sourceFacts.hasAudio();
        job.seconds = plan.sourceFacts.durationSeconds;
        job.expected = {job.hasVideo, job.hasSound,
                        std::max(0.0, plan.sourceFacts.durationSeconds)};
        if (IsAddress(plan.source))
            job.expected.sourceGapSeconds = -1; // an address is not fetched again to compare
        else
            job.expected.gapSource = plan.source;
        if (job.needed()) {
            m_view.setRowStatus(row, ConvertStatus::OutputEncoding);
            const QString encoded = ReserveTemporaryFile(folder, plan.targetFormat);
            CheckedRuns runs(m_runner);
            if (!encoded.isEmpty() && EncodeForOutput(runs, job, plan.workPath, encoded,
                                                      &outputNotes, progress.callback())) {
                DeleteFileAt(plan.workPath);
                plan.workPath = encoded;
            } else {
                DeleteFileAt(plan.workPath);
                DeleteFileAt(encoded);
                // "Not as asked" only where the output is whole but misses the settings; a
                // tool that failed or was ended from outside is a failure like any other.
                const bool missed = runs.lastVerdict().fault == OutputFault::NotAsAsked;
                return failed(missed ? ConvertStatus::NotAsAsked : ConvertStatus::Failed,
                              runs.lastRun(),
                              encoded.isEmpty()
                                  ? QCoreApplication::translate("ConvertJob", "无法在 ") + folder +
                                        QCoreApplication::translate("ConvertJob", " 中写入文件")
                                  : runs.lastVerdict().reason);
            }
        }
    }

    if (verdict.ok() && soundToSize &&
        QFileInfo(plan.workPath).size() >
            static_cast<qint64>(options.output.targetMegabytes * kBytesPerMegabyte))
        verdict = {OutputFault::NotAsAsked,
                   QCoreApplication::translate("ConvertJob", "新文件超过目标大小 %1 MB")
                       .arg(NumberText(options.output.targetMegabytes))};
    if (verdict.ok()) {
        const PlacedOutput placed = PlaceOutput(plan.workPath, planned);
        if (placed.ok) {
            entry.output = placed.path;
            entry.note = placed.note;
        } else {
            verdict = {OutputFault::WriteError,
                       QCoreApplication::translate("ConvertJob", "无法把结果改名为 ") +
                           placed.path};
        }
    }
    if (!verdict.ok()) {
        DeleteFileAt(plan.workPath); // an incomplete file is no result
        QString status = ConvertStatus::Failed;
        if (verdict.fault == OutputFault::TooShort)
            status = ConvertStatus::SourceIncomplete;
        else if (verdict.fault == OutputFault::NotAsAsked)
            status = ConvertStatus::NotAsAsked;
        else if (verdict.fault == OutputFault::ToolMissing)
            status = kToolMissingWord;
        else if (!failedRun.errorStatus.isEmpty() && verdict.fault == OutputFault::ExitCode)
            status = failedRun.errorStatus;
        return failed(status, failedRun, verdict.reason);
    }

    if (plan.targetFormat == u"flv" && !plan.isPlaylist() && plan.sourceFacts.audioCount() > 1)
        entry.note =
            JoinedNotes(QCoreApplication::translate(
                            "ConvertJob", "flv 只能保存一条音轨：已保留第一条，其余 %1 条没有保留")
                            .arg(plan.sourceFacts.audioCount() - 1),
                        entry.note);
    if (!outputNotes.isEmpty())
        entry.note = JoinedNotes(entry.note,
                                 outputNotes.join(QCoreApplication::translate("ConvertJob", "；")));
    entry.succeeded = true;
    entry.status = RunStatus::Done;
    if (damage.any()) {
        entry.sourceDamaged = true;
        entry.status = RunStatus::DoneWithDamage;
        entry.note = JoinedNotes(damage.note(), entry.note);
    }
    progress.showComplete();
    m_view.setRowStatus(row, entry.status);
    if (options.deleteSource && !SamePath(entry.output, plan.source) && !plan.isPlaylist() &&
        !IsAddress(plan.source) && !QFile::remove(plan.source) && QFileInfo::exists(plan.source))
        entry.note = JoinedNotes(
            entry.note, QCoreApplication::translate("ConvertJob", "无法删除源文件 ") + plan.source);
    return entry;
}
