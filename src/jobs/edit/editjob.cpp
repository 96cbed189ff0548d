/*
 * Applies a chosen sequence of edit passes to each video with an external tool and then saves the
 * result. EditJob::Run prepares the work and save folders. For each source, editOne probes it,
 * transcodes it into work slot A, reads its picture size, and walks EditSteps in order. A pass
 * reads entry.current() and writes entry.other(), and GuardedPass swaps the slots only when that
 * output is valid, so a failed pass leaves the previous result current. FinalSave then encodes the
 * current slot into the save folder, optionally compressing it or adding a cover. EditStartProblem
 * checks the ticked options before a run, and the work folder is removed at the end.
 */
#include "editjob.h"

#include "jobs/edit/picturepasses.h"
#include "jobs/edit/picturesizeparse.h"
#include "runner/fileops.h"
#include "runner/mediaprobe.h"
#include "runner/textops.h"

#include <QDir>
#include <QFileInfo>

bool ValidOutput(const QString& path)
{
    const QFileInfo info(path);
    // The 10-byte minimum means an empty or near-empty file left by a failed run does not count as
    // output.
    return info.isFile() && info.size() >= 10;
}

namespace {

using Applies = std::function<bool(const EditJob&, const EditEntry&)>;
using Runs = std::function<QString(EditJob&, EditEntry&)>;

Applies Ticked(const QString& box)
{
    // The step applies exactly when the named box is ticked; the entry is ignored.
    return [box](const EditJob& job, const EditEntry&) { return job.options().isTicked(box); };
}

Runs Guarded(const QString& pattern)
{
    // A single guarded pass: the slots swap only when the tool's output is valid.
    return [pattern](EditJob& job, EditEntry& entry) {
        job.GuardedPass(entry, job.Pass(entry, pattern));
        return QString();
    };
}

bool CustomCommandsBefore(const EditJob& job, const EditEntry&)
{
    // Both custom-command steps share one box, and the radio buttons decide whether they run first
    // or last.
    return job.options().isTicked(QStringLiteral("选择框33")) &&
           job.options().isTicked(QStringLiteral("单选框26"));
}

bool CustomCommandsAfter(const EditJob& job, const EditEntry&)
{
    return job.options().isTicked(QStringLiteral("选择框33")) &&
           job.options().isTicked(QStringLiteral("单选框27"));
}

} // namespace

