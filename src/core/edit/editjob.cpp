/*
 * Edits a queue of sources: each source is probed, given its subtitle file, copied or transcoded
 * into a first work file, edited by the ticked options, encoded to the output settings and saved
 * into its planned output. EditSteps gives the fixed order of the pass chain, and each step pairs
 * an applies test with a run function that runSteps calls in turn. singlePass can fold all the
 * options into one encode instead, and runOptions picks between that route and the chain. Passes
 * hand the entry's two work slots back and forth: Pass reads current() and writes other(), and
 * Took makes the written slot current and refreshes the size, rate, streams and length from the
 * tool's output. Every failure is recorded in m_runs, whose last verdict decides both the row
 * status and whether a fallback command is tried.
 */
#include "editjob.h"

#include "jobs/entryqueue.h"

#include "customcommands.h"
#include "editcontrols.h"
#include "jobs/joblogbook.h"
#include "output/outputencode.h"
#include "overlaypasses.h"
#include "passfilters.h"
#include "picturepasses.h"
#include "picturesizeparse.h"
#include "singlepass.h"
#include "tool/consoleparser.h"
#include "tool/fileops.h"
#include "tool/mediaprobe.h"
#include "tool/textops.h"
#include "tool/workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace EditControl;

namespace {

using Applies = std::function<bool(const EditJob&, const EditEntry&)>;
using Runs = std::function<bool(EditJob&, EditEntry&)>;

// Builds the applies test of a step that depends only on its tick box. The entry is ignored.
Applies Ticked(const QString& box)
{
    return [box](const EditJob& job, const EditEntry&) { return job.options().isTicked(box); };
}

// A step that is a filter alone: the chain runs the filter as a pass of its own, when the option
// is ticked and the filter shows something (a piece that starts after the fade in shows none).
EditStep FilterStep(Step id, const QString& box, const QString& during, const QString& done,
                    const QString& failed)
{
    // One filter function both decides whether the step applies and gives the pass its -vf text. A
    // filter that yields empty text for this picture therefore skips the step instead of running
    // an empty filter.
    const StepFilter filter = StepFilterOf(box);
    const auto applies = [box, filter](const EditJob& job, const EditEntry& entry) {
        PictureState picture = job.PictureStateOf(entry);
        return job.options().isTicked(box) && !filter(job.options(), picture).isEmpty();
    };
    const auto run = [filter](EditJob& job, EditEntry& entry) {
        PictureState picture = job.PictureStateOf(entry);
        // Pass fills {opts}, {in} and {out}. Only {filter} is added here, and GuardedPass expects
        // the output to keep the entry's streams and length.
        ToolCommand pass =
            job.Pass(entry, QStringLiteral(R"({opts} -i "{in}" -vf "{filter}" -y "{out}")"));
        pass.set(QStringLiteral("filter"), filter(job.options(), picture));
        return job.GuardedPass(entry, pass);
    };
    return EditStep{id, box, during, done, failed, applies, run, filter};
}

// The first and last user-line steps run the same pass. Which of them applies depends on the
// before or after radio button, each read together with the box.
bool CustomCommandsBefore(const EditJob& job, const EditEntry&)
{
    return job.options().isTicked(kCustomCommandsBox) &&
           job.options().isTicked(kCustomBeforeButton);
}

bool CustomCommandsAfter(const EditJob& job, const EditEntry&)
{
    return job.options().isTicked(kCustomCommandsBox) && job.options().isTicked(kCustomAfterButton);
}

} // namespace

