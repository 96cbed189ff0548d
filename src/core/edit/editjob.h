#pragma once

class EntryQueue;

#include "editentry.h"
#include "editoptions.h"
#include "jobs/checkedruns.h"
#include "jobs/entryloop.h"
#include "jobs/jobview.h"
#include "passcontext.h"
#include "passfilters.h"
#include "subtitlefiles.h"
#include "text/fontcatalogue.h"
#include "tool/consoleparser.h"
#include "tool/mediafacts.h"
#include "tool/outputcheck.h"
#include "tool/toolcommand.h"
#include "tool/toolrunner.h"
#include "tool/workspace.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace EditStatus {
inline const QString Transcoding = QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "正在转码"));
inline const QString Transcoded = QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "转码成功"));
inline const QString TranscodeFailed = QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "转码失败"));
inline const QString Saving = QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "正在保存"));
inline const QString CompressingAndSaving =
    QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "压缩并保存中"));
inline const QString Done = QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", ">任务完成<"));
inline const QString SaveFailed = QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "保存失败"));
inline const QString SourceIncomplete =
    QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "源文件不完整"));
inline const QString Skipped = RunStatus::Skipped;
inline const QString SinglePass = QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "一次编码中"));
inline const QString OutputEncoding = QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "输出编码中"));
// The output is whole but not what the output settings asked (its size, its loudness).
inline const QString NotAsAsked = QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "输出不符合设置"));
// A video with no subtitle file beside it (when such a video is to be skipped), and a subtitle
// file that cannot be used.
inline const QString SubtitleMissing =
    QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "缺少字幕文件"));
inline const QString SubtitleUnreadable =
    QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "字幕文件无法读取"));
} // namespace EditStatus

struct EditSettings
{
    EditOptions options;
    QString targetFormat = QStringLiteral("mp4");
    QString saveFolder;
    QString workFolder;         // a work folder of this run, inside the run directory
    QString logsFolder;         // where the logs of failed entries go; none when empty
    FontEntry subtitleFont;     // the font chosen for the scrolling text
    QString customCommandsFile; // <run dir>/data/ffmpeg.txt
    QStringList scanRoots;      // as in the conversion: the folder each source was scanned from
    // One encode for all filter options where it can be done, the chain of passes otherwise.
    bool singlePass = false;
    bool keepTree = false;
    ExistingFiles existing = ExistingFiles::Overwrite;
    // Which files from before an output may replace (or keep, with Skip); none set: any.
    OutputNames::OwnsOutput ownsOutput;
    // For a piece of a longer video (a preview): the time of the whole video's output at which
    // the piece's first picture shows. The passes that change with time (the scrolling text,
    // the colour cycle, the fade in, an added song) carry on from there, so the piece shows
    // what the whole output shows at that moment.
    double outputOffset = 0;
    // And the length of the whole video's picture, after its trim and before the speed change
    // (the random transition falls at its middle); 0: each entry is a whole video.
    double wholePictureSeconds = 0;
    // The single encode trades a little compression for speed (a preview is looked at, not
    // kept).
    bool quickEncode = false;
};

using EditEntryResult = EntryResult;

// The same job as a command of lanying-cli: every option, the format, the save folder and what
// to do with files from before, then the sources.
QStringList EditCommandLine(const EditSettings& settings, const QStringList& sources);

class EditJob;

// The steps of the fixed order, in that order.
enum class Step {
    UserLinesFirst, // the user's own lines, when they go before the options
    Trim,
    FrameRate,
    Sharpen,
    Grey,
    Mute,
    Flicker,
    ToLandscape,
    ToPortrait,
    FlipLeftRight,
    FlipUpDown,
    TurnRight,
    TurnLeft,
    RandomTransition,
    FadeIn,
    HueCycle,
    Vignette,
    Speed,
    SampleRate,
    Delogo,
    Resize,
    Background,
    Crop,
    BlurredBorder,
    ScrollingText,
    FixedText,
    Song,
    Watermark,
    TopAndBottom,
    SubtitleFile,
    UserLinesLast, // the user's own lines, when they go after the options
};

// One step of the fixed order: when it runs, what it runs, what the row says meanwhile and after.
struct EditStep
{
    Step id;
    QString box; // the option that switches it on; empty for the final save
    QString during;
    QString done;
    QString failed;
    // Whether it runs for this entry (the option is ticked and the further condition holds).
    std::function<bool(const EditJob&, const EditEntry&)> applies;
    // Its runs; false when they did not give a complete result.
    std::function<bool(EditJob&, EditEntry&)> run;
    // For a step that is a filter alone: the filter, which `run` runs as a pass of its own and
    // the single encode puts in its graph.
    StepFilter filter = {};
};

// The order of the steps, as one table.
const QList<EditStep>& EditSteps();

// The output of every entry, named before the first run: only the rows that run (all when `rows`
// is empty); the others are still sources.
PlannedOutputs PlanEditOutputs(const QStringList& sources, const EditSettings& settings,
                               const QList<int>& rows = {});