// Each step holds a number, a box, the status shown during the pass, the status shown when done,
// its applies test, and its run. Table order is run order, and editOne skips any step without a
// run even when it applies.
const QList<EditStep>& EditSteps()
{
    // Steps with no runs here (custom commands, overlays and audio, the random transition)
    // keep their place in the order; their passes are not part of this program yet.
    static const QList<EditStep> steps{
        {"1", "选择框33", "自定义命令", "自定命令成功", CustomCommandsBefore, {}},
        {"2", "选择框4", "修减片断中", "修减完成", TrimApplies, TrimPass},
        {"3", "选择框20", "正在改帧速率", "帧速率已改好", Ticked("选择框20"), FrameRatePass},
        {"4", "选择框14", "正在锐化视频", "视频已锐化", Ticked("选择框14"),
         Guarded(
             R"({opts} -i "{in}" -vf unsharp=luma_msize_x=7:luma_msize_y=7:luma_amount=2.5 -y "{out}")")},
        {"5", "选择框15", "正在去色", "视频已去色", Ticked("选择框15"),
         Guarded(R"({opts} -i "{in}" -vf lutyuv="u=128:v=128" -y "{out}")")},
        {"6", "选择框10", "正在去声音", "视频已无声", Ticked("选择框10"), MutePass},
        {"7", "选择框11", "添加闪烁光晕", "闪烁光晕已加", Ticked("选择框11"),
         Guarded(R"({opts} -i "{in}" -vf vignette='PI/4+random(1)*PI/50':eval=frame -y "{out}")")},
        {"8a", "选择框25", "正在改成横屏", "已改成横屏",
         [](const EditJob& job, const EditEntry& entry) {
             // Only a portrait picture (width smaller than height) turns landscape; a square
             // picture is left alone.
             return job.options().isTicked(QStringLiteral("选择框25")) &&
                    entry.pictureWidth < entry.pictureHeight;
         },
         LandscapePass},
        {"8b", "选择框26", "正在改成竖屏", "已改成竖屏",
         [](const EditJob& job, const EditEntry& entry) {
             // This step is skipped when entry.turnedLandscape is set. The picture size is not
             // updated by passes in this file.
             return !entry.turnedLandscape && job.options().isTicked(QStringLiteral("选择框26")) &&
                    entry.pictureHeight < entry.pictureWidth;
         },
         PortraitPass},
        {"9", "选择框6", "正在水平翻转", "已水平翻转", Ticked("选择框6"),
         Guarded(R"({opts} -i "{in}" -vf hflip -y "{out}")")},
        {"10", "选择框7", "正在垂直翻转", "已垂直翻转", Ticked("选择框7"),
         Guarded(R"({opts} -i "{in}" -vf vflip -y "{out}")")},
        {"11", "选择框8", "顺时转90度", "已顺时转90度", Ticked("选择框8"),
         Guarded(R"({opts} -i "{in}" -vf transpose=1 -y "{out}")")},
        {"12", "选择框9", "逆时转90度", "已逆时转90度", Ticked("选择框9"),
         Guarded(R"({opts} -i "{in}" -vf transpose=2 -y "{out}")")},
        {"13", "选择框36", "添加随机转场", "随机转场已加", Ticked("选择框36"), {}},
        {"14", "选择框12", "添加渐入效果", "已添加渐入", Ticked("选择框12"),
         Guarded(R"({opts} -i "{in}" -vf fade=in:0:90 -y "{out}")")},
        {"15", "选择框13", "添加色彩变幻", "色彩变幻已加", Ticked("选择框13"),
         Guarded(R"({opts} -i "{in}" -vf hue="H=2*PI*t:s=sin(2*PI*t)+1" -y "{out}")")},
        {"16", "选择框19", "添加光晕效果", "已添加光晕", Ticked("选择框19"),
         Guarded(R"({opts} -i "{in}" -vf vignette=PI/4 -y "{out}")")},
        {"17", "选择框30", "改播放倍速", "播放倍速已改", Ticked("选择框30"), SpeedPass},
        {"18", "选择框34", "改音频采样率", "音频采样已改", Ticked("选择框34"), SampleRatePass},
        {"19", "选择框16", "正在添加字幕", "添加字幕成功", Ticked("选择框16"), {}},
        {"20", "选择框17", "正在合并音频", "已合并音频", Ticked("选择框17"), {}},
        {"21", "选择框21", "正在去水印", "已去水印", Ticked("选择框21"), {}},
        {"22", "选择框18", "添加图片水印", "已加图片水印", Ticked("选择框18"), {}},
        {"23", "选择框24", "添加上下图片", "上下图片已加", Ticked("选择框24"), {}},
        {"24", "选择框22", "正在改尺寸", "尺寸已改", Ticked("选择框22"), ResizePass},
        {"25", "选择框27", "添加背景图片", "背景图片已加", Ticked("选择框27"), {}},
        {"26", "选择框28", "正在裁切画面", "画面已裁切", Ticked("选择框28"), {}},
        {"27",
         "选择框23",
         "正在虚化背景",
         "背景已虚化",
         [](const EditJob& job, const EditEntry& entry) {
             // The step needs a picture size that was parsed successfully.
             return job.options().isTicked(QStringLiteral("选择框23")) && entry.pictureWidth > 0 &&
                    entry.pictureHeight > 0;
         },
         {}},
        {"28", "选择框33", "自定义命令", "自定命令成功", CustomCommandsAfter, {}},
    };
    return steps;
}