// The order of the chain. runSteps walks this list from top to bottom, so moving an entry changes
// the picture every later pass sees. It is built once, on the first call. The status texts are
// only marked for translation under RunStatus here, to be translated where they are shown.
const QList<EditStep>& EditSteps()
{
    static const QList<EditStep> steps{
        {Step::UserLinesFirst, kCustomCommandsBox, QT_TRANSLATE_NOOP("RunStatus", "自定义命令"),
         QT_TRANSLATE_NOOP("RunStatus", "自定命令成功"),
         QT_TRANSLATE_NOOP("RunStatus", "自定命令失败"), CustomCommandsBefore, CustomCommandsPass},
        {Step::Trim, kTrimHeadBox, QT_TRANSLATE_NOOP("RunStatus", "修减片断中"),
         QT_TRANSLATE_NOOP("RunStatus", "修减完成"), QT_TRANSLATE_NOOP("RunStatus", "修减失败"),
         TrimApplies, TrimPass},
        {Step::FrameRate, kFrameRateBox, QT_TRANSLATE_NOOP("RunStatus", "正在改帧速率"),
         QT_TRANSLATE_NOOP("RunStatus", "帧速率已改好"),
         QT_TRANSLATE_NOOP("RunStatus", "改帧速率失败"), Ticked(kFrameRateBox), FrameRatePass},
        FilterStep(Step::Sharpen, kSharpenBox, QT_TRANSLATE_NOOP("RunStatus", "正在锐化视频"),
                   QT_TRANSLATE_NOOP("RunStatus", "视频已锐化"),
                   QT_TRANSLATE_NOOP("RunStatus", "锐化失败")),
        FilterStep(Step::Grey, kGreyBox, QT_TRANSLATE_NOOP("RunStatus", "正在去色"),
                   QT_TRANSLATE_NOOP("RunStatus", "视频已去色"),
                   QT_TRANSLATE_NOOP("RunStatus", "去色失败")),
        {Step::Mute, kMuteBox, QT_TRANSLATE_NOOP("RunStatus", "正在去声音"),
         QT_TRANSLATE_NOOP("RunStatus", "视频已无声"), QT_TRANSLATE_NOOP("RunStatus", "去声音失败"),
         Ticked(kMuteBox), MutePass},
        FilterStep(Step::Flicker, kFlickerBox, QT_TRANSLATE_NOOP("RunStatus", "添加闪烁光晕"),
                   QT_TRANSLATE_NOOP("RunStatus", "闪烁光晕已加"),
                   QT_TRANSLATE_NOOP("RunStatus", "闪烁光晕失败")),
        {Step::ToLandscape, kToLandscapeBox, QT_TRANSLATE_NOOP("RunStatus", "正在改成横屏"),
         QT_TRANSLATE_NOOP("RunStatus", "已改成横屏"), QT_TRANSLATE_NOOP("RunStatus", "改横屏失败"),
         [](const EditJob& job, const EditEntry& entry) {
             // Turns only a portrait picture. A square picture, or an unknown size of zero by
             // zero, is left alone because neither side is smaller.
             return job.options().isTicked(kToLandscapeBox) &&
                    entry.pictureWidth < entry.pictureHeight;
         },
         LandscapePass},
        {Step::ToPortrait, kToPortraitBox, QT_TRANSLATE_NOOP("RunStatus", "正在改成竖屏"),
         QT_TRANSLATE_NOOP("RunStatus", "已改成竖屏"), QT_TRANSLATE_NOOP("RunStatus", "改竖屏失败"),
         [](const EditJob& job, const EditEntry& entry) {
             // turnedLandscape keeps this from turning back an entry that the landscape step
             // already turned. It also needs a picture wider than it is tall.
             return !entry.turnedLandscape && job.options().isTicked(kToPortraitBox) &&
                    entry.pictureHeight < entry.pictureWidth;
         },
         PortraitPass},
        FilterStep(Step::FlipLeftRight, kFlipLeftRightBox,
                   QT_TRANSLATE_NOOP("RunStatus", "正在水平翻转"),
                   QT_TRANSLATE_NOOP("RunStatus", "已水平翻转"),
                   QT_TRANSLATE_NOOP("RunStatus", "水平翻转失败")),
        FilterStep(Step::FlipUpDown, kFlipUpDownBox, QT_TRANSLATE_NOOP("RunStatus", "正在垂直翻转"),
                   QT_TRANSLATE_NOOP("RunStatus", "已垂直翻转"),
                   QT_TRANSLATE_NOOP("RunStatus", "垂直翻转失败")),
        FilterStep(Step::TurnRight, kTurnRightBox, QT_TRANSLATE_NOOP("RunStatus", "顺时转90度"),
                   QT_TRANSLATE_NOOP("RunStatus", "已顺时转90度"),
                   QT_TRANSLATE_NOOP("RunStatus", "顺时转90度失败")),
        FilterStep(Step::TurnLeft, kTurnLeftBox, QT_TRANSLATE_NOOP("RunStatus", "逆时转90度"),
                   QT_TRANSLATE_NOOP("RunStatus", "已逆时转90度"),
                   QT_TRANSLATE_NOOP("RunStatus", "逆时转90度失败")),
        {Step::RandomTransition, kRandomTransitionBox,
         QT_TRANSLATE_NOOP("RunStatus", "添加随机转场"),
         QT_TRANSLATE_NOOP("RunStatus", "随机转场已加"),
         QT_TRANSLATE_NOOP("RunStatus", "随机转场失败"), Ticked(kRandomTransitionBox),
         RandomTransitionPass},
        FilterStep(Step::FadeIn, kFadeInBox, QT_TRANSLATE_NOOP("RunStatus", "添加渐入效果"),
                   QT_TRANSLATE_NOOP("RunStatus", "已添加渐入"),
                   QT_TRANSLATE_NOOP("RunStatus", "渐入效果失败")),
        FilterStep(Step::HueCycle, kHueCycleBox, QT_TRANSLATE_NOOP("RunStatus", "添加色彩变幻"),
                   QT_TRANSLATE_NOOP("RunStatus", "色彩变幻已加"),
                   QT_TRANSLATE_NOOP("RunStatus", "色彩变幻失败")),
        FilterStep(Step::Vignette, kVignetteBox, QT_TRANSLATE_NOOP("RunStatus", "添加光晕效果"),
                   QT_TRANSLATE_NOOP("RunStatus", "已添加光晕"),
                   QT_TRANSLATE_NOOP("RunStatus", "光晕效果失败")),
        {Step::Speed, kSpeedBox, QT_TRANSLATE_NOOP("RunStatus", "改播放倍速"),
         QT_TRANSLATE_NOOP("RunStatus", "播放倍速已改"), QT_TRANSLATE_NOOP("RunStatus", "倍速失败"),
         Ticked(kSpeedBox), SpeedPass},
        {Step::SampleRate, kSampleRateBox, QT_TRANSLATE_NOOP("RunStatus", "改音频采样率"),
         QT_TRANSLATE_NOOP("RunStatus", "音频采样已改"),
         QT_TRANSLATE_NOOP("RunStatus", "音频采样失败"), Ticked(kSampleRateBox), SampleRatePass},
        // Everything that changes the frame comes before what is placed on it by a corner or a
        // margin: the viewer's picture is the one the logo, the texts and the pictures belong to.
        // The mosaic covers the source's own pixels, so it goes before the frame changes.
        {Step::Delogo, kDelogoBox, QT_TRANSLATE_NOOP("RunStatus", "正在去水印"),
         QT_TRANSLATE_NOOP("RunStatus", "已去水印"), QT_TRANSLATE_NOOP("RunStatus", "去水印失败"),
         Ticked(kDelogoBox), DelogoPass},
        FilterStep(Step::Resize, kResizeBox, QT_TRANSLATE_NOOP("RunStatus", "正在改尺寸"),
                   QT_TRANSLATE_NOOP("RunStatus", "尺寸已改"),
                   QT_TRANSLATE_NOOP("RunStatus", "改尺寸失败")),
        {Step::Background, kBackgroundBox, QT_TRANSLATE_NOOP("RunStatus", "添加背景图片"),
         QT_TRANSLATE_NOOP("RunStatus", "背景图片已加"),
         QT_TRANSLATE_NOOP("RunStatus", "背景图片失败"), Ticked(kBackgroundBox), BackgroundPass},
        {Step::Crop, kCropBox, QT_TRANSLATE_NOOP("RunStatus", "正在裁切画面"),
         QT_TRANSLATE_NOOP("RunStatus", "画面已裁切"),
         QT_TRANSLATE_NOOP("RunStatus", "画面裁切失败"), Ticked(kCropBox), CropPass},
        {Step::BlurredBorder, kBlurredBorderBox, QT_TRANSLATE_NOOP("RunStatus", "正在虚化背景"),
         QT_TRANSLATE_NOOP("RunStatus", "背景已虚化"),
         QT_TRANSLATE_NOOP("RunStatus", "虚化背景失败"),
         [](const EditJob& job, const EditEntry& entry) {
             // Needs a known picture size. With a zero width or height the border pass is skipped
             // rather than run.
             return job.options().isTicked(kBlurredBorderBox) && entry.pictureWidth > 0 &&
                    entry.pictureHeight > 0;
         },
         BlurredBorderPass},
        {Step::ScrollingText, kSubtitleBox, QT_TRANSLATE_NOOP("RunStatus", "正在添加字幕"),
         QT_TRANSLATE_NOOP("RunStatus", "添加字幕成功"),
         QT_TRANSLATE_NOOP("RunStatus", "添加字幕失败"), Ticked(kSubtitleBox), SubtitlePass},
        {Step::FixedText, kFixedTextBox, QT_TRANSLATE_NOOP("RunStatus", "正在添加固定文字"),
         QT_TRANSLATE_NOOP("RunStatus", "固定文字已加"),
         QT_TRANSLATE_NOOP("RunStatus", "固定文字失败"), Ticked(kFixedTextBox), FixedTextPass},
        {Step::Song, kAudioBox, QT_TRANSLATE_NOOP("RunStatus", "正在合并音频"),
         QT_TRANSLATE_NOOP("RunStatus", "已合并音频"),
         QT_TRANSLATE_NOOP("RunStatus", "合并音频失败"), Ticked(kAudioBox), AudioPass},
        {Step::Watermark, kWatermarkBox, QT_TRANSLATE_NOOP("RunStatus", "添加图片水印"),
         QT_TRANSLATE_NOOP("RunStatus", "已加图片水印"),
         QT_TRANSLATE_NOOP("RunStatus", "图片水印失败"), Ticked(kWatermarkBox), WatermarkPass},
        {Step::TopAndBottom, kTopBottomBox, QT_TRANSLATE_NOOP("RunStatus", "添加上下图片"),
         QT_TRANSLATE_NOOP("RunStatus", "上下图片已加"),
         QT_TRANSLATE_NOOP("RunStatus", "上下图片失败"), Ticked(kTopBottomBox), TopAndBottomPass},
        // On the picture as every option left it: cropped, resized and framed lines stay whole.
        {Step::SubtitleFile, kSubtitleFileBox, QT_TRANSLATE_NOOP("RunStatus", "正在添加字幕文件"),
         QT_TRANSLATE_NOOP("RunStatus", "字幕文件已添加"),
         QT_TRANSLATE_NOOP("RunStatus", "添加字幕文件失败"),
         [](const EditJob& job, const EditEntry& entry) {
             // burnsSubtitles also requires that the entry holds a subtitle file path. A
             // sound-only entry has nothing to burn on, so it skips the step.
             return job.burnsSubtitles(entry) && entry.hasVideo;
         },
         SubtitleFilePass},
        {Step::UserLinesLast, kCustomCommandsBox, QT_TRANSLATE_NOOP("RunStatus", "自定义命令"),
         QT_TRANSLATE_NOOP("RunStatus", "自定命令成功"),
         QT_TRANSLATE_NOOP("RunStatus", "自定命令失败"), CustomCommandsAfter, CustomCommandsPass},
    };
    return steps;
}

