/*
 * Runs EditJob end to end with the real tool on a generated clip, then checks each result.
 * Durations, frame rate, audio and sizes are checked by probing; picture effects are checked by
 * decoding a single frame to raw bytes and comparing them numerically with the source. QuietView
 * stands in for the window: it records each row's status and can act when a batch entry starts,
 * which is how a stop is raised between entries. The fixture's edit() helper builds settings from
 * ticked boxes and values and runs one entry into a fixed save folder.
 */
#include "jobs/edit/editjob.h"
#include "runner/toolrunner.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>

namespace {

struct QuietView : JobView
{
    QMap<int, QString> statuses;
    std::function<void(int)> onBatch;
    // EditJob reports each entry here as it starts. The hook lets a test set the stop flag at a
    // chosen entry.
    void setBatch(int entry, int) override
    {
        if (onBatch)
            onBatch(entry);
    }
    void setRowStatus(int row, const QString& status) override { statuses[row] = status; }
    void setRunPercent(int) override {}
};

// A picture of a video as raw bytes of the given pixel format.
QByteArray FirstFrame(const QString& path, const QString& pixelFormat, const QString& at = "0")
{
    QProcess tool;
    tool.start(TestToolPath(), {"-v", "error", "-ss", at, "-i", path, "-frames:v", "1", "-f",
                                "rawvideo", "-pix_fmt", pixelFormat, "-"});
    tool.waitForFinished(-1);
    return tool.readAllStandardOutput();
}

// Keeps the text after "=" on the first line, so "duration=2.000000" gives 2.0. Unparsable text
// gives 0.
double Probe(const QString& path, const QString& entry)
{
    const QString text = ProbeWithFfprobe(path, entry).trimmed();
    return text.section('\n', 0, 0).section('=', 1).toDouble();
}

QString ProbeText(const QString& path, const QString& entry)
{
    return ProbeWithFfprobe(path, entry).trimmed().section('\n', 0, 0).section('=', 1);
}

enum class Mirror { None, LeftRight, UpDown };

// Mean absolute difference of two RGB pictures of the same size, the second mirrored or not.
double Difference(const QByteArray& a, const QByteArray& b, int width, int height, Mirror mirror)
{
    // Mismatched sizes give a huge value, so any "less than" check fails instead of reading past
    // an array.
    if (a.size() != b.size() || a.size() != width * height * 3)
        return 1e9;
    double sum = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Only b's coordinates are mirrored. A LeftRight flip of the source then lines up
            // pixel by pixel with the edited frame, and the result is near 0.
            const int bx = mirror == Mirror::LeftRight ? width - 1 - x : x;
            const int by = mirror == Mirror::UpDown ? height - 1 - y : y;
            for (int c = 0; c < 3; ++c) {
                sum += std::abs(static_cast<unsigned char>(a[(y * width + x) * 3 + c]) -
                                static_cast<unsigned char>(b[(by * width + bx) * 3 + c]));
            }
        }
    }
    // Divided by the byte count, so the result is the mean difference per colour channel on a
    // 0..255 scale.
    return sum / a.size();
}

// Mean distance from around over count bytes. With around=128 it measures how far the chroma
// samples are from neutral grey.
double Mean(const QByteArray& bytes, qsizetype from, qsizetype count, int around = 0)
{
    double sum = 0;
    for (qsizetype i = from; i < from + count; ++i)
        sum += std::abs(static_cast<unsigned char>(bytes[i]) - around);
    return sum / count;
}

} // namespace

class EditPassesTest : public RunDirectoryFixture
{
protected:
    void SetUp() override
    {
        RunDirectoryFixture::SetUp();
        m_clip = path("源 片段.mp4");
        ASSERT_TRUE(MakeClip(m_clip, 4));
    }
    // Edits the clip with the given options ticked and values set; returns the new video.
    QString edit(const QStringList& ticked, const QList<std::pair<QString, QString>>& values = {},
                 const QString& source = {})
    {
        EditSettings settings;
        // The work folder ends in "/" and the save folder name has a space, so both are exercised
        // by every pass.
        settings.workFolder = path("v_tempx/");
        settings.saveFolder = path("出 口");
        settings.targetFormat = "mkv";
        for (const QString& box : ticked)
            settings.options.setTicked(box, true);
        for (const auto& [control, value] : values)
            settings.options.setValue(control, value);
        // The runner uses the test tool, with path("bin") as its second argument.
        ProcessToolRunner runner(TestToolPath(), path("bin"));
        QuietView view;
        StopFlag stop{false};
        EditJob job(runner, view, stop);
        const QList<EditEntryResult> results =
            job.Run({source.isEmpty() ? m_clip : source}, settings);
        EXPECT_EQ(results.value(0).status, ">任务完成<");
        // value(0) returns an empty result when Run produced nothing. The status check above then
        // fails rather than crashing.
        return results.value(0).output;
    }