// Returns the first problem's message, or an empty string when there is none. It can also write
// defaults: a subtitle size whose leading number is below 1 becomes "35". focusControl is optional
// and is set only in the case of missing subtitle text.
QString EditStartProblem(EditOptions& options, QString* focusControl)
{
    if (options.isTicked(QStringLiteral("选择框16"))) {
        if (options.value(QStringLiteral("编辑框6")).isEmpty()) {
            if (focusControl)
                *focusControl = QStringLiteral("编辑框6");
            return QStringLiteral("请先输入字幕文字！");
        }
        if (LeadingNumber(options.value(QStringLiteral("组合框2"))) < 1)
            options.setValue(QStringLiteral("组合框2"), QStringLiteral("35"));
    }
    // The files the ticked options need: every box is checked for emptiness first, then for
    // an existing file, in this order.
    struct NeededFiles
    {
        QString box;
        QList<std::pair<QString, QString>> pathsAndEmptyMessages;
        QStringList missingMessages;
    };
    const QList<NeededFiles> needed{
        {"选择框17", {{"编辑框7", "请先选择一个音频文件。"}}, {"请重新选择一个音频文件。"}},
        {"选择框18",
         {{"编辑框8", "请先选择一张水印图片！可以选择gif动图或png透明图的。"}},
         {"请重新选择一张水印图片！可以选择gif动图或png透明图的。"}},
        {"选择框24",
         {{"编辑框25", "请先选择一张放置于视频顶端的图片！"},
          {"编辑框26", "请先选择一张放置于视频底端的图片！"}},
         {"请重新选择一张置于顶端的图片！", "请重新选择一张置于底端的图片！"}},
        {"选择框27", {{"编辑框27", "请先选择一张视频背景图！"}}, {"请重新选择一张视频背景图！"}},
    };
    for (const NeededFiles& files : needed) {
        if (!options.isTicked(files.box))
            continue;
        for (const auto& [pathBox, emptyMessage] : files.pathsAndEmptyMessages) {
            if (options.value(pathBox).isEmpty())
                return emptyMessage;
        }
        for (qsizetype i = 0; i < files.missingMessages.size(); ++i) {
            // The i-th missing-file message belongs to the i-th path box of the same entry.
            if (!QFileInfo(options.value(files.pathsAndEmptyMessages[i].first)).isFile())
                return files.missingMessages[i];
        }
    }
    return {};
}

EditJob::EditJob(ToolRunner& runner, JobView& view, const StopFlag& stopRequested)
    : m_runner(runner), m_view(view), m_stopRequested(stopRequested)
{
}

ToolCommand EditJob::Pass(const EditEntry& entry, const QString& pattern) const
{
    ToolCommand command(pattern);
    // {in} is the current slot and {out} is the other slot, so the result of each pass lands in
    // the slot the next pass will read.
    command.setOptions(QStringLiteral("opts"), m_settings.options.GlobalToolOptions())
        .set(QStringLiteral("in"), ShortPathOf(entry.current()))
        .set(QStringLiteral("out"), ShortPathOf(entry.other()));
    return command;
}

bool EditJob::run(const ToolCommand& command, const ProgressCallback& progress)
{
    return m_runner.RunTool(command.arguments(), progress).succeeded();
}

void EditJob::GuardedPass(EditEntry& entry, const ToolCommand& command)
{
    run(command);
    if (ValidOutput(entry.other()))
        entry.switchSlot();
}

void EditJob::FallbackPass(EditEntry& entry, const ToolCommand& primary,
                           const ToolCommand& fallback)
{
    run(primary);
    if (!ValidOutput(entry.other()))
        run(fallback);
    // The slots swap after the primary run or the fallback, whichever ran last, without checking
    // the fallback's output.
    entry.switchSlot();
}

QList<EditEntryResult> EditJob::Run(const QStringList& sources, const EditSettings& settings)
{
    // The settings are kept in m_settings because passes and FinalSave read them through the job.
    m_settings = settings;
    QList<EditEntryResult> results;
    EnsureFolder(m_settings.workFolder);
    EnsureFolder(m_settings.saveFolder);
    const int count = static_cast<int>(sources.size());
    for (int row = 0; row < count; ++row) {
        m_view.setBatch(row + 1, count);
        results << editOne(row, sources[row]);
        m_view.entryFinished(row, results.last().status);
        // The stop request is checked only after the current entry has finished.
        if (m_stopRequested || ToolShutdownRequested())
            break;
    }
    // The work folder is removed on every return from Run, including after a stop.
    QDir(m_settings.workFolder).removeRecursively();
    return results;
}