EditJob::EditJob(ToolRunner& runner, JobView& view, StopToken stop)
    : m_runner(runner), m_view(view), m_stop(std::move(stop)), m_runs(runner)
{
}

// Templates name {opts}, {in} and {out}. Callers add their own keys to the returned command, as
// FilterStep adds {filter}.
ToolCommand EditJob::Pass(const EditEntry& entry, const QString& pattern) const
{
    ToolCommand command(pattern);
    command.setOptions(QStringLiteral("opts"), m_settings.options.GlobalToolOptions())
        .set(QStringLiteral("in"), entry.current())
        .set(QStringLiteral("out"), entry.other());
    return command;
}

bool EditJob::AnotherTryMayMend() const
{
    // A failure of the input's own (it is short) is not mended by another encoder, nor is a
    // run the user ended.
    const OutputFault fault = m_runs.lastVerdict().fault;
    // transcode and FallbackPass stop trying further commands as soon as this is false.
    return fault != OutputFault::TooShort && fault != OutputFault::Ended;
}

PictureState EditJob::PictureStateOf(const EditEntry& entry) const
{
    // Packs what a step filter needs to know: the entry's shown size, the output offset put
    // through OffsetBeforeSpeed, and the rate that OutputRateOf derives from the entry's frame
    // rate.
    return {QSize(entry.pictureWidth, entry.pictureHeight),
            OffsetBeforeSpeed(options(), outputOffset()), OutputRateOf(options(), entry.frameRate)};
}

void EditJob::FailWith(OutputFault fault, const QString& reason)
{
    m_runs.fail(fault, reason);
}

double EditJob::LastRunSeconds() const
{
    // The time the last run reached, read from its console text and never below zero.
    return std::max(0.0, LastTimeSecondsOf(m_runs.lastRun().outputText));
}

// Probes a file and returns the shown size of its first video stream. The result is an empty QSize
// when the probe finds no video, so callers must allow for that.
QSize EditJob::PictureSizeOf(const QString& path)
{
    QString console;
    ProbeDuration(m_runner, QString(), path, &console);
    const MediaFacts facts = InputFactsOf(console);
    for (const StreamFacts& stream : facts.streams) {
        if (stream.type == StreamFacts::Type::Video)
            return stream.displaySize();
    }
    return {};
}

QSize EditJob::WatermarkSize()
{
    // Cached for the whole run: Run resets it, so every entry shares one probe of the watermark
    // file.
    if (!m_watermarkSize)
        m_watermarkSize = PictureSizeOf(m_settings.options.value(kWatermarkFile));
    return *m_watermarkSize;
}

OutputExpectation PassContext::Keeping(const EditEntry& entry)
{
    // The default check on a pass: the output keeps the current streams and length, and the
    // source's gap between picture and sound.
    OutputExpectation expected;
    expected.video = entry.hasVideo;
    expected.audio = entry.hasSound;
    expected.durationSeconds = entry.currentSeconds;
    expected.sourceGapSeconds = entry.sourceGapSeconds;
    return expected;
}

bool EditJob::RunChecked(const ToolCommand& command, const QString& output,
                         const OutputExpectation& expected, const ProgressCallback& progress)
{
    return m_runs.run(command, output, expected, progress);
}

// Called after every pass that succeeded. It is what keeps the entry's facts in step with the file
// the pass wrote.
void EditJob::Took(EditEntry& entry, const QString& path)
{
    // Any pass after the single encode undoes its encoding for output. Callers that did encode for
    // output set the flag again after this call.
    entry.encodedForOutput = false;
    const MediaFacts made = OutputFactsOf(m_runs.lastRun().outputText);
    if (const StreamFacts* video = made.firstVideo()) {
        const QSize shown = video->displaySize();
        // An empty shown size leaves the previous size in place, so a run whose console does not
        // describe the picture does not zero it.
        if (!shown.isEmpty()) {
            entry.pictureWidth = shown.width();
            entry.pictureHeight = shown.height();
        }
        if (const QString rate = video->exactFrameRate(); !rate.isEmpty())
            entry.frameRate = rate;
    }
    // Streams are updated only when the tool described its output. Otherwise the previous hasSound
    // and hasVideo stay.
    if (made.described) {
        entry.hasSound = made.hasAudio();
        entry.hasVideo = made.hasVideo();
    }
    const double reached = LastTimeSecondsOf(m_runs.lastRun().outputText);
    // A run that reported no time keeps the previous length.
    if (reached > 0)
        entry.currentSeconds = reached;
    // The file is now a checked output, so a later short output no longer points at the source.
    entry.lengthUnchecked = false;
    // Switches only when the written path is the other slot. transcode writes slotA while slotA is
    // already current, so no switch happens there.
    if (path == entry.other())
        entry.switchSlot();
}

// Writes into the other slot and takes it only when the output meets the expectation. On failure
// the current slot still holds the last good result.
bool EditJob::GuardedPass(EditEntry& entry, const ToolCommand& command,
                          const OutputExpectation& expected)
{
    if (!RunChecked(command, entry.other(), expected))
        return false;
    Took(entry, entry.other());
    return true;
}

bool EditJob::GuardedPass(EditEntry& entry, const ToolCommand& command)
{
    return GuardedPass(entry, command, Keeping(entry));
}

// The fallback runs only when the primary failed for a reason another command may mend. A short
// input, or a run the user ended, stops here.
bool EditJob::FallbackPass(EditEntry& entry, const ToolCommand& primary,
                           const ToolCommand& fallback, const OutputExpectation& expected)
{
    if (GuardedPass(entry, primary, expected))
        return true;
    if (!AnotherTryMayMend())
        return false;
    return GuardedPass(entry, fallback, expected);
}

bool EditJob::FallbackPass(EditEntry& entry, const ToolCommand& primary,
                           const ToolCommand& fallback)
{
    return FallbackPass(entry, primary, fallback, Keeping(entry));
}

namespace {
// Example: save folder "out/", source "a/clip.avi" and target "mp4" give "out", the folder that
// OutputFolderOf picks under it, then "/clip.mp4". The trailing slash is chopped so that the join
// adds only one.
QString WantedEditOutput(const EditSettings& settings, const QString& source,
                         const QString& scanRoot)
{
    QString folder = settings.saveFolder;
    if (folder.endsWith(u'/'))
        folder.chop(1);
    return OutputFolderOf(folder, source, scanRoot, settings.keepTree) + u'/' +
           FileNameOf(source, WithExtension::No) + u'.' + settings.targetFormat;
}
} // namespace

// Every source is walked in order. Rows outside the list go to passOver instead of plan, and an
// empty list runs every row.
PlannedOutputs PlanEditOutputs(const QStringList& sources, const EditSettings& settings,
                               const QList<int>& rows)
{
    OutputNames names(sources, settings.existing, settings.ownsOutput);
    PlannedOutputs planned;
    for (qsizetype row = 0; row < sources.size(); ++row) {
        const QString wanted =
            WantedEditOutput(settings, sources[row], settings.scanRoots.value(row));
        if (rows.isEmpty() || rows.contains(static_cast<int>(row)))
            names.plan(planned, wanted, sources[row]);
        else
            names.passOver(planned, wanted);
    }
    return planned;
}