// Turns every entry into a new video through the ticked options, one entry after the other.
class EditJob : public PassContext
{
public:
    EditJob(ToolRunner& runner, JobView& view, StopToken stop);

    QList<EditEntryResult> Run(const QStringList& sources, const EditSettings& settings);
    // Only the given rows, with the outputs planned for the whole list.
    QList<EditEntryResult> Run(const QStringList& sources, const EditSettings& settings,
                               const QList<int>& rows, const PlannedOutputs& planned);
    // The entries of a queue as they come up (the window's list, which grows while it runs);
    // `planned` names the outputs of the entries it began with.
    QList<EditEntryResult> Run(EntryQueue& queue, const EditSettings& settings,
                               const PlannedOutputs& planned);

    // The passes' side of the job (see PassContext).
    bool GuardedPass(EditEntry& entry, const ToolCommand& command,
                     const OutputExpectation& expected) override;
    bool GuardedPass(EditEntry& entry, const ToolCommand& command) override;
    bool FallbackPass(EditEntry& entry, const ToolCommand& primary, const ToolCommand& fallback,
                      const OutputExpectation& expected) override;
    bool FallbackPass(EditEntry& entry, const ToolCommand& primary,
                      const ToolCommand& fallback) override;
    bool RunChecked(const ToolCommand& command, const QString& output,
                    const OutputExpectation& expected,
                    const ProgressCallback& progress = {}) override;
    ToolCommand Pass(const EditEntry& entry, const QString& pattern) const override;
    void FailWith(OutputFault fault, const QString& reason) override;
    void Note(const QString& note) override { m_entryNotes << note; }
    const EditOptions& options() const override { return m_settings.options; }
    const QString& workFolder() const override { return m_settings.workFolder; }
    const FontEntry& subtitleFont() const override { return m_settings.subtitleFont; }
    const QString& customCommandsFile() const override { return m_settings.customCommandsFile; }
    double outputOffset() const override { return m_settings.outputOffset; }
    double wholePictureSeconds() const override { return m_settings.wholePictureSeconds; }
    bool writeSubtitleScript(const EditEntry& entry, QSize picture, const QString& path) override;
    QString subtitleScriptPath(const EditEntry& entry) const override;
    QString subtitleFontsFolder() const override;
    QString fixedTextFile(const EditEntry& entry) const override;
    bool writeFixedText(const QString& path) override;
    bool WriteWorkFile(const QString& path, const QString& text, const QString& what) override;
    QSize PictureSizeOf(const QString& path) override;
    QSize WatermarkSize() override;

    // The current file changes to the output of the last good run.
    void Took(EditEntry& entry, const QString& path);
    // Whether the entry's subtitle file is burned into the picture (else kept as a track).
    bool burnsSubtitles(const EditEntry& entry) const;
    // The entry's picture as a step's filter finds it.
    PictureState PictureStateOf(const EditEntry& entry) const;
    // How long the output of the last run is, as the run said; 0 when it did not say.
    double LastRunSeconds() const;
    ToolRunner& runner() { return m_runner; }

private:
    // One entry from its source to its saved output.
    EditEntryResult editOne(int row, const QString& source, const PlannedOutput& output);
    // Reads the source into a new entry; the failure word, or empty.
    QString openEntry(int row, const QString& source, EditEntry& entry, MediaFacts& sourceFacts);
    // The ticked options, by the single encode where it can and by the chain of passes
    // otherwise, with the user's lines before or after; the failure word, or empty.
    QString runOptions(EditEntry& entry, const MediaFacts& sourceFacts);
    // Finds and reads the entry's subtitle file; the failure word, or empty.
    QString openSubtitles(EditEntry& entry);
    bool transcode(EditEntry& entry, const MediaFacts& sourceFacts);
    // The single encode from the input (the source, or the current slot); false when the
    // entry goes through the chain instead.
    bool singlePass(EditEntry& entry, const QString& input);
    // The steps of the order whose numbers `which` takes; the failure word, or empty.
    QString runSteps(EditEntry& entry, const std::function<bool(Step)>& which);
    bool FinalSave(EditEntry& entry, const PlannedOutput& output, PlacedOutput* placed);
    // The encode the output settings ask for (encoder, quality or size, loudness), checked
    // against what was asked; the failure word, or empty.
    QString outputPass(EditEntry& entry);
    // Where the output settings were asked for: what of the saved picture differs from the
    // size and frame rate the options give, or empty.
    QString askedPictureProblem() const;
    // Whether the last failure is one another command could mend.
    bool AnotherTryMayMend() const;
    // The status and log of an entry whose last run failed.
    EditEntryResult failedWith(EditEntryResult result, const QString& status);

    ToolRunner& m_runner;
    JobView& m_view;
    StopToken m_stop;
    EditSettings m_settings;
    int m_row = 0;
    QStringList m_entryNotes;     // what the user should know of the entry in work
    FontEntry m_subtitleFileFont; // what the subtitle files are burned with
    std::optional<QSize> m_watermarkSize;
    CheckedRuns m_runs;
};
