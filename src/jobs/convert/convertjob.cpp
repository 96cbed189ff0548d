/*
 * Plans and runs the conversion of a list of media sources into one target format with an external
 * command-line tool. PlanConversion turns each listed source and the options into a ConvertPlan,
 * which holds the possibly rewritten stream address, the output base and path, and the source
 * extension. ConvertCommands picks the tool command lines from the plan's extension and format,
 * and ConvertFallbackCommands supplies a retry that does not copy streams. ConvertJob::Run walks
 * the sources in order, and for each one convertOne probes the source, runs the main commands and,
 * on failure, the fallback, checks the work file, and reports the status through the JobView. A
 * conversion onto the source itself writes a separate work file, which replaces the source only
 * after success.
 */
#include "convertjob.h"

#include "runner/consoleparser.h"
#include "runner/fileops.h"
#include "runner/mediaprobe.h"
#include "runner/textops.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Used as the sourceExtension of any source whose text contains it anywhere, including sources
// where it is followed by a query string.
const QString kPlaylist = QStringLiteral(".m3u8");

// Containers whose default sound codec is not AAC: the sound the AAC filter expects has to be
// copied as it is, or, when the source's sound is something else, the filter left out.
bool DefaultSoundIsNotAac(const QString& format)
{
    // The comparison is case-sensitive, so callers pass an already lowercased format, as
    // ConvertCommands does.
    return format == u"mkv" || format == u"flv" || format == u"wmv";
}

// Fills the placeholders {opts}, {src}, {base}, {out}, {fmt} and {muxer} from the plan, with paths
// passed through ShortPathOf. {out} is the work path rather than the output path, so an
// onto-source run writes into the temporary file.
ToolCommand Command(const QString& pattern, const ConvertPlan& plan)
{
    ToolCommand command(pattern);
    command.setOptions(QStringLiteral("opts"), plan.globalToolOptions)
        .set(QStringLiteral("src"), ShortPathOf(plan.source))
        .set(QStringLiteral("base"), ShortPathOf(plan.outputBase))
        .set(QStringLiteral("out"), ShortPathOf(plan.workPath))
        .set(QStringLiteral("fmt"), plan.targetFormat.toLower())
        .set(QStringLiteral("muxer"), MuxerOf(plan.targetFormat));
    return command;
}

// True only when neither the target nor the source is TS and either the target is MP3 or the
// source is .mp3 or .wmv. For example, a .wmv source going to mp4 gives true, and a .mp3 source
// going to ts gives false.
bool UsesFormatOption(const ConvertPlan& plan)
{
    const QString format = plan.targetFormat.toLower();
    const QString extension = plan.sourceExtension.toLower();
    return format != u"ts" && extension != u".ts" &&
           (format == u"mp3" || extension == u".mp3" || extension == u".wmv");
}

// Relative paths are taken against the tool folder, because the tool runs there; an absolute path
// comes back unchanged.
QString Resolved(const QString& path, const QString& toolFolder)
{
    return QDir(toolFolder).absoluteFilePath(path);
}

} // namespace

// Gives the name passed after -f. Formats without an entry pass through lowercased, so "MP4"
// becomes "mp4".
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

// Only the first "Audio: <word>" match counts, and only when the word is exactly "aac". Probe text
// with no audio line gives false.
bool SoundIsAac(const QString& probeConsoleText)
{
    // The runner may have cut a line with CR LF; join before looking.
    QString text = probeConsoleText;
    text.remove(QStringLiteral("\r\n"));
    static const QRegularExpression audio(QStringLiteral("Audio: (\\w+)"));
    const QRegularExpressionMatch match = audio.match(text);
    return match.hasMatch() && match.captured(1) == u"aac";
}

QString RewriteStreamAddress(const QString& source, const StreamHostRewrite& rewrite)
{
    if (!rewrite.isOn() || !source.contains(rewrite.hostSuffix) || !source.contains(kPlaylist))
        return source;
    const QString label = TextBetween(source, QStringLiteral("//"), QStringLiteral("."));
    QString rewritten = source;
    // The match ignores case and replaces every occurrence of "//label.", not only the first.
    rewritten.replace(QStringLiteral("//") + label + u'.',
                      QStringLiteral("//") + rewrite.replacementLabel + u'.', Qt::CaseInsensitive);
    // Everything from the first '?' onward is cut off.
    if (rewritten.contains(u'?'))
        rewritten = TextBefore(rewritten, QStringLiteral("?"));
    return rewritten;
}