QList<EditEntryResult> EditJob::Run(const QStringList& sources, const EditSettings& settings)
{
    // Runs every row, with outputs planned across all the sources.
    QList<int> rows;
    for (int row = 0; row < sources.size(); ++row)
        rows << row;
    return Run(sources, settings, rows, PlanEditOutputs(sources, settings));
}

QList<EditEntryResult> EditJob::Run(const QStringList& sources, const EditSettings& settings,
                                    const QList<int>& rows, const PlannedOutputs& planned)
{
    EntryQueue queue(sources, settings.scanRoots, rows);
    return Run(queue, settings, planned);
}

QList<EditEntryResult> EditJob::Run(EntryQueue& queue, const EditSettings& settings,
                                    const PlannedOutputs& planned)
{
    // The settings are copied so that this run can rewrite the path fields without touching the
    // caller's.
    m_settings = settings;
    m_watermarkSize.reset();
    // A path typed or saved in a box is a file, whatever it looks like to the tool.
    for (const QString& control :
         {kAudioFile, kWatermarkFile, kTopPicture, kBottomPicture, kBackgroundPicture})
        m_settings.options.setValue(control, ToolInputPath(m_settings.options.value(control)));
    // Called with an empty entry, burnsSubtitles tests only the box and the mode, because an empty
    // source counts as having a file. The font is therefore resolved once for a run that burns
    // lines.
    if (m_settings.options.isTicked(kSubtitleFileBox) && burnsSubtitles({}))
        m_subtitleFileFont = SubtitleFileFont(m_settings.options.value(kSubtitleFileFont));
    EnsureFolder(m_settings.workFolder);
    EnsureFolder(m_settings.saveFolder);
    JobLogBook logs(m_settings.logsFolder, QStringLiteral("edit"));
    BatchOutputs outputs(
        queue, planned, m_settings.existing, m_settings.ownsOutput, [&](int entry) {
            const QString source = queue.source(entry);
            return BatchOutputs::Wanted{WantedEditOutput(m_settings, source, queue.scanRoot(entry)),
                                        source};
        });
    // Each queued entry gets its output from BatchOutputs and is edited by editOne. A name can
    // also be worked out afresh from the entry's source and scan root.
    const QList<EditEntryResult> results = RunQueue(
        queue, m_view, logs, m_stop, EditStatus::Skipped,
        [&](int entry) { return outputs.at(entry); },
        [&](int entry, const PlannedOutput& output) {
            return editOne(entry, queue.source(entry), output);
        });
    // Removed once, after the whole queue. Work files carry the entry number in their names, so
    // entries do not clash while it stands.
    RemoveFolderTree(m_settings.workFolder);
    return results;
}

// Takes the failure log from m_runs, so it must be called before another run replaces that log.
EditEntryResult EditJob::failedWith(EditEntryResult result, const QString& status)
{
    result.status = status;
    result.log = m_runs.failureLog();
    m_view.setRowStatus(m_row, status);
    return result;
}

// With an empty entry this answers for the run as a whole. With a real entry it also needs the
// entry to hold a subtitle file path.
bool EditJob::burnsSubtitles(const EditEntry& entry) const
{
    const EditOptions& options = m_settings.options;
    return options.isTicked(kSubtitleFileBox) &&
           options.value(kSubtitleFileMode) != u"保留为字幕轨" &&
           (entry.source.isEmpty() || !entry.subtitles.path.isEmpty());
}

QString EditJob::subtitleScriptPath(const EditEntry& entry) const
{
    // The work folder is joined as it stands, with no separator added. Entry 3, for example, gives
    // the folder followed by "3subtitles.ass".
    return m_settings.workFolder + QString::number(entry.number) + QStringLiteral("subtitles.ass");
}

QString EditJob::subtitleFontsFolder() const
{
    // Empty when no font file was found, in which case the filter gets no fonts folder.
    return m_subtitleFileFont.filePath.isEmpty() ? QString()
                                                 : QFileInfo(m_subtitleFileFont.filePath).path();
}

QString EditJob::fixedTextFile(const EditEntry& entry) const
{
    return m_settings.workFolder + QString::number(entry.number) + QStringLiteral("fixedtext.txt");
}

// If opening, writing or flushing fails, a write error naming the file and its use is recorded.
// The caller only has to return false.
bool EditJob::WriteWorkFile(const QString& path, const QString& text, const QString& what)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0 ||
        !file.flush()) {
        FailWith(OutputFault::WriteError,
                 QCoreApplication::translate("EditJob", "无法写入%1：%2").arg(what, path));
        return false;
    }
    return true;
}

bool EditJob::writeFixedText(const QString& path)
{
    // The text reaches the tool in a file, drawn without expansion: every character shows as
    // typed, none can change the filter.
    return WriteWorkFile(path, m_settings.options.value(kFixedText),
                         QCoreApplication::translate("EditJob", "固定文字文件"));
}

bool EditJob::writeSubtitleScript(const EditEntry& entry, QSize picture, const QString& path)
{
    // The cues are retimed to the edited video before the script is built at the given picture
    // size.
    const QList<SubtitleCue> cues = Retimed(entry.subtitles.cues, entry.subtitleTiming);
    return WriteWorkFile(
        path,
        AssScript(entry.subtitles, cues, picture,
                  SubtitleStyleOf(m_settings.options, m_subtitleFileFont.faceName)),
        QCoreApplication::translate("EditJob", "字幕工作文件"));
}

// Returns an empty string to go on, with or without subtitles, or a status that fails or skips the
// entry. Every non-empty status is first recorded through FailWith, so the row gets a reason.
QString EditJob::openSubtitles(EditEntry& entry)
{
    const EditOptions& options = m_settings.options;
    if (!options.isTicked(kSubtitleFileBox))
        return {};
    // A track that the target format cannot take fails the entry before any file is looked for.
    if (const QString problem = SubtitleTrackProblem(options, m_settings.targetFormat);
        !problem.isEmpty()) {
        FailWith(OutputFault::ExitCode, problem);
        return EditStatus::SubtitleUnreadable;
    }
    const QString chosen = options.value(kSubtitleFileSource);
    const QString path = chosen == kSubtitleFileAuto ? MatchingSubtitleFile(entry.source)
                                                     : QFileInfo(chosen).absoluteFilePath();
    if (path.isEmpty()) {
        // With the go-on choice, a missing file only adds a note and the entry continues without
        // lines.
        if (options.value(kSubtitleFileMissing) == u"不加字幕继续") {
            m_entryNotes << QCoreApplication::translate("EditJob", "没有同名的字幕文件，未加字幕");
            return {};
        }
        FailWith(OutputFault::ExitCode,
                 QCoreApplication::translate("EditJob", "视频旁边没有同名的字幕文件（找过：%1）")
                     .arg(SubtitleNamesFor(entry.source)
                              .join(QCoreApplication::translate("EditJob", "、"))));
        return EditStatus::SubtitleMissing;
    }
    // A sound has no picture to burn lines on.
    if (!entry.hasVideo && burnsSubtitles({})) {
        if (options.value(kSubtitleFileMissing) == u"不加字幕继续") {
            m_entryNotes << QCoreApplication::translate("EditJob", "没有画面，未加字幕");
            return {};
        }
        FailWith(OutputFault::ExitCode,
                 QCoreApplication::translate("EditJob", "没有画面，无法烧录字幕：") + path);
        return EditStatus::SubtitleMissing;
    }
    SubtitleFile file;
    if (const QString problem = ReadSubtitleFile(path, &file); !problem.isEmpty()) {
        FailWith(OutputFault::ExitCode,
                 QCoreApplication::translate("EditJob", "字幕文件无法读取：%1（%2）")
                     .arg(problem, path));
        return EditStatus::SubtitleUnreadable;
    }
    // The timing follows the options as they will cut and stretch this video, starting from its
    // length as probed.
    entry.subtitleTiming = SubtitleTimingOf(options, entry.currentSeconds);
    const QList<SubtitleCue> shown = Retimed(file.cues, entry.subtitleTiming);
    // A piece of a preview may fall between two lines; a whole video without one line in its
    // time has the wrong file.
    if (shown.isEmpty() && m_settings.wholePictureSeconds <= 0) {
        FailWith(
            OutputFault::ExitCode,
            QCoreApplication::translate("EditJob", "字幕文件 %1 的 %2 行字幕都不在新视频的时间内")
                .arg(FileNameOf(path, WithExtension::Yes))
                .arg(file.cues.size()));
        return EditStatus::SubtitleUnreadable;
    }
    // The entry keeps every cue of the file. Each user retimes them again through subtitleTiming.
    entry.subtitles = file;
    m_entryNotes += file.notes;
    m_entryNotes << QCoreApplication::translate("EditJob", "字幕：%1（%2 行）")
                        .arg(FileNameOf(path, WithExtension::Yes))
                        .arg(shown.size());
    return {};
}