    QString m_clip;
};

TEST_F(EditPassesTest, DurationsFrameRateSoundAndSizes)
{
    // Trimming 1 from each end of a 4 second clip leaves 2 seconds.
    EXPECT_NEAR(Probe(edit({"选择框4", "选择框5"}, {{"编辑框4", "1"}, {"编辑框5", "1"}}),
                      "format=duration"),
                2.0, 0.3);
    // 组合框12 scales the duration: 4 × 0.5 = 2.
    EXPECT_NEAR(Probe(edit({"选择框30"}, {{"组合框12", "0.5"}}), "format=duration"), 2.0, 0.3);
    EXPECT_EQ(ProbeText(edit({"选择框20"}, {{"编辑框12", "15"}}), "stream=r_frame_rate"), "15/1");

    const QString mute = edit({"选择框10"});
    EXPECT_FALSE(ProbeWithFfprobe(mute, "stream=codec_type").contains("audio"));
    const QString resampled = edit({"选择框34"}, {{"编辑框35", "22.05"}});
    EXPECT_EQ(ProbeText(resampled, "stream=sample_rate"), "22050");
    EXPECT_EQ(ProbeText(resampled, "stream=channels"), "1");

    const QString resized = edit({"选择框22"}, {{"编辑框17", "160"}, {"编辑框18", "90"}});
    EXPECT_EQ(ProbeWithFfprobe(resized, "stream=width,height").simplified(), "width=160 height=90");
    // Each rotation turns the 320×240 clip into 240×320.
    for (const char* rotation : {"选择框8", "选择框9", "选择框26"}) {
        SCOPED_TRACE(rotation);
        EXPECT_EQ(ProbeWithFfprobe(edit({rotation}), "stream=width,height").simplified(),
                  "width=240 height=320");
    }
    const QString tall = path("竖 屏.mp4");
    // transpose makes a 240×320 portrait clip, which 选择框25 turns back to 320×240.
    ASSERT_TRUE(MakeClip(tall, 2, {"-vf", "transpose=1", "-c:v", "libx264", "-c:a", "aac"}));
    EXPECT_EQ(ProbeWithFfprobe(edit({"选择框25"}, {}, tall), "stream=width,height").simplified(),
              "width=320 height=240");
}

TEST_F(EditPassesTest, PictureEffects)
{
    const QByteArray source = FirstFrame(m_clip, "rgb24");
    const QByteArray flipped = FirstFrame(edit({"选择框6"}), "rgb24");
    // A true left-right flip matches the mirrored source closely and differs clearly from the
    // unmirrored one. The margins leave room for encoding loss.
    EXPECT_LT(Difference(flipped, source, 320, 240, Mirror::LeftRight), 12);
    EXPECT_GT(Difference(flipped, source, 320, 240, Mirror::None), 30);
    const QByteArray upsideDown = FirstFrame(edit({"选择框7"}), "rgb24");
    EXPECT_LT(Difference(upsideDown, source, 320, 240, Mirror::UpDown), 12);
    EXPECT_GT(Difference(upsideDown, source, 320, 240, Mirror::None), 15);

    const QByteArray grey = FirstFrame(edit({"选择框15"}), "yuv420p");
    const qsizetype luma = 320 * 240;
    // yuv420p holds one full luma plane followed by two quarter-size chroma planes, so the chroma
    // starts at byte luma and spans luma/2 bytes.
    ASSERT_EQ(grey.size(), luma * 3 / 2);
    // Greyscale leaves every chroma sample near the neutral 128, while the source averages more
    // than 10 away from it.
    EXPECT_LT(Mean(grey, luma, luma / 2, 128), 2.0) << "no colour left in the chroma planes";
    const QByteArray coloured = FirstFrame(m_clip, "yuv420p");
    EXPECT_GT(Mean(coloured, luma, luma / 2, 128), 10.0);

    const QByteArray faded = FirstFrame(edit({"选择框12"}), "yuv420p");
    EXPECT_LT(Mean(faded, 0, luma), 25) << "the fade-in starts from black";
    EXPECT_GT(Mean(coloured, 0, luma), 60);

    const QByteArray halo = FirstFrame(edit({"选择框19"}), "yuv420p");
    // The first 320×10 luma bytes are the top ten rows, which include the corners.
    EXPECT_LT(Mean(halo, 0, 320 * 10), Mean(coloured, 0, 320 * 10)) << "darker corners";
    // The colour change leaves the very first picture alone; a quarter second in it has moved.
    for (const char* effect : {"选择框14", "选择框11", "选择框13"}) {
        SCOPED_TRACE(effect);
        const QByteArray changed = FirstFrame(edit({effect}), "rgb24", "0.25");
        // Each colour effect is compared at 0.25 s against the source at the same moment.
        EXPECT_GT(Difference(changed, FirstFrame(m_clip, "rgb24", "0.25"), 320, 240, Mirror::None),
                  1.0);
    }
}