bool EditJob::transcode(EditEntry& entry, QString* consoleText)
{
    const QString opts = m_settings.options.GlobalToolOptions();
    const auto make = [&](const QString& pattern) {
        ToolCommand command(pattern);
        command.setOptions(QStringLiteral("opts"), opts)
            .set(QStringLiteral("src"), ShortPathOf(entry.source))
            .set(QStringLiteral("slot"), ShortPathOf(entry.slotA));
        return command;
    };
    // MP4 and MKV sources are copied as they are, and the tool runs with only an input so that its
    // console text describes the source. Other sources try h264, then libx264, then a plain video
    // copy, and stop at the first attempt that leaves a non-empty slot A. The console text then
    // comes from the last attempt.
    if (entry.sourceExtension == u".mp4" || entry.sourceExtension == u".mkv") {
        CopyFileTo(entry.source, entry.slotA);
        // Run only for the tool's description of the source.
        *consoleText =
            m_runner.RunTool(make(QStringLiteral("{opts} -i {src}")).arguments()).consoleText;
    } else {
        for (const QString& pattern :
             {QStringLiteral(R"({opts} -i "{src}" -vcodec h264 -y "{slot}")"),
              QStringLiteral(R"({opts} -i "{src}" -c:v libx264 -y "{slot}")"),
              QStringLiteral(R"({opts} -i "{src}" -vcodec copy -y "{slot}")")}) {
            *consoleText = m_runner.RunTool(make(pattern).arguments()).consoleText;
            if (FileSizeOf(entry.slotA) > 0)
                break;
        }
    }
    return ValidOutput(entry.slotA);
}

EditEntryResult EditJob::editOne(int row, const QString& source)
{
    m_row = row;
    EditEntryResult result;
    result.source = source;
    const QString duration =
        ProbeDuration(m_runner, m_settings.options.GlobalToolOptions(), source);
    // An empty duration means the probe failed; the entry is reported as a transcode failure and
    // no work files are made.
    if (duration.isEmpty()) {
        result.status = EditStatus::TranscodeFailed;
        m_view.setRowStatus(row, result.status);
        return result;
    }
    m_view.setRowDuration(row, duration);
    m_view.setRowStatus(row, EditStatus::Transcoding);

    EditEntry entry;
    entry.number = row + 1;
    entry.source = source;
    entry.sourceExtension = ExtensionOf(source).toLower();
    entry.sourceSeconds = TimeTextToSeconds(duration);
    entry.keptSeconds = entry.sourceSeconds;
    // MP4 and MKV keep their extension, and everything else works in MKV. For example, row 0 of
    // "a.avi" gets the slots "<work>1.mkv" and "<work>1a.mkv", with the work folder joined
    // directly.
    const bool keepsExtension =
        entry.sourceExtension == u".mp4" || entry.sourceExtension == u".mkv";
    const QString extension = keepsExtension ? entry.sourceExtension : QStringLiteral(".mkv");
    const QString number = QString::number(entry.number);
    entry.slotA = m_settings.workFolder + number + extension;
    entry.slotB = m_settings.workFolder + number + u'a' + extension;

    QString console;
    if (!transcode(entry, &console)) {
        // Nothing to edit: the passes and the save would only fail one after the other.
        result.status = EditStatus::TranscodeFailed;
        m_view.setRowStatus(row, result.status);
        return result;
    }
    // The size comes from the same console text the transcode returned.
    const QSize size = PictureSizeParse(console);
    entry.pictureWidth = size.width();
    entry.pictureHeight = size.height();
    m_view.setRowStatus(row, EditStatus::Transcoded);

    for (const EditStep& step : EditSteps()) {
        if (ToolShutdownRequested())
            break;
        // Clearing the other slot before each step after the first keeps a stale file from passing
        // ValidOutput for a pass that produced nothing.
        if (step.number != u"1")
            DeleteFileAt(entry.other());
        // ComputeTrim runs at step 2 for every entry, before the applies test.
        if (step.number == u"2")
            ComputeTrim(*this, entry);
        if (!step.run || !step.applies(*this, entry))
            continue;
        m_view.setRowStatus(row, step.during);
        const QString failure = step.run(*this, entry);
        m_view.setRowStatus(row, failure.isEmpty() ? step.done : failure);
    }
    DeleteFileAt(entry.other());
    // During a tool shutdown the save is skipped and reported as failed.
    result.status = ToolShutdownRequested() ? EditStatus::SaveFailed : FinalSave(entry, result);
    result.succeeded = result.status == EditStatus::Done;
    m_view.setRowStatus(row, result.status);
    return result;
}