// Puts the first work file into slotA. An mp4 or mkv source with even sides and no rotation is
// copied as it is. Any other source goes through the first command in the list that succeeds.
bool EditJob::transcode(EditEntry& entry, const MediaFacts& sourceFacts)
{
    const QString opts = m_settings.options.GlobalToolOptions();
    const StreamFacts* video = sourceFacts.firstVideo();
    const QSize coded = video ? video->codedSize : QSize();
    const bool evenAndUpright = video && coded.width() % 2 == 0 && coded.height() % 2 == 0 &&
                                video->rotationDegrees % 360 == 0;
    OutputExpectation expected = Keeping(entry);
    if ((entry.sourceExtension == u".mp4" || entry.sourceExtension == u".mkv") && evenAndUpright) {
        // A copy is not checked for its length, so a later short output is read as a short source.
        entry.lengthUnchecked = true;
        if (!CopyFileTo(entry.source, entry.slotA) ||
            FileSizeOf(entry.slotA) != FileSizeOf(entry.source)) {
            FailWith(OutputFault::WriteError,
                     QCoreApplication::translate("EditJob", "无法复制源文件到工作文件夹"));
            return false;
        }
        return true;
    }
    // Every later pass encodes H.264, which needs even sides, and sees the picture upright.
    const QString even = evenAndUpright || !video
                             ? QString()
                             : QStringLiteral(" -vf scale=trunc(iw/2)*2:trunc(ih/2)*2");
    // A sound file stays one: a cover picture is no video for the passes to work on (the save
    // puts it back where the target holds it).
    const QStringList patterns =
        entry.hasVideo
            ? QStringList{QStringLiteral(R"({opts} -i "{src}" -vcodec h264{even} -y "{slot}")"),
                          QStringLiteral(R"({opts} -i "{src}" -c:v libx264{even} -y "{slot}")"),
                          QStringLiteral(R"({opts} -i "{src}" -vcodec copy -y "{slot}")")}
            : QStringList{QStringLiteral(R"({opts} -i "{src}" -map 0:a -c:a copy -y "{slot}")"),
                          QStringLiteral(R"({opts} -i "{src}" -map 0:a -y "{slot}")")};
    for (const QString& pattern : patterns) {
        // Once a scale is needed, the loop stops at the first copy command instead of trying it.
        if (pattern.contains(QStringLiteral("copy")) && !even.isEmpty())
            break; // a copy would keep the odd or turned picture
        ToolCommand command(pattern);
        command.setOptions(QStringLiteral("opts"), opts)
            .setOptions(QStringLiteral("even"), even)
            .set(QStringLiteral("src"), entry.source)
            .set(QStringLiteral("slot"), entry.slotA);
        // A success is taken into slotA. A failure that another command cannot mend ends the list
        // early.
        if (RunChecked(command, entry.slotA, expected)) {
            Took(entry, entry.slotA);
            return true;
        }
        if (!AnotherTryMayMend())
            return false;
    }
    return false;
}

// Fills the entry from one probe of the source. Returns an empty string when the source was read,
// otherwise the status to show.
QString EditJob::openEntry(int row, const QString& source, EditEntry& entry,
                           MediaFacts& sourceFacts)
{
    QString console;
    const QString duration =
        ProbeDuration(m_runner, m_settings.options.GlobalToolOptions(), source, &console);
    sourceFacts = InputFactsOf(console);
    if (duration.isEmpty() || !sourceFacts.described) {
        // A missing tool is reported as such, with the console text as the reason.
        if (console.startsWith(kToolMissingWord)) {
            m_runs.fail(OutputFault::ToolMissing, console);
            return kToolMissingWord;
        }
        m_runs.failReading(console, QCoreApplication::translate("EditJob", "无法读取源文件"));
        // A missing, empty or text file says what it is, as in the convert job.
        if (const QString problem = SourceFileProblem(source); !problem.isEmpty()) {
            m_runs.setReason(SourceFileReason(problem, ErrorLinesOf(console)));
            return problem;
        }
        return SaysSourceIncomplete(ErrorLinesOf(console)) ? EditStatus::SourceIncomplete
                                                           : EditStatus::TranscodeFailed;
    }
    m_view.setRowDuration(row, duration);
    m_view.setRowStatus(row, EditStatus::Transcoding);

    // Entry numbers count from 1 and name the work files. For row 0 with an mkv source, slotA is
    // the work folder followed by "1.mkv" and slotB by "1a.mkv".
    entry.number = row + 1;
    entry.source = source;
    entry.sourceExtension = ExtensionOf(source).toLower();
    entry.sourceSeconds = TimeTextToSeconds(duration);
    entry.keptSeconds = entry.sourceSeconds;
    entry.hasVideo = sourceFacts.hasVideo();
    entry.hasSound = sourceFacts.hasAudio();
    // A cover counts only when there is no real video stream, so a song with its picture stays a
    // sound file.
    entry.hasCover = !entry.hasVideo &&
                     std::any_of(sourceFacts.streams.begin(), sourceFacts.streams.end(),
                                 [](const StreamFacts& stream) { return stream.attachedPicture; });
    entry.currentSeconds = std::max(0.0, sourceFacts.durationSeconds);
    entry.sourceGapSeconds = SourceGapOf(m_runner, source);
    const bool keepsExtension =
        entry.sourceExtension == u".mp4" || entry.sourceExtension == u".mkv";
    // Sources other than mp4 and mkv get mkv work files.
    const QString extension = keepsExtension ? entry.sourceExtension : QStringLiteral(".mkv");
    const QString number = QString::number(entry.number);
    entry.slotA = m_settings.workFolder + number + extension;
    entry.slotB = m_settings.workFolder + number + u'a' + extension;
    const QSize size = PictureSizeParse(console);
    entry.pictureWidth = size.width();
    entry.pictureHeight = size.height();
    if (const StreamFacts* video = sourceFacts.firstVideo())
        entry.frameRate = video->exactFrameRate();
    return {};
}