// Relative output paths are resolved later, in convertOne, against the tool folder.
ConvertPlan PlanConversion(const QString& listedSource, const ConvertOptions& options)
{
    ConvertPlan plan;
    plan.source = RewriteStreamAddress(listedSource, options.rewrite);
    plan.targetFormat = options.targetFormat.toLower();
    plan.globalToolOptions = options.globalToolOptions;
    const QString name = FileNameOf(plan.source, WithExtension::No);
    if (options.savePlace == SavePlace::BesideSource) {
        // The output base is the source's folder followed directly by the name and "_new", so a
        // source "clip.avi" gets "clip_new" beside it.
        plan.outputBase = FolderOf(plan.source) + name + QStringLiteral("_new");
    } else {
        QString folder = options.saveFolder;
        // Only one trailing slash is chopped, so the join below adds exactly one; "D:/out/" with
        // the name "clip" gives "D:/out/clip".
        if (folder.endsWith(u'/'))
            folder.chop(1);
        plan.outputBase = folder + u'/' + name;
    }
    // A playlist source gets ".m3u8" as its extension even when its address ends in a query
    // string.
    plan.sourceExtension = plan.source.contains(kPlaylist) ? kPlaylist : ExtensionOf(plan.source);
    plan.outputPath = plan.outputBase + u'.' + plan.targetFormat;
    // The work path starts out equal to the output path; convertOne moves it aside when the output
    // would overwrite the source.
    plan.workPath = plan.outputPath;
    return plan;
}

// The cases are tried in priority order: playlist to MP3, any other playlist, TS on either side,
// the format-option cases, containers whose default sound is not AAC, and then the general case.
// The general case copies the video and applies the AAC filter, for example for an .mkv source
// going to mp4.
QList<ToolCommand> ConvertCommands(const ConvertPlan& plan)
{
    const QString format = plan.targetFormat.toLower();
    const QString extension = plan.sourceExtension.toLower();
    // The conversion runs in two steps. The first copies the playlist into "{base}tmp.mp4" with
    // the ADTS filter, and the second encodes that file into MP3. convertOne deletes the temporary
    // file afterwards.
    if (extension == kPlaylist && format == u"mp3") {
        return {Command(QStringLiteral("{opts} -i \"{src}\" -acodec copy -absf aac_adtstoasc -y "
                                       "\"{base}tmp.mp4\""),
                        plan),
                Command(QStringLiteral("{opts} -i \"{base}tmp.mp4\" -f mp3 -y \"{out}\""), plan)};
    }
    if (extension == kPlaylist) {
        return {Command(
            QStringLiteral("{opts} -i \"{src}\" -acodec copy -absf aac_adtstoasc -y \"{out}\""),
            plan)};
    }
    // Only the video is copied, and the sound is left to the tool's defaults without any filter.
    if (format == u"ts" || extension == u".ts")
        return {Command(QStringLiteral("{opts} -i \"{src}\" -vcodec copy -y \"{out}\""), plan)};
    if (UsesFormatOption(plan)) {
        // No "-y": an earlier output was deleted before the run.
        return {Command(QStringLiteral("{opts} -i \"{src}\" -f {muxer} \"{out}\""), plan)};
    }
    if (DefaultSoundIsNotAac(format)) {
        // For example, mp4 going to mkv with AAC sound copies both streams and applies the filter.
        // Non-AAC sound copies only the video.
        if (plan.sourceSoundIsAac) {
            return {Command(QStringLiteral("{opts} -i \"{src}\" -vcodec copy -acodec copy -y "
                                           "-bsf:a aac_adtstoasc \"{out}\""),
                            plan)};
        }
        return {Command(QStringLiteral("{opts} -i \"{src}\" -vcodec copy -y \"{out}\""), plan)};
    }
    return {Command(
        QStringLiteral("{opts} -i \"{src}\" -vcodec copy -y -bsf:a aac_adtstoasc \"{out}\""),
        plan)};
}

// Playlists get no retry, so a failed playlist conversion is final. The other cases drop stream
// copying and let the tool encode.
QList<ToolCommand> ConvertFallbackCommands(const ConvertPlan& plan)
{
    if (plan.isPlaylist())
        return {};
    if (UsesFormatOption(plan))
        return {Command(QStringLiteral("{opts} -i \"{src}\" -f {muxer} -y \"{out}\""), plan)};
    return {Command(QStringLiteral("{opts} -i \"{src}\" -y \"{out}\""), plan)};
}

ConvertJob::ConvertJob(ToolRunner& runner, JobView& view, const StopFlag& stopRequested)
    : m_runner(runner), m_view(view), m_stopRequested(stopRequested)
{
}

