#pragma once

class EntryQueue;

#include "jobs/entryloop.h"
#include "jobs/jobview.h"
#include "output/outputsettings.h"
#include "tool/consoleparser.h"
#include "tool/mediafacts.h"
#include "tool/outputcheck.h"
#include "tool/toolcommand.h"
#include "tool/toolrunner.h"
#include "tool/workspace.h"

#include <QList>
#include <QString>
#include <QStringList>

class EditOptions;

namespace ConvertStatus {
inline const QString Converting = QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "正在转换"));
inline const QString Failed = QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "转换失败"));
inline const QString SourceIncomplete =
    QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "源文件不完整"));
inline const QString Skipped = RunStatus::Skipped;
inline const QString OutputEncoding = QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "输出编码中"));
// The copied streams are decoded once, to find the damage a copy cannot see.
inline const QString Checking = QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "正在检查"));
// The output is whole but not what the output settings asked (its size, its loudness).
inline const QString NotAsAsked = QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "输出不符合设置"));
} // namespace ConvertStatus

// An address of one stream host is rewritten to another host before it is fetched. Off unless
// both are named.
struct StreamHostRewrite
{
    QString hostSuffix;       // a dot, the host's domain and a slash, as ".example.com/"
    QString replacementLabel; // the first label of the host to use instead
    bool isOn() const { return !hostSuffix.isEmpty() && !replacementLabel.isEmpty(); }
};

enum class SavePlace { BesideSource, IntoFolder };

struct ConvertOptions
{
    QString targetFormat = QStringLiteral("mp4"); // mp4 flv mov mkv ts wmv mp3
    SavePlace savePlace = SavePlace::IntoFolder;
    QString saveFolder;
    bool deleteSource = false;
    QString globalToolOptions;
    QString toolFolder; // where relative output names land (the tool runs there)
    StreamHostRewrite rewrite;
    QString logsFolder; // where the logs of failed entries go; none when empty
    // Keeping the tree: the folder each source was scanned from (empty for single files), in
    // list order; its outputs go to the same sub-folders under the save folder.
    QStringList scanRoots;
    bool keepTree = false;
    ExistingFiles existing = ExistingFiles::Overwrite;
    // Which files from before an output may replace (or keep, with Skip); none set: any.
    OutputNames::OwnsOutput ownsOutput;
    // How the outputs are encoded, when the user asked (else each as the conversion does).
    OutputSettings output;
};

// The same job as a command of lanying-cli; `toolChoices` holds the threads and decoding choices.
QStringList ConvertCommandLine(const ConvertOptions& options, const EditOptions& toolChoices,
                               const QStringList& sources);

// What one entry needs to choose its command lines.
struct ConvertPlan
{
    QString source;          // after the host rewrite
    QString outputBase;      // output path without extension, absolute
    QString sourceExtension; // ".m3u8" for playlists, else the source's extension
    QString targetFormat;
    QString globalToolOptions;
    MediaFacts sourceFacts; // what the probe said of the source
    QString outputPath;     // outputBase + "." + format
    QString workPath;       // where the tool writes: the output, or a temporary file beside it
    QString stagePath;      // a playlist's sound on its way to mp3
    int soundKbps = 0;      // an mp3's bitrate, as the output settings ask; 0: the tool's own

    bool isPlaylist() const { return sourceExtension.toLower() == u".m3u8"; }
    bool sourceSoundIsAac() const;
    // The target cannot hold the source's picture as it is (its codec, or its rotation).
    bool encodesVideo() const;
};

using ConvertEntryResult = EntryResult;

QString RewriteStreamAddress(const QString& source, const StreamHostRewrite& rewrite);
ConvertPlan PlanConversion(const QString& listedSource, const ConvertOptions& options,
                           const QString& scanRoot = {});
// The tool runs of one entry, in order.
QList<ToolCommand> ConvertCommands(const ConvertPlan& plan);
// Runs that encode instead of copying, for sources whose streams the target cannot hold as
// they are; none for playlists.
QList<ToolCommand> ConvertFallbackCommands(const ConvertPlan& plan);
// The muxer that "-f" must name for a target format.
QString MuxerOf(const QString& targetFormat);
// Whether a path or address names a playlist: it ends in ".m3u8", a query after it aside.
bool IsPlaylistPath(const QString& path);

// The output of every entry, named before the first run, so that no output takes the place of
// another one or of a source still to be converted; skipped: kept from before, as asked. Only
// the rows that run are named (all when `rows` is empty); the others are still sources.
PlannedOutputs PlanOutputs(const QStringList& sources, const ConvertOptions& options,
                           const QList<int>& rows = {});

// Converts every entry, one after the other, honouring a stop request between entries.
class ConvertJob
{
public:
    ConvertJob(ToolRunner& runner, JobView& view, StopToken stop);

    QList<ConvertEntryResult> Run(const QStringList& sources, const ConvertOptions& options);
    // Only the given rows, with the outputs planned for the whole list (several of these run
    // side by side on the command line).
    QList<ConvertEntryResult> Run(const QStringList& sources, const ConvertOptions& options,
                                  const QList<int>& rows, const PlannedOutputs& planned);
    // The entries of a queue as they come up (the window's list, which grows while it runs);
    // `planned` names the outputs of the entries it began with.
    QList<ConvertEntryResult> Run(EntryQueue& queue, const ConvertOptions& options,
                                  const PlannedOutputs& planned);

private:
    ConvertEntryResult convertOne(int row, const QString& listedSource,
                                  const PlannedOutput& planned, const ConvertOptions& options,
                                  const QString& scanRoot);
    // Runs the commands while each output counts; the verdict and the run of the first that
    // does not. What the tool said of damage in the source goes to `damage`.
    OutputVerdict runAll(const QList<ToolCommand>& commands, const ConvertPlan& plan,
                         RunProgress& progress, RunResult* failedRun, DecodeDamage* damage);

    ToolRunner& m_runner;
    JobView& m_view;
    StopToken m_stop;
};