// Chooses the route for the entry. The single encode from the source is used when possible;
// otherwise the source is transcoded and the chain runs. User lines set to run first go before the
// single encode, which is then tried on their result, and lines set to run last go after either
// route.
QString EditJob::runOptions(EditEntry& entry, const MediaFacts& sourceFacts)
{
    // A trim that would leave nothing is skipped: the whole video is kept, and the user is told
    // (the output is not the piece that was asked).
    if ((m_settings.options.isTicked(kTrimHeadBox) || m_settings.options.isTicked(kTrimTailBox)) &&
        entry.currentSeconds > 0 && TrimOf(m_settings.options, entry.currentSeconds).kept <= 0)
        m_entryNotes << QCoreApplication::translate(
                            "EditJob", "片头片尾要减去的时间不短于视频本身（%1 秒），没有修剪，"
                                       "保留了整个视频")
                            .arg(NumberText(entry.currentSeconds));
    // One encode for the filter options; the user's own lines run before or after it as
    // passes of their own.
    const bool customFirst = m_settings.options.isTicked(kCustomCommandsBox) &&
                             m_settings.options.isTicked(kCustomBeforeButton);
    const bool customLast = m_settings.options.isTicked(kCustomCommandsBox) &&
                            m_settings.options.isTicked(kCustomAfterButton);
    // Builds a step filter that admits one step only.
    const auto only = [](Step number) { return [number](Step step) { return step == number; }; };
    // With user lines set to run first, the single encode cannot start from the source. It is
    // tried later, on their output.
    bool single = m_settings.singlePass && !customFirst && singlePass(entry, entry.source);
    if (!single) {
        if (!transcode(entry, sourceFacts)) {
            // Nothing to edit: the passes and the save would only fail one after the other.
            return m_runs.lastVerdict().fault == OutputFault::TooShort
                       ? EditStatus::SourceIncomplete
                       : EditStatus::TranscodeFailed;
        }
        m_view.setRowStatus(m_row, EditStatus::Transcoded);
    }
    // Here the source has been transcoded and the first user lines run alone. The single encode is
    // then tried on their result, and if it cannot run, the rest of the chain runs without those
    // lines again.
    if (!single && m_settings.singlePass && customFirst) {
        if (QString failure = runSteps(entry, only(Step::UserLinesFirst)); !failure.isEmpty())
            return failure;
        single = singlePass(entry, entry.current());
        if (!single) {
            return runSteps(entry, [](Step step) { return step != Step::UserLinesFirst; });
        }
    } else if (!single) {
        // Without a single encode the whole chain runs, including both user-line steps, each of
        // which applies only under its own button.
        return runSteps(entry, [](Step) { return true; });
    }
    // Reached only after a single encode that succeeded. The chain routes have already run these
    // lines.
    if (customLast)
        return runSteps(entry, only(Step::UserLinesLast));
    return {};
}

// The order is open, subtitles, options, output encode, then final save. Any failure stops the
// entry with its status and the log held by m_runs.
EditEntryResult EditJob::editOne(int row, const QString& source, const PlannedOutput& output)
{
    m_row = row;
    EditEntryResult result;
    result.source = source;
    result.output = output.path;
    EditEntry entry;
    MediaFacts sourceFacts;
    // Damage is counted per entry, so what the previous entry found is dropped.
    m_runs.forgetDamage();
    if (const QString failure = openEntry(row, source, entry, sourceFacts); !failure.isEmpty())
        return failedWith(result, failure);
    // Cleared after openEntry and before any step that adds notes.
    m_entryNotes.clear();
    if (const QString failure = openSubtitles(entry); !failure.isEmpty()) {
        // "跳过该视频": the user's choice for a video without its file; skipped, not failed
        // (nothing is made, and the source stays).
        if (failure == EditStatus::SubtitleMissing &&
            m_settings.options.value(kSubtitleFileMissing) == u"跳过该视频") {
            result.output.clear();
            result.status = failure;
            result.succeeded = true;
            result.skipped = true;
            result.note = m_runs.lastVerdict().reason;
            m_view.setRowStatus(row, failure);
            return result;
        }
        return failedWith(result, failure);
    }
    // The length before any option ran, kept for the speed note.
    const double sourceSeconds = entry.currentSeconds;
    if (const QString failure = runOptions(entry, sourceFacts); !failure.isEmpty())
        return failedWith(result, failure);
    if (const QString failure = outputPass(entry); !failure.isEmpty())
        return failedWith(result, failure);
    // After the output encode the other slot holds only an earlier stage, and it is deleted before
    // the save.
    DeleteFileAt(entry.other());
    // A stop asked for during the passes ends the entry as a failed save, recorded with an ended
    // verdict.
    if (m_stop.endRequested()) {
        m_runs.restore(m_runs.lastRun(), EndedVerdict());
        return failedWith(result, EditStatus::SaveFailed);
    }
    PlacedOutput placed;
    if (!FinalSave(entry, output, &placed)) {
        // A short save of a copy that was never checked points at the source, not at the save.
        const bool sourceShort =
            entry.lengthUnchecked && m_runs.lastVerdict().fault == OutputFault::TooShort;
        const OutputFault fault = m_runs.lastVerdict().fault;
        return failedWith(result, sourceShort ? EditStatus::SourceIncomplete
                                              : (fault == OutputFault::NotAsAsked
                                                     ? EditStatus::NotAsAsked
                                                     : EditStatus::SaveFailed));
    }
    result.output = placed.path;
    // A factor above 1 makes the video longer: the log says what it did.
    if (m_settings.options.isTicked(kSpeedBox) && m_settings.wholePictureSeconds <= 0)
        m_entryNotes << QCoreApplication::translate("EditJob",
                                                    "播放倍速 %1：新视频 %2 秒（原视频 %3 秒）")
                            .arg(m_settings.options.value(kSpeedFactor),
                                 NumberText(std::round(entry.currentSeconds * 10) / 10),
                                 NumberText(std::round(sourceSeconds * 10) / 10));
    result.note =
        JoinedNotes(m_entryNotes.join(QCoreApplication::translate("EditJob", "；")), placed.note);
    result.status = EditStatus::Done;
    // Damage turns the status into done-with-damage and puts its note ahead of the others.
    if (m_runs.damage().any()) {
        result.sourceDamaged = true;
        result.status = RunStatus::DoneWithDamage;
        result.note = JoinedNotes(m_runs.damage().note(), result.note);
    }
    result.succeeded = true;
    m_view.setRowStatus(row, result.status);
    return result;
}

// Returns empty when every chosen step that applied passed, or when a stop ended the loop.
// Otherwise it returns the failing step's status.
QString EditJob::runSteps(EditEntry& entry, const std::function<bool(Step)>& which)
{
    for (const EditStep& step : EditSteps()) {
        // A stop leaves with an empty result. editOne checks the stop again before it saves.
        if (m_stop.endRequested())
            break;
        if (!which(step.id))
            continue;
        // The other slot is cleared before each step, except the first user lines, so that no pass
        // leaves a stale file behind.
        if (step.id != Step::UserLinesFirst)
            DeleteFileAt(entry.other());
        // ComputeTrim runs before the applies test, whether or not the trim step then applies.
        if (step.id == Step::Trim)
            ComputeTrim(*this, entry);
        if (!step.run || !step.applies(*this, entry))
            continue;
        m_view.setRowStatus(m_row, step.during);
        // Read before the pass, because a pass that succeeds clears the flag through Took.
        const bool unchecked = entry.lengthUnchecked;
        if (!step.run(*this, entry)) {
            // A pass on a copied source that comes out short shows the source is short.
            const bool sourceShort =
                unchecked && m_runs.lastVerdict().fault == OutputFault::TooShort;
            return sourceShort ? EditStatus::SourceIncomplete : step.failed;
        }
        m_view.setRowStatus(m_row, step.done);
    }
    return {};
}