// Row statuses are cleared before any work starts, and the batch counter is 1-based. The stop flag
// and the tool shutdown are checked only after each entry, so the entry in progress finishes, and
// the results hold only the entries that were attempted.
QList<ConvertEntryResult> ConvertJob::Run(const QStringList& sources, const ConvertOptions& options)
{
    QList<ConvertEntryResult> results;
    const int count = static_cast<int>(sources.size());
    if (options.savePlace == SavePlace::IntoFolder)
        EnsureFolder(options.saveFolder);
    for (int row = 0; row < count; ++row)
        m_view.setRowStatus(row, QString());
    for (int row = 0; row < count; ++row) {
        m_view.setBatch(row + 1, count);
        results << convertOne(row, sources[row], options);
        if (m_stopRequested || ToolShutdownRequested())
            break;
    }
    return results;
}

// Runs the commands in order with one shared progress object and stops at the first failure. When
// the tool is missing, the console text becomes the error status. errorStatus must not be null.
bool ConvertJob::runAll(const QList<ToolCommand>& commands, RunProgress& progress,
                        QString* errorStatus)
{
    for (const ToolCommand& command : commands) {
        const RunResult result = m_runner.RunTool(command.arguments(), progress.callback());
        if (!result.succeeded()) {
            *errorStatus = result.outcome == RunResult::Outcome::ToolMissing ? result.consoleText
                                                                             : result.errorStatus;
            return false;
        }
    }
    return true;
}

ConvertEntryResult ConvertJob::convertOne(int row, const QString& listedSource,
                                          const ConvertOptions& options)
{
    ConvertEntryResult entry;
    entry.source = listedSource;
    m_view.setRowStatus(row, ConvertStatus::Converting);
    m_view.setRunPercent(0);

    ConvertPlan plan = PlanConversion(listedSource, options);
    QString probeConsole;
    // The probe gives both the duration used for progress and the console text in which the sound
    // codec is looked up.
    const QString totalDuration =
        ProbeDuration(m_runner, options.globalToolOptions, plan.source, &probeConsole);
    plan.sourceSoundIsAac = SoundIsAac(probeConsole);

    const QString output = Resolved(plan.outputPath, options.toolFolder);
    // A source containing "://" is a stream address and is not resolved as a path.
    const QString source = plan.source.contains(QStringLiteral("://"))
                               ? plan.source
                               : Resolved(plan.source, options.toolFolder);
    entry.output = output;
    // Converting a file onto itself goes through a temporary file beside it, which replaces
    // the source only when it is complete.
    const bool ontoSource = SamePath(output, source);
    if (ontoSource)
        plan.workPath = plan.outputBase + QStringLiteral(".converting.") + plan.targetFormat;
    const QString work = Resolved(plan.workPath, options.toolFolder);
    // An old work file is removed so that the size check below cannot mistake it for this run's
    // result. This is also why the format-option command can run without -y.
    DeleteFileAt(work);

    RunProgress progress(&m_view, totalDuration);
    QString errorStatus;
    bool ok = runAll(ConvertCommands(plan), progress, &errorStatus);
    // The temporary mp4 is deleted whether or not the steps succeeded.
    if (plan.isPlaylist() && plan.targetFormat == u"mp3")
        DeleteFileAt(Resolved(plan.outputBase + QStringLiteral("tmp.mp4"), options.toolFolder));
    const QList<ToolCommand> fallback = ConvertFallbackCommands(plan);
    // The partial work file left by the copy attempt is deleted before the retry.
    if (!ok && !fallback.isEmpty() && FileExists(source) && !ToolShutdownRequested()) {
        // Some streams cannot be copied into the target container as they are: encode them.
        DeleteFileAt(work);
        QString fallbackError;
        ok = runAll(fallback, progress, &fallbackError);
        // The main run's error is kept in preference to the fallback's.
        if (!ok && errorStatus.isEmpty())
            errorStatus = fallbackError;
    }
    // The tool's reported success is not enough; the work file must also exist and be non-empty.
    ok = ok && FileExists(work) && FileSizeOf(work) > 0;
    if (ok && ontoSource) {
        // A failed replacement turns the entry into a failure, and the work file is then deleted
        // below.
        ok = ReplaceFile(work, output);
    }
    if (!ok)
        DeleteFileAt(work); // an incomplete file is no result

    entry.succeeded = ok;
    if (ok) {
        entry.status = RunStatus::Done;
        progress.showComplete();
    } else {
        // The status is the tool's error text when one was captured, and the generic failure
        // status otherwise.
        entry.status = errorStatus.isEmpty() ? ConvertStatus::Failed : errorStatus;
    }
    m_view.setRowStatus(row, entry.status);
    m_view.entryFinished(row, entry.status);

    // The source is deleted only after success, never when it was just replaced in place, and
    // never for playlists.
    if (ok && options.deleteSource && !ontoSource && !plan.isPlaylist())
        DeleteFileAt(source);
    return entry;
}