TEST_F(EditPassesTest, EveryOptionTickedGivesAPlayableVideo)
{
    const QString all = edit({"选择框4", "选择框5", "选择框20", "选择框14", "选择框15", "选择框11",
                              "选择框26", "选择框6", "选择框7", "选择框8", "选择框12", "选择框13",
                              "选择框19", "选择框30", "选择框34", "选择框22"},
                             {{"编辑框4", "1"},
                              {"编辑框5", "1"},
                              {"编辑框12", "20"},
                              {"组合框12", "1.5"},
                              {"编辑框35", "44.1"},
                              {"编辑框17", "360"},
                              {"编辑框18", "640"}});
    // Decoding the whole file to the null muxer fails if any stream is broken.
    EXPECT_EQ(RunFfmpeg({"-v", "error", "-i", all, "-f", "null", "-"}), 0);
    EXPECT_EQ(ProbeWithFfprobe(all, "stream=width,height").simplified(), "width=360 height=640");
    EXPECT_NEAR(Probe(all, "format=duration"), 3.0, 0.4);
}

TEST_F(EditPassesTest, MissingSourceAndStopBetweenEntries)
{
    EditSettings settings;
    settings.workFolder = path("v_tempx/");
    settings.saveFolder = path("出 口");
    settings.options.setTicked("选择框6", true);
    ProcessToolRunner runner(TestToolPath(), path("bin"));
    QuietView view;
    StopFlag stop{false};
    // The stop is raised as entry 3 starts, so entries 3 and 4 are never processed or given a
    // status.
    view.onBatch = [&](int entry) {
        if (entry == 3)
            stop = true;
    };
    EditJob job(runner, view, stop);
    const QStringList sources{path("无.mp4"), m_clip, m_clip, m_clip, m_clip};
    const QList<EditEntryResult> results = job.Run(sources, settings);
    // Only entries 0..2 give results.
    ASSERT_EQ(results.size(), 3);
    EXPECT_EQ(view.statuses[0], "转码失败");
    EXPECT_EQ(view.statuses[1], ">任务完成<");
    EXPECT_EQ(view.statuses[2], ">任务完成<");
    EXPECT_FALSE(view.statuses.contains(3));
    // The work folder is removed even though the run was stopped partway.
    EXPECT_FALSE(QDir(path("v_tempx")).exists());
    // No target format is set, so the output keeps the source's .mp4 name.
    EXPECT_TRUE(QFileInfo::exists(path("出 口/源 片段.mp4")));
}

TEST_F(EditPassesTest, SavingOntoTheSourceKeepsItUntilTheNewFileIsComplete)
{
    EditSettings settings;
    settings.workFolder = path("v_tempx/");
    // Saving into the source's own folder makes the output path equal the source.
    settings.saveFolder = runDirectory();
    settings.options.setTicked("选择框6", true);
    ProcessToolRunner runner(TestToolPath(), path("bin"));
    QuietView view;
    StopFlag stop{false};
    EditJob job(runner, view, stop);
    const QByteArray before = FirstFrame(m_clip, "rgb24");
    const QList<EditEntryResult> results = job.Run({m_clip}, settings);
    ASSERT_EQ(results.value(0).status, ">任务完成<");
    EXPECT_EQ(results[0].output, m_clip);
    // The source now holds the flipped picture, so the new file replaced it.
    EXPECT_LT(Difference(FirstFrame(m_clip, "rgb24"), before, 320, 240, Mirror::LeftRight), 12);
    // Exactly one mp4 is left, so no temporary or renamed copy stays beside the source.
    EXPECT_EQ(QDir(runDirectory()).entryList({"*.mp4"}), QStringList{"源 片段.mp4"});
}