// Tries to apply every ticked option in one encode from input. It returns false when the plan says
// this is not possible, when a work file cannot be written, or when the run fails, and the caller
// then falls back to the chain.
bool EditJob::singlePass(EditEntry& entry, const QString& input)
{
    const QString textFile =
        m_settings.workFolder + QString::number(entry.number) + QStringLiteral("subtitle.txt");
    SinglePassInput source;
    source.pictureSize = QSize(entry.pictureWidth, entry.pictureHeight);
    source.seconds = entry.currentSeconds;
    source.hasSound = entry.hasSound;
    source.frameRate = entry.frameRate;
    // Only the canvas choice that uses a picture needs that picture's size to place the video.
    if (m_settings.options.isTicked(kBackgroundBox) &&
        m_settings.options.value(kBackgroundCanvas) == u"背景图")
        source.backgroundPictureSize = PictureSizeOf(m_settings.options.value(kBackgroundPicture));
    if (m_settings.options.isTicked(kWatermarkBox))
        source.watermarkSize = WatermarkSize();
    source.font = m_settings.subtitleFont;
    source.subtitleTextFile = textFile;
    source.fixedTextFile = fixedTextFile(entry);
    source.outputOffset = m_settings.outputOffset;
    source.wholeSeconds = m_settings.wholePictureSeconds;
    source.path = entry.source;
    // Only burned lines need the script and the fonts folder.
    if (burnsSubtitles(entry) && entry.hasVideo) {
        source.subtitleScript = subtitleScriptPath(entry);
        source.subtitleFontsFolder = subtitleFontsFolder();
    }
    const SinglePassPlan plan = PlanSinglePass(m_settings.options, source);
    if (!plan.possible)
        return false;
    // The script is written at the picture size that the plan gives for the lines.
    if (!plan.subtitlePictureSize.isEmpty() &&
        !writeSubtitleScript(entry, plan.subtitlePictureSize, source.subtitleScript))
        return false;
    if (m_settings.options.isTicked(kFixedTextBox) && !writeFixedText(source.fixedTextFile))
        return false;
    if (m_settings.options.isTicked(kSubtitleBox)) {
        QFile text(textFile);
        if (!text.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        text.write(m_settings.options.value(kSubtitleText).toUtf8());
    }
    m_view.setRowStatus(m_row, EditStatus::SinglePass);
    // From the source into the first slot, or from the current slot into the other.
    const bool fromSource = input == entry.source;
    // From the source, slotA is written. Otherwise the other slot is written.
    const QString output = fromSource ? entry.slotA : entry.other();
    // The output settings' encoder takes the single encode's place, where it runs on the
    // processor at a quality or a bitrate (a target size needs its two passes of the result).
    const OutputSettings out = OutputSettingsOf(m_settings.options);
    // Example: a processor encoder at a constant quality is folded in here. A hardware encoder or
    // a target size leaves encode empty, and outputPass encodes afterwards.
    const bool encodesForOutput = out.reencodesVideo() && !out.hardware() &&
                                  out.quality != OutputSettings::Quality::TargetSize;
    QStringList encode;
    if (encodesForOutput)
        encode = VideoEncodeArguments(out, {}, QFileInfo(output).suffix());
    const QStringList arguments =
        SplitCommandLine(m_settings.options.GlobalToolOptions()) + plan.inputArguments +
        QStringList{QStringLiteral("-i"), input} + plan.extraInputs + plan.arguments + encode +
        (m_settings.quickEncode ? QStringList{QStringLiteral("-preset"), QStringLiteral("veryfast")}
                                : QStringList()) +
        QStringList{QStringLiteral("-y"), output};
    // The expected length comes from the plan. The source's gap between picture and sound is
    // scaled by the speed factor, so a 0.2 second gap at a factor of 0.5 becomes 0.1 second.
    OutputExpectation expected{entry.hasVideo, plan.keepsSound, plan.expectedSeconds};
    expected.sourceGapSeconds = entry.sourceGapSeconds * plan.speedFactor;
    // The one long run of the entry shows its progress.
    RunProgress progress(&m_view, SecondsToClock(static_cast<qint64>(plan.expectedSeconds)));
    if (RunChecked(ToolCommand::Of(arguments), output, expected, progress.callback())) {
        m_entryNotes += plan.notes;
        if (fromSource)
            entry.currentSlot = 2; // Took() makes the slot it is given current
        Took(entry, output);
        // Set after Took, which clears it.
        entry.encodedForOutput = encodesForOutput;
        return true;
    }
    // It never ends worse than the chain: the entry goes through the passes, and its log says
    // why.
    EntryLog log = EntryLog::Of(
        m_runs.lastRun(), QCoreApplication::translate("EditJob", "一次编码失败，已改用逐项处理：") +
                              m_runs.lastVerdict().reason);
    m_view.setRowLog(m_row, log);
    return false;
}

// Encodes the current slot into the other one to the output settings. Returns empty when no encode
// is needed or when it succeeds, otherwise a status.
QString EditJob::outputPass(EditEntry& entry)
{
    OutputEncode job;
    job.settings = OutputSettingsOf(m_settings.options);
    job.globalToolOptions = m_settings.options.GlobalToolOptions();
    // The work file's own format (the final save copies into the target's).
    job.container = QFileInfo(entry.other()).suffix();
    // A cover picture is not treated as video to encode.
    job.hasVideo = entry.hasVideo && !entry.hasCover;
    job.hasSound = entry.hasSound;
    job.videoEncoded = entry.encodedForOutput;
    job.seconds = entry.currentSeconds;
    job.expected = Keeping(entry);
    // A preview's piece shows the picture; the size and the loudness are the whole file's.
    if (!job.needed() || m_settings.quickEncode)
        return {};
    m_view.setRowStatus(m_row, EditStatus::OutputEncoding);
    RunProgress progress(&m_view,
                         SecondsToClock(static_cast<qint64>(std::ceil(entry.currentSeconds))));
    if (!EncodeForOutput(m_runs, job, entry.current(), entry.other(), &m_entryNotes,
                         progress.callback()))
        return m_runs.lastVerdict().fault == OutputFault::NotAsAsked ? EditStatus::NotAsAsked
                                                                     : EditStatus::SaveFailed;
    // Worked out before Took, which clears encodedForOutput.
    const bool videoEncoded = job.settings.reencodesVideo() && job.hasVideo;
    Took(entry, entry.other());
    entry.encodedForOutput = videoEncoded;
    // The sound went through the output encode, so the save can copy it as it is.
    entry.soundEncodedForOutput = entry.hasSound;
    return {};
}

// Builds one save command from the options and hands it to saveThrough, which has it write a work
// file beside the output. Any subtitle track file is written before that.
bool EditJob::FinalSave(EditEntry& entry, const PlannedOutput& output, PlacedOutput* placed)
{
    const EditOptions& options = m_settings.options;
    m_view.setRowStatus(m_row, EditStatus::Saving);
    const QString rate = options.isTicked(kFrameRateBox)
                             ? QStringLiteral(" -r ") + RateText(options.value(kFrameRate))
                             : QString();
    // By default the picture is copied. Compression replaces the whole codec text, including any
    // sound copy or tag added before it.
    QString codec = QStringLiteral(" -vcodec copy");
    // What the output settings made is kept as it is: the picture, and the sound at its
    // bitrate and loudness (a wmv holds its own sound, made from it at the save).
    const OutputSettings out = OutputSettingsOf(options);
    if (entry.soundEncodedForOutput && m_settings.targetFormat != u"wmv")
        codec += QStringLiteral(" -acodec copy");
    if (out.reencodesVideo() && out.h265() &&
        (m_settings.targetFormat == u"mp4" || m_settings.targetFormat == u"mov"))
        codec += QStringLiteral(" -tag:v hvc1"); // how players of these find H.265
    if (options.isTicked(kCompressBox) && !out.reencodesVideo()) {
        m_view.setRowStatus(m_row, EditStatus::CompressingAndSaving);
        if (options.value(kCompressMode) == u"模式一") {
            // Example: a strength of 3 gives -crf 30. This mode also sets the sound bitrate to
            // 50k.
            const int strength = options.value(kCompressStrength).toInt() + 27;
            codec = QStringLiteral(" -crf ") + QString::number(strength) +
                    QStringLiteral(" -b:a 50k -preset ultrafast");
        } else if (m_settings.targetFormat == u"flv" || m_settings.targetFormat == u"wmv") {
            // These containers do not hold HEVC (for players): the same saving in H.264.
            codec = QStringLiteral(" -vcodec libx264 -crf 30 -preset ultrafast");
        } else {
            // Every H.265 in these is tagged as the players of phones and chat apps look for.
            codec = QStringLiteral(" -vcodec libx265 -preset ultrafast -tag:v hvc1");
        }
    }
    // Files for the web and chat apps: the index first, so that they play while they load.
    // The save writes the whole file anyway; the index is moved as it ends.
    if (m_settings.targetFormat == u"mp4" || m_settings.targetFormat == u"mov")
        codec += QStringLiteral(" -movflags +faststart");
    const QString input = entry.current();
    // The length of the save's input, used for its progress bar.
    const QString totalDuration = ProbeDuration(m_runner, options.GlobalToolOptions(), input);
    // Lines kept as a track go in beside the picture and the sound, timed as they show.
    QString track;
    const QList<SubtitleCue> kept = Retimed(entry.subtitles.cues, entry.subtitleTiming);
    // A preview's piece between two lines has none to keep.
    if (options.isTicked(kSubtitleFileBox) && !burnsSubtitles(entry) &&
        !entry.subtitles.path.isEmpty() && !kept.isEmpty()) {
        // An ASS file stays ASS only where the target's track codec is copy. Every other case
        // writes SRT text.
        const bool ownFormat = SubtitleTrackCodec(m_settings.targetFormat) == u"copy" &&
                               entry.subtitles.format == SubtitleFile::Format::Ass;
        track = m_settings.workFolder + QString::number(entry.number) +
                (ownFormat ? QStringLiteral("track.ass") : QStringLiteral("track.srt"));
        const QList<SubtitleCue>& cues = kept;
        const QString text =
            ownFormat
                ? AssScript(entry.subtitles, cues, QSize(entry.pictureWidth, entry.pictureHeight),
                            SubtitleStyleOf(options, m_subtitleFileFont.faceName))
                : SrtText(cues);
        if (!WriteWorkFile(track, text, QCoreApplication::translate("EditJob", "字幕工作文件")))
            return false;
    }

    // The tool writes a file of our own beside the output, which takes the output's place only
    // when it is complete.
    return m_runs.saveThrough(
        output, m_settings.targetFormat,
        [&](const QString& work) {
            // A random transition from an mp4 source to an mp4 target, with no track, saves
            // through coverSave.
            if (track.isEmpty() && options.isTicked(kRandomTransitionBox) &&
                m_settings.targetFormat == u"mp4" && entry.sourceExtension == u".mp4") {
                // One cover per entry.
                return m_runs.coverSave(input, entry.currentSeconds,
                                        m_settings.workFolder + QString::number(entry.number) +
                                            QStringLiteral("_cover.jpg"),
                                        work, Keeping(entry), m_view);
            }
            if (track.isEmpty() && entry.hasCover && m_settings.targetFormat == u"mp4") {
                // A song keeps its cover picture: of the targets, only MP4 holds one.
                ToolCommand save(QStringLiteral(
                    R"({opts} -i "{in}" -i "{src}" -map 0:a -map 1:v:0 -c:a aac -c:v copy -disposition:v:0 attached_pic -y "{out}")"));
                save.setOptions(QStringLiteral("opts"), options.GlobalToolOptions())
                    .set(QStringLiteral("in"), input)
                    .set(QStringLiteral("src"), entry.source)
                    .set(QStringLiteral("out"), work);
                return RunChecked(save, work, Keeping(entry));
            }
            // Every other save runs one command, with the track mapped in when there is one.
            RunProgress progress(&m_view, totalDuration);
            ToolCommand save(
                track.isEmpty()
                    ? QStringLiteral(R"({opts} -i "{in}"{rate}{codec} -y "{out}")")
                    : QStringLiteral(R"({opts} -i "{in}" -i "{track}" -map 0:v? -map 0:a? -map 1:0)"
                                     R"({rate}{codec} -c:s {subcodec} -disposition:s:0 default)"
                                     R"( -metadata:s:s:0 language={language} -y "{out}")"));
            save.setOptions(QStringLiteral("opts"), options.GlobalToolOptions())
                .setOptions(QStringLiteral("rate"), rate)
                .setOptions(QStringLiteral("codec"), codec)
                .setOptions(QStringLiteral("subcodec"), SubtitleTrackCodec(m_settings.targetFormat))
                .set(QStringLiteral("in"), input)
                .set(QStringLiteral("track"), track)
                .set(QStringLiteral("language"), SubtitleLanguageOf(entry.subtitles.path))
                .set(QStringLiteral("out"), work);
            if (!RunChecked(save, work, Keeping(entry), progress.callback()))
                return false;
            // A save that should hold a track but came out without one fails as not as asked.
            if (!track.isEmpty() &&
                OutputFactsOf(m_runs.lastRun().outputText).subtitleCodecs().isEmpty()) {
                m_runs.restore(m_runs.lastRun(),
                               {OutputFault::NotAsAsked,
                                QCoreApplication::translate("EditJob", "输出中没有字幕轨")});
                return false;
            }
            // The asked size and rate are checked against the saved file.
            if (const QString problem = askedPictureProblem(); !problem.isEmpty()) {
                m_runs.restore(m_runs.lastRun(), {OutputFault::NotAsAsked, problem});
                return false;
            }
            progress.showComplete();
            return true;
        },
        placed);
}

// Returns empty when the saved picture matches, otherwise the reason it does not.
QString EditJob::askedPictureProblem() const
{
    // Checked where the output settings were asked for (a set made for a platform): the size
    // and the frame rate its options give, as the saved file says them.
    const EditOptions& options = m_settings.options;
    // Checked only when the output settings were asked for.
    if (!OutputSettingsOf(options).asked())
        return {};
    const MediaFacts made = OutputFactsOf(m_runs.lastRun().outputText);
    const StreamFacts* video = made.firstVideo();
    if (!video)
        return {};
    if (options.isTicked(kResizeBox)) {
        const QSize shown = video->displaySize();
        const int width = static_cast<int>(options.number(kResizeWidth));
        const int height = static_cast<int>(options.number(kResizeHeight));
        // An odd side is made even for the encoder.
        if (!shown.isEmpty() &&
            (std::abs(shown.width() - width) > 1 || std::abs(shown.height() - height) > 1))
            return QCoreApplication::translate("EditJob", "画面尺寸为 %1×%2，设置的是 %3×%4")
                .arg(shown.width())
                .arg(shown.height())
                .arg(width)
                .arg(height);
    }
    if (options.isTicked(kFrameRateBox)) {
        const double asked = ParseRate(options.value(kFrameRate));
        const double rate = ParseRate(video->exactFrameRate());
        // Only a rate above the asked one counts. With 30 asked, 30.005 passes and 30.02 fails.
        if (!std::isnan(asked) && !std::isnan(rate) && rate > asked + 0.01)
            return QCoreApplication::translate("EditJob", "帧速率为 %1，设置的是不超过 %2")
                .arg(NumberText(std::round(rate * 100) / 100), NumberText(asked));
    }
    return {};
}