QString EditJob::FinalSave(EditEntry& entry, EditEntryResult& result)
{
    const EditOptions& options = m_settings.options;
    m_view.setRowStatus(m_row, EditStatus::Saving);
    const QString rate = options.isTicked(QStringLiteral("选择框20"))
                             ? QStringLiteral(" -r ") + options.value(QStringLiteral("编辑框12"))
                             : QString();
    QString codec = QStringLiteral(" -vcodec copy");
    if (options.isTicked(QStringLiteral("选择框29"))) {
        m_view.setRowStatus(m_row, EditStatus::CompressingAndSaving);
        if (options.value(QStringLiteral("组合框11")) == u"模式一") {
            // For example, a slider value of 5 gives " -crf 32 -b:a 50k -preset ultrafast". Any
            // other mode re-encodes with libx265.
            const int strength = options.value(QStringLiteral("滑块条1")).toInt() + 27;
            codec = QStringLiteral(" -crf ") + QString::number(strength) +
                    QStringLiteral(" -b:a 50k -preset ultrafast");
        } else {
            codec = QStringLiteral(" -vcodec libx265 -preset ultrafast");
        }
    }
    const QString input = entry.current();
    // The progress total is the duration of the edited file, not of the source.
    const QString totalDuration = ProbeDuration(m_runner, options.GlobalToolOptions(), input);

    QString folder = m_settings.saveFolder;
    if (folder.endsWith(u'/'))
        folder.chop(1);
    const QString title = FileNameOf(entry.source, WithExtension::No);
    const QString output = folder + u'/' + title + u'.' + m_settings.targetFormat;
    result.output = output;
    // Saving onto the source goes through a file beside it that replaces it when complete.
    const bool ontoSource = SamePath(output, entry.source);
    // For example, "D:/out/clip.mp4" onto itself is written first as "D:/out/clip.saving.mp4".
    const QString work =
        ontoSource ? folder + u'/' + title + QStringLiteral(".saving.") + m_settings.targetFormat
                   : output;

    // The cover path is taken only when box 选择框36 is ticked and both the target and the source are
    // MP4.
    if (options.isTicked(QStringLiteral("选择框36")) && m_settings.targetFormat == u"mp4" &&
        entry.sourceExtension == u".mp4") {
        CoverSave(input, work);
    } else {
        RunProgress progress(&m_view, totalDuration);
        ToolCommand save(QStringLiteral(R"({opts} -i "{in}"{rate}{codec} -y "{out}")"));
        save.setOptions(QStringLiteral("opts"), options.GlobalToolOptions())
            .setOptions(QStringLiteral("rate"), rate)
            .setOptions(QStringLiteral("codec"), codec)
            .set(QStringLiteral("in"), ShortPathOf(input))
            .set(QStringLiteral("out"), ShortPathOf(work));
        // The progress is marked complete only on the tool's success; the validity check below
        // decides the status.
        if (run(save, progress.callback()))
            progress.showComplete();
    }
    // An invalid work file is deleted so no partial file is left in the save folder.
    if (!ValidOutput(work)) {
        DeleteFileAt(work);
        return EditStatus::SaveFailed;
    }
    if (ontoSource && !ReplaceFile(work, output))
        return EditStatus::SaveFailed;
    return EditStatus::Done;
}

void EditJob::CoverSave(const QString& input, const QString& output)
{
    // A still from 1 second into the input goes to a JPEG in the work folder and is then muxed in
    // as the attached picture, with all streams copied. The percentages are fixed steps, the run
    // results are not checked, and the caller's ValidOutput decides the outcome.
    const QString cover = m_settings.workFolder + QStringLiteral("vk3q.jpg");
    const auto make = [&](const QString& pattern) {
        ToolCommand command(pattern);
        command.set(QStringLiteral("in"), ShortPathOf(input))
            .set(QStringLiteral("cover"), ShortPathOf(cover))
            .set(QStringLiteral("out"), ShortPathOf(output));
        return command;
    };
    m_view.setRunPercent(20);
    run(make(QStringLiteral(R"( -ss 1 -i "{in}" -f image2 -y "{cover}")")));
    m_view.setRunPercent(30);
    run(make(QStringLiteral(
        R"( -i "{in}" -i "{cover}" -map 1 -map 0 -c copy -disposition:0 attached_pic -y "{out}")")));
    m_view.setRunPercent(100);
}
