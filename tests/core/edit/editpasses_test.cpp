/*
 * Runs the edit job on generated clips and checks the results by reading the outputs back with the
 * tool and ffprobe: sizes, lengths, frame rates, sound streams and raw decoded pictures. Each call
 * to EditPassesTest builds a fresh EditSettings, runs EditJob through a ProcessToolRunner and a
 * QuietView that records every row status, and returns the first entry's result. Parameterised
 * suites use the fixture for one option at a time, for picture effects, and to compare the single
 * encode with the chain of passes. Small helpers decode one picture to raw bytes and compare
 * pictures by mean difference, mirrored or split by a rectangle. Plain tests check the pure
 * helpers: custom command lines, filter escaping, scroll expressions and watermark placement.
 */
#include "edit/customcommands.h"
#include "edit/editcontrols.h"
#include "edit/editjob.h"
#include "edit/filtergraphs.h"
#include "edit/watermarkplace.h"
#include "settings/rundirectory.h"
#include "support/testsupport.h"
#include "text/fontcatalogue.h"
#include "tool/toolrunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRect>

#include <cmath>

using namespace EditControl;

namespace {

// Job view that keeps what the job reports and lets a test react to it: setBatch forwards the
// entry index to onBatch, setRowStatus stores and forwards each status, and run percentages are
// dropped.
struct QuietView : JobView
{
    // Last status for each row. A row the job never reached has no key, which the stop test relies
    // on.
    QMap<int, QString> statuses;
    // Called with the entry index each time the job announces a batch entry; the stop test asks
    // for a stop from here.
    std::function<void(int)> onBatch;
    void setBatch(int entry, int) override
    {
        if (onBatch)
            onBatch(entry);
    }
    // Called after the status is stored, so a handler already finds it in statuses and shown. The
    // end-while-running test ends the run from here.
    std::function<void(const QString&)> onStatus;
    void setRowStatus(int row, const QString& status) override
    {
        statuses[row] = status;
        // Every status in order, repeats included, unlike statuses, which keeps only the latest
        // per row; editEntry copies this list into m_lastStatuses.
        shown << status;
        if (onStatus)
            onStatus(status);
    }
    void setRunPercent(int) override {}
    QStringList shown;
};

// A picture of a video as raw bytes of the given pixel format.
QByteArray FirstFrame(const QString& path, const QString& pixelFormat, const QString& at = "0")
{
    // Seeks before the input (-ss ahead of -i), decodes one picture and writes it raw to standard
    // output. A failed run gives an empty array, which Difference reports as 1e9 and PixelAt as
    // black.
    QProcess tool;
    tool.start(TestToolPath(), {"-v", "error", "-ss", at, "-i", path, "-frames:v", "1", "-f",
                                "rawvideo", "-pix_fmt", pixelFormat, "-"});
    // -1 waits with no time limit.
    tool.waitForFinished(-1);
    return tool.readAllStandardOutput();
}

// The prober prints key=value lines, so the text after '=' on the first line is parsed. For
// format=duration on the 4 s clip that is about 4.0, and text that is not a number gives 0.
double Probe(const QString& path, const QString& entry)
{
    const QString text = ProbeWithFfprobe(path, entry).trimmed();
    return text.section('\n', 0, 0).section('=', 1).toDouble();
}

// Reads the same first key=value line as Probe, but keeps it as text so that rates such as 15/1
// compare exactly.
QString ProbeText(const QString& path, const QString& entry)
{
    return ProbeWithFfprobe(path, entry).trimmed().section('\n', 0, 0).section('=', 1);
}

// How Difference reads the second picture: as it is, mirrored across the vertical axis, or
// mirrored across the horizontal one.
enum class Mirror { None, LeftRight, UpDown };

// Mean absolute difference of two RGB pictures of the same size, the second mirrored or not.
double Difference(const QByteArray& a, const QByteArray& b, int width, int height, Mirror mirror)
{
    // A size that differs, or that is not width×height×3 (230400 bytes for 320×240), gives 1e9.
    // Every "less than" check on it then fails instead of reading past the end.
    if (a.size() != b.size() || a.size() != width * height * 3)
        return 1e9;
    double sum = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // With LeftRight, the pixel at x is compared with the one at width-1-x of the other
            // picture, e.g. x=0 with x=319 on a 320-wide picture; UpDown does the same with rows.
            const int bx = mirror == Mirror::LeftRight ? width - 1 - x : x;
            const int by = mirror == Mirror::UpDown ? height - 1 - y : y;
            for (int c = 0; c < 3; ++c) {
                sum += std::abs(static_cast<unsigned char>(a[(y * width + x) * 3 + c]) -
                                static_cast<unsigned char>(b[(by * width + bx) * 3 + c]));
            }
        }
    }
    // Divides by the byte count, not the pixel count, so the result is the mean difference per
    // colour channel, from 0 to 255.
    return sum / a.size();
}

// Mean distance of count bytes from around, starting at from. With around set to 128 on a yuv420p
// picture's chroma planes, it measures how far the colours are from neutral; with 0 on the luma
// plane, it is plain mean brightness.
double Mean(const QByteArray& bytes, qsizetype from, qsizetype count, int around = 0)
{
    double sum = 0;
    for (qsizetype i = from; i < from + count; ++i)
        sum += std::abs(static_cast<unsigned char>(bytes[i]) - around);
    return sum / count;
}

} // namespace

// Fixture that makes a 4 s clip whose name has a space and non-ASCII characters, then runs edits
// of it with the options a test ticks.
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
        // edit is editEntry plus the expectation that the entry ended with ">任务完成<". On any other
        // status the log's reason is printed, and the output path is returned either way.
        const EditEntryResult result = editEntry(ticked, values, source);
        EXPECT_EQ(result.status, ">任务完成<") << result.log.reason.toStdString();
        return result.output;
    }
    EditEntryResult editEntry(const QStringList& ticked,
                              const QList<std::pair<QString, QString>>& values = {},
                              const QString& source = {})
    {
        // A fresh settings object on each call, so nothing ticked in one call carries into the
        // next; only m_singlePass is kept between calls.
        EditSettings settings;
        settings.workFolder = path("v_tempx/");
        settings.saveFolder = path("出 口");
        settings.targetFormat = "mkv";
        for (const QString& box : ticked)
            settings.options.setTicked(box, true);
        for (const auto& [control, value] : values)
            settings.options.setValue(control, value);
        ProcessToolRunner runner(TestToolPath(), path("bin"));
        QuietView view;
        const StopToken stop;
        EditJob job(runner, view, stop);
        // Points at data/ffmpeg.txt under the run directory, which the custom-command tests write
        // before ticking kCustomCommandsBox.
        settings.customCommandsFile = path("data/ffmpeg.txt");
        settings.singlePass = m_singlePass;
        const QList<FontEntry> fonts = ScanFonts(FontFolders());
        // fonts.value gives an empty FontEntry if the index FontSelection returns is out of range.
        settings.subtitleFont = fonts.value(FontSelection(fonts, "黑体"));
        // The save folder is emptied before each run, so a path returned by an earlier call may no
        // longer exist. SingleEncodeTest copies the chain's output away before its second edit for
        // this reason.
        QDir(path("出 口")).removeRecursively();
        const QList<EditEntryResult> results =
            job.Run({source.isEmpty() ? m_clip : source}, settings);
        m_lastStatuses = view.shown;
        // value(0) gives a default result if the job returned none, so callers see an empty status
        // rather than an out-of-range access.
        return results.value(0);
    }

    QString m_clip;
    bool m_singlePass = false;
    QStringList m_lastStatuses; // every status the last entry showed
};

// What one option makes of the 4 s, 320×240 clip, as the reader reports it.
struct ProbedCase
{
    const char* name;
    QStringList ticked;
    QList<std::pair<QString, QString>> values;
    std::function<void(const QString& output)> check;
};

// Runs edit with one case's boxes and values and passes the output to that case's check.
class ProbedEditTest : public EditPassesTest, public ::testing::WithParamInterface<ProbedCase>
{
};

TEST_P(ProbedEditTest, GivesWhatTheOptionSays)
{
    GetParam().check(edit(GetParam().ticked, GetParam().values));
}

namespace {
// ffprobe prints width and height on separate lines; simplified() joins them into one line such as
// "width=160 height=90" for an exact comparison.
std::function<void(const QString&)> SizeIs(const char* size)
{
    return [size](const QString& output) {
        EXPECT_EQ(ProbeWithFfprobe(output, "stream=width,height").simplified(), size);
    };
}
std::function<void(const QString&)> LastsSeconds(double seconds)
{
    // Allows 0.3 s either way. For Trim, 4 s less 1 s at each end gives 2.0, accepted from 1.7 to
    // 2.3.
    return [seconds](const QString& output) {
        EXPECT_NEAR(Probe(output, "format=duration"), seconds, 0.3);
    };
}
} // namespace

// Each case's name becomes the test name. The speed factor multiplies the length: 0.5 turns the 4
// s clip into 2 s.
INSTANTIATE_TEST_SUITE_P(
    Options, ProbedEditTest,
    ::testing::Values(
        ProbedCase{"Trim",
                   {kTrimHeadBox, kTrimTailBox},
                   {{kTrimHeadSeconds, "1"}, {kTrimTailSeconds, "1"}},
                   LastsSeconds(2.0)},
        ProbedCase{"Speed", {kSpeedBox}, {{kSpeedFactor, "0.5"}}, LastsSeconds(2.0)},
        ProbedCase{"FrameRate",
                   {kFrameRateBox},
                   {{kFrameRate, "15"}},
                   [](const QString& output) {
                       EXPECT_EQ(ProbeText(output, "stream=r_frame_rate"), "15/1");
                   }},
        ProbedCase{"Mute",
                   {kMuteBox},
                   {},
                   [](const QString& output) {
                       EXPECT_FALSE(
                           ProbeWithFfprobe(output, "stream=codec_type").contains("audio"));
                   }},
        ProbedCase{"SampleRate",
                   {kSampleRateBox},
                   {{kSampleRateKilohertz, "22.05"}},
                   [](const QString& output) {
                       // 22.05 kHz is written as 22050 Hz, and the output is also expected to have
                       // one channel.
                       EXPECT_EQ(ProbeText(output, "stream=sample_rate"), "22050");
                       EXPECT_EQ(ProbeText(output, "stream=channels"), "1");
                   }},
        ProbedCase{"Resize",
                   {kResizeBox},
                   {{kResizeWidth, "160"}, {kResizeHeight, "90"}},
                   SizeIs("width=160 height=90")},
        ProbedCase{"TurnRight", {kTurnRightBox}, {}, SizeIs("width=240 height=320")},
        ProbedCase{"TurnLeft", {kTurnLeftBox}, {}, SizeIs("width=240 height=320")},
        ProbedCase{"ToPortrait", {kToPortraitBox}, {}, SizeIs("width=240 height=320")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditPassesTest, ATallVideoTurnsWide)
{
    const QString tall = path("竖 屏.mp4");
    // transpose=1 turns the 320×240 picture into a 240×320 one; the landscape option must bring it
    // back to 320×240.
    ASSERT_TRUE(MakeClip(tall, 2, {"-vf", "transpose=1", "-c:v", "libx264", "-c:a", "aac"}));
    EXPECT_EQ(
        ProbeWithFfprobe(edit({kToLandscapeBox}, {}, tall), "stream=width,height").simplified(),
        "width=320 height=240");
}

// What one picture option makes of the clip's pictures, compared with the source's.
struct PictureCase
{
    const char* name;
    QString box;
    std::function<void(const QString& output, const QString& source)> check;
};

class PictureEffectTest : public EditPassesTest, public ::testing::WithParamInterface<PictureCase>
{
};

TEST_P(PictureEffectTest, ChangesThePictureAsItSays)
{
    // Each case checks the output against the source clip, not against stored pictures.
    GetParam().check(edit({GetParam().box}), m_clip);
}

namespace {
// Bytes in a 320×240 luma plane. In yuv420p the two chroma planes follow with kLuma/2 bytes
// together, so one whole picture is kLuma*3/2 = 115200 bytes.
constexpr qsizetype kLuma = 320 * 240;

std::function<void(const QString&, const QString&)> Mirrored(Mirror mirror, double apart)
{
    // The output must match the mirrored source within 12. It must also differ from the unmirrored
    // source by more than apart, so an output left unchanged cannot pass.
    return [mirror, apart](const QString& output, const QString& source) {
        const QByteArray before = FirstFrame(source, "rgb24");
        const QByteArray after = FirstFrame(output, "rgb24");
        EXPECT_LT(Difference(after, before, 320, 240, mirror), 12);
        EXPECT_GT(Difference(after, before, 320, 240, Mirror::None), apart);
    };
}

// Changes the whole picture. A pass that changed nothing would give the plain re-encode's
// picture exactly (the same encoder and settings); each must differ from it by twice what the
// re-encode itself differs from the source (sharpening, the mildest, by four times). The colour
// change leaves the very first picture alone; a quarter second in it has moved.
void ChangesTheWholePicture(const QString& output, const QString& source)
{
    // The reference re-encode goes one folder above the output's, outside the save folder that
    // editEntry empties.
    const QString plain = QFileInfo(output).absolutePath() + "/../plain.mkv";
    ASSERT_EQ(RunFfmpeg({"-v", "error", "-y", "-i", source, "-vcodec", "h264", plain}), 0);
    const QByteArray reencoded = FirstFrame(plain, "rgb24", "0.25");
    // encoding is what the plain re-encode alone changes. If it is 1.5, for example, the option's
    // picture must be more than 3.0 away from the re-encode.
    const double encoding =
        Difference(reencoded, FirstFrame(source, "rgb24", "0.25"), 320, 240, Mirror::None);
    EXPECT_GT(Difference(FirstFrame(output, "rgb24", "0.25"), reencoded, 320, 240, Mirror::None),
              2 * encoding);
}
} // namespace

INSTANTIATE_TEST_SUITE_P(
    Effects, PictureEffectTest,
    ::testing::Values(
        PictureCase{"FlipLeftRight", kFlipLeftRightBox, Mirrored(Mirror::LeftRight, 30)},
        PictureCase{"FlipUpDown", kFlipUpDownBox, Mirrored(Mirror::UpDown, 15)},
        PictureCase{"Grey", kGreyBox,
                    [](const QString& output, const QString& source) {
                        const QByteArray grey = FirstFrame(output, "yuv420p");
                        // A 320×240 yuv420p picture is 115200 bytes; any other size means the
                        // decode went wrong and the chroma planes are not where kLuma says.
                        ASSERT_EQ(grey.size(), kLuma * 3 / 2);
                        // Chroma bytes start at kLuma. A grey picture keeps them near 128, so the
                        // mean distance must stay under 2, while the source's must exceed 10 for
                        // the check to mean anything.
                        EXPECT_LT(Mean(grey, kLuma, kLuma / 2, 128), 2.0)
                            << "no colour left in the chroma planes";
                        EXPECT_GT(Mean(FirstFrame(source, "yuv420p"), kLuma, kLuma / 2, 128), 10.0);
                    }},
        PictureCase{"FadeIn", kFadeInBox,
                    [](const QString& output, const QString& source) {
                        // With around left at 0, this is the mean brightness of the first
                        // picture's luma plane.
                        EXPECT_LT(Mean(FirstFrame(output, "yuv420p"), 0, kLuma), 25)
                            << "the fade-in starts from black";
                        EXPECT_GT(Mean(FirstFrame(source, "yuv420p"), 0, kLuma), 60);
                    }},
        PictureCase{"Vignette", kVignetteBox,
                    [](const QString& output, const QString& source) {
                        // The first ten rows of the luma plane (320×10 bytes) span both top
                        // corners and are compared with the same rows of the source.
                        EXPECT_LT(Mean(FirstFrame(output, "yuv420p"), 0, 320 * 10),
                                  Mean(FirstFrame(source, "yuv420p"), 0, 320 * 10))
                            << "darker corners";
                    }},
        PictureCase{"Sharpen", kSharpenBox, ChangesTheWholePicture},
        PictureCase{"Flicker", kFlickerBox, ChangesTheWholePicture},
        PictureCase{"HueCycle", kHueCycleBox, ChangesTheWholePicture}),
    [](const auto& info) { return std::string(info.param.name); });

// Ticked together, the two orientation changes turn a wide video tall and a tall one wide, each
// once; a square one stays as it is. In the chain and in the single encode alike.
TEST_F(EditPassesTest, BothOrientationChangesTickedTurnEachVideoOnce)
{
    const QString tall = path("竖 屏.mp4");
    ASSERT_TRUE(MakeClip(tall, 2, {"-vf", "transpose=1", "-c:v", "libx264", "-c:a", "aac"}));
    const QString square = path("方 形.mp4");
    ASSERT_TRUE(MakeClip(square, 2, {"-vf", "crop=240:240", "-c:v", "libx264", "-c:a", "aac"}));
    // The 320×240 clip becomes 240×320, the tall clip becomes 320×240, and the 240×240 square
    // keeps its size.
    const std::pair<QString, const char*> cases[] = {
        {m_clip, "width=240 height=320"},
        {tall, "width=320 height=240"},
        {square, "width=240 height=240"},
    };
    // The first round runs the chain and the second the single encode. m_singlePass keeps its last
    // value for any later edit in this test.
    for (const bool single : {false, true}) {
        m_singlePass = single;
        for (const auto& [source, size] : cases) {
            SCOPED_TRACE(QFileInfo(source).fileName().toStdString() + (single ? " single" : ""));
            const QString made = edit({kToLandscapeBox, kToPortraitBox}, {}, source);
            EXPECT_EQ(ProbeWithFfprobe(made, "stream=width,height").simplified(), size);
            if (source == square) {
                // A threshold of 4 per channel allows for re-encoding but not for a border drawn
                // over the square picture.
                EXPECT_LT(Difference(FirstFrame(made, "rgb24"), FirstFrame(source, "rgb24"), 240,
                                     240, Mirror::None),
                          4.0)
                    << "no blurred border: the picture is the source's";
            }
        }
    }
}

TEST_F(EditPassesTest, TheFilterAndTimeOptionsTickedTogetherGiveAPlayableVideo)
{
    // Sixteen options at once. The trims leave 2 s of the 4 s clip, and a speed factor of 1.5
    // stretches that to 3 s, checked within 0.4. The resize's 360×640 is the final size despite
    // the turns.
    const QString all =
        edit({kTrimHeadBox, kTrimTailBox, kFrameRateBox, kSharpenBox, kGreyBox, kFlickerBox,
              kToPortraitBox, kFlipLeftRightBox, kFlipUpDownBox, kTurnRightBox, kFadeInBox,
              kHueCycleBox, kVignetteBox, kSpeedBox, kSampleRateBox, kResizeBox},
             {{kTrimHeadSeconds, "1"},
              {kTrimTailSeconds, "1"},
              {kFrameRate, "20"},
              {kSpeedFactor, "1.5"},
              {kSampleRateKilohertz, "44.1"},
              {kResizeWidth, "360"},
              {kResizeHeight, "640"}});
    // Decoding every packet to the null muxer must exit with 0; that is what playable means here.
    EXPECT_EQ(RunFfmpeg({"-v", "error", "-i", all, "-f", "null", "-"}), 0);
    EXPECT_EQ(ProbeWithFfprobe(all, "stream=width,height").simplified(), "width=360 height=640");
    EXPECT_NEAR(Probe(all, "format=duration"), 3.0, 0.4);
}

TEST_F(EditPassesTest, MissingSourceAndStopBetweenEntries)
{
    EditSettings settings;
    settings.workFolder = path("v_tempx/");
    settings.saveFolder = path("出 口");
    settings.options.setTicked(kFlipLeftRightBox, true);
    ProcessToolRunner runner(TestToolPath(), path("bin"));
    QuietView view;
    const StopToken stop;
    // Asks to stop when the job announces entry 3, so entries 0 to 2 run and the fourth source
    // never gets a status.
    view.onBatch = [&](int entry) {
        if (entry == 3)
            stop.requestStop();
    };
    EditJob job(runner, view, stop);
    // The first source does not exist; it must fail on its own and not keep the other clips from
    // running.
    const QStringList sources{path("无.mp4"), m_clip, m_clip, m_clip, m_clip};
    const QList<EditEntryResult> results = job.Run(sources, settings);
    // Three results: the missing file and two finished entries, with the stop taking effect before
    // entry 3 runs.
    ASSERT_EQ(results.size(), 3);
    EXPECT_EQ(view.statuses[0], "文件不存在");
    EXPECT_EQ(view.statuses[1], ">任务完成<");
    EXPECT_EQ(view.statuses[2], ">任务完成<");
    EXPECT_FALSE(view.statuses.contains(3));
    // The work folder must be gone after the run even though it stopped early.
    EXPECT_FALSE(QDir(path("v_tempx")).exists());
    // No target format is set here, and the saved file is expected to keep the source's name and
    // .mp4.
    EXPECT_TRUE(QFileInfo::exists(path("出 口/源 片段.mp4")));
}

// The program closing while the save runs: the tool is ended, the entry reads "已停止" and
// leaves no file behind, the source stays as it was and no later entry starts.
TEST_F(EditPassesTest, AnEndWhileTheToolRunsStopsTheEntryAndKeepsNothingOfIt)
{
    // The save waits five seconds before it starts, so the end comes while it runs.
    InstallToolWrapper(runDirectory(), ToolMisbehaviour::Slow);
    EditSettings settings;
    settings.workFolder = path("v_tempx/");
    settings.saveFolder = path("出 口");
    settings.options.setTicked(kFlipLeftRightBox, true);
    const StopToken closing;
    // Both the runner and the job get closing.child(), while the end is asked for on closing
    // itself; the expected results depend on that end reaching both.
    ProcessToolRunner runner(ToolPath(), ToolFolder(), closing.child());
    QuietView view;
    // The end is asked for as soon as the view shows "正在保存", while the slowed tool is running.
    view.onStatus = [&](const QString& status) {
        if (status == "正在保存")
            closing.requestEnd();
    };
    EditJob job(runner, view, closing.child());
    // The source's first picture is read before the run so that, afterwards, the source can be
    // shown to be unchanged.
    const QByteArray source = FirstFrame(m_clip, "rgb24");
    const QList<EditEntryResult> results = job.Run({m_clip, m_clip}, settings);
    QFile::remove(path("bin/ffmpeg"));
    // Only one result: the second entry never starts once the end has been asked for.
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].status, "已停止");
    EXPECT_EQ(results[0].log.reason, "已停止，ffmpeg 已被结束");
    EXPECT_TRUE(FilesIn(path("出 口")).isEmpty()) << "no partial file";
    EXPECT_FALSE(QDir(path("v_tempx")).exists());
    EXPECT_EQ(FirstFrame(m_clip, "rgb24"), source);
}

TEST_F(EditPassesTest, SavingIntoTheSourceFolderNeverReplacesTheSource)
{
    EditSettings settings;
    settings.workFolder = path("v_tempx/");
    // Saving into the clip's own folder. The output must take a new name with " (2)" before the
    // extension, and the source's picture must stay the same.
    settings.saveFolder = runDirectory();
    settings.options.setTicked(kFlipLeftRightBox, true);
    ProcessToolRunner runner(TestToolPath(), path("bin"));
    QuietView view;
    const StopToken stop;
    EditJob job(runner, view, stop);
    const QByteArray before = FirstFrame(m_clip, "rgb24");
    const QList<EditEntryResult> results = job.Run({m_clip}, settings);
    ASSERT_EQ(results.value(0).status, ">任务完成<");
    EXPECT_EQ(results[0].output, path("源 片段 (2).mp4"));
    EXPECT_TRUE(results[0].note.contains("源文件不会被覆盖"));
    EXPECT_EQ(FirstFrame(m_clip, "rgb24"), before);
    // The new file holds the flipped picture: it matches the source mirrored left to right within
    // 12.
    EXPECT_LT(
        Difference(FirstFrame(results[0].output, "rgb24"), before, 320, 240, Mirror::LeftRight),
        12);
}

namespace {
// The pictures of a video's first picture stream, counted.
int PicturesIn(const QString& video)
{
    // -count_frames decodes the stream to count its pictures. nw=1:nk=1 prints the bare number,
    // and text that is not a number gives 0.
    return RunFfprobe({"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                       "stream=nb_read_frames", "-of", "default=nw=1:nk=1", video})
        .trimmed()
        .toInt();
}

// A picture made by the tool: a colour, or a colour with transparency.
QString Picture(const QString& path, const QString& source)
{
    // Runs a lavfi source such as color=c=red:s=40x30 for one picture. Returns the path on success
    // and an empty string on failure.
    return RunFfmpeg({"-v", "error", "-y", "-f", "lavfi", "-i", source, "-frames:v", "1", path}) ==
                   0
               ? path
               : QString();
}

// The mean difference of two RGB pictures of one size inside a rectangle, and outside it.
std::pair<double, double> DifferenceInAndOut(const QByteArray& a, const QByteArray& b, int width,
                                             QRect inside)
{
    // Unlike Difference, each pixel's value is the sum over its three channels (0 to 765), and the
    // means are per pixel.
    double in = 0, out = 0;
    qsizetype inCount = 0, outCount = 0;
    // Stops at the end of the shorter array; pixels missing from either array count on neither
    // side.
    for (qsizetype i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3) {
        // x and y come from the pixel index i/3. Byte 963, for instance, is pixel 321, which is
        // x=1, y=1 on a 320-wide picture.
        const int x = static_cast<int>((i / 3) % width);
        const int y = static_cast<int>((i / 3) / width);
        double d = 0;
        for (int c = 0; c < 3; ++c)
            d += std::abs(static_cast<unsigned char>(a[i + c]) -
                          static_cast<unsigned char>(b[i + c]));
        if (inside.contains(x, y)) {
            in += d;
            ++inCount;
        } else {
            out += d;
            ++outCount;
        }
    }
    // A side with no pixels reports 0 instead of dividing by zero.
    return {inCount ? in / inCount : 0, outCount ? out / outCount : 0};
}

struct Rgb
{
    int r, g, b;
    int red() const { return r; }
    int green() const { return g; }
    int blue() const { return b; }
};

// The red, green and blue of one pixel of an RGB picture.
Rgb PixelAt(const QByteArray& rgb, int width, int x, int y)
{
    // Row-major order with three bytes per pixel: (y*width + x)*3, widened to qsizetype before
    // multiplying.
    const qsizetype at = (static_cast<qsizetype>(y) * width + x) * 3;
    // A pixel past the end reads as black, so a red check fails instead of reading out of range.
    if (at + 2 >= rgb.size())
        return {0, 0, 0};
    return {static_cast<unsigned char>(rgb[at]), static_cast<unsigned char>(rgb[at + 1]),
            static_cast<unsigned char>(rgb[at + 2])};
}

double MeanVolume(const QString& path)
{
    QString output;
    RunFfmpeg({"-i", path, "-af", "volumedetect", "-vn", "-f", "null", "-"}, &output);
    // Takes the number that follows "mean_volume: " in the tool's log, up to the next space; if
    // that text is missing, the result is 0.
    return output.section("mean_volume: ", 1, 1).section(' ', 0, 0).toDouble();
}
} // namespace

TEST_F(EditPassesTest, OverlayAudioAndLayoutPassesShowTheirEffect)
{
    // The source picture at 1 s, the time at which most checks below read the output.
    const QByteArray source = FirstFrame(m_clip, "rgb24", "1");
    const QString watermark = Picture(path("水印 'a'.png"), "color=c=red:s=40x30,format=rgba");
    const QString gif = path("动 图.gif");
    ASSERT_EQ(
        RunFfmpeg({"-v", "error", "-y", "-f", "lavfi", "-i", "color=c=red:s=20x20:r=2:d=1", gif}),
        0);
    const QString top = Picture(path("top.png"), "color=c=blue:s=320x20");
    const QString bottom = Picture(path("bottom.png"), "color=c=green:s=320x30");
    // This odd 401×301 size is expected to come out as a 400×300 canvas in the background case.
    const QString background = Picture(path("背景.png"), "color=c=yellow:s=401x301");
    const QString music = path("音乐.mp3");
    // A 6 s tone, longer than the 4 s clip; the sound cases expect the output to keep the clip's 4
    // s.
    ASSERT_EQ(RunFfmpeg({"-v", "error", "-y", "-f", "lavfi", "-i", "sine=f=220:d=6", music}), 0);

    struct Case
    {
        const char* name;
        QStringList ticked;
        QList<std::pair<QString, QString>> values;
        std::function<void(const QString& output)> check;
    };
    const Case cases[] = {
        {"watermark at its place",
         {kWatermarkBox},
         {{kWatermarkFile, watermark}, {kWatermarkLeft, "200"}, {kWatermarkTop, "100"}},
         [&](const QString& output) {
             const QByteArray frame = FirstFrame(output, "rgb24", "1");
             // (220,115) is the centre of the 40×30 watermark placed at (200,100): 200+20 and
             // 100+15.
             const Rgb at = PixelAt(frame, 320, 220, 115);
             EXPECT_GT(at.red(), 200);
             EXPECT_LT(at.green() + at.blue(), 80);
             // Only the part outside the watermark rectangle is compared with the source, and it
             // must be within 6.
             EXPECT_LT(DifferenceInAndOut(frame, source, 320, QRect(200, 100, 40, 30)).second, 6.0);
         }},
        {"an animated gif watermark",
         {kWatermarkBox},
         {{kWatermarkFile, gif}, {kWatermarkLeft, "10"}, {kWatermarkTop, "10"}},
         [&](const QString& output) {
             // At 3 s, well past the gif's 1 s, pixel (20,20) lies inside its 20×20 square placed
             // at (10,10).
             EXPECT_GT(PixelAt(FirstFrame(output, "rgb24", "3"), 320, 20, 20).red(), 200)
                 << "the animation repeats to the end";
             EXPECT_NEAR(Probe(output, "format=duration"), 4.0, 0.3);
         }},
        {"the mosaic changes its rectangle only",
         {kDelogoBox},
         {{kDelogoLeft, "100"}, {kDelogoTop, "60"}, {kDelogoWidth, "80"}, {kDelogoHeight, "60"}},
         [&](const QString& output) {
             // The 80×60 rectangle at (100,60) must change clearly (over 15), while everything
             // outside it stays within 6.
             const auto [in, out] = DifferenceInAndOut(FirstFrame(output, "rgb24", "1"), source,
                                                       320, QRect(100, 60, 80, 60));
             EXPECT_GT(in, 15.0);
             EXPECT_LT(out, 6.0);
         }},
        {"top and bottom pictures",
         {kTopBottomBox},
         {{kTopPicture, top}, {kBottomPicture, bottom}},
         [&](const QString& output) {
             const QByteArray frame = FirstFrame(output, "rgb24", "1");
             // Row 5 lies in the 20-row top picture. Row 230 lies in the last 30 rows of the
             // 240-row frame, where the green bottom picture is expected.
             EXPECT_GT(PixelAt(frame, 320, 100, 5).blue(), 200);
             EXPECT_GT(PixelAt(frame, 320, 100, 230).green(), 100);
             EXPECT_LT(PixelAt(frame, 320, 100, 230).red(), 60);
         }},
        {"the background's canvas",
         {kBackgroundBox},
         {{kBackgroundPicture, background},
          {kBackgroundCanvas, "背景图"},
          {kBackgroundPercent, "50%"}},
         [&](const QString& output) {
             // The yellow 401×301 background gives a 400×300 canvas, and pixel (5,5) falls in its
             // yellow margin.
             EXPECT_EQ(ProbeWithFfprobe(output, "stream=width,height").simplified(),
                       "width=400 height=300");
             const QByteArray frame = FirstFrame(output, "rgb24", "1");
             EXPECT_GT(PixelAt(frame, 400, 5, 5).red(), 200) << "yellow around";
             EXPECT_GT(PixelAt(frame, 400, 5, 5).green(), 200);
             EXPECT_NEAR(Probe(output, "format=duration"), 4.0, 0.3);
             EXPECT_EQ(ProbeText(output, "stream=r_frame_rate"), "25/1")
                 << "every picture of the video kept, not the background's 10 a second";
             // 4 s at 25 pictures a second is 100 pictures, allowed within 3.
             EXPECT_NEAR(PicturesIn(output), 100, 3);
         }},
        {"crop to an odd size gives the even size below it",
         {kCropBox},
         {{kCropWidth, "201"}, {kCropHeight, "101"}, {kCropLeft, "10"}, {kCropTop, "20"}},
         [&](const QString& output) {
             // Both odd sizes round down: 201×101 becomes 200×100.
             EXPECT_EQ(ProbeWithFfprobe(output, "stream=width,height").simplified(),
                       "width=200 height=100");
         }},
        {"the blurred border keeps the size",
         {kBlurredBorderBox},
         {{kBlurredBorderPercent, "80%"}},
         [&](const QString& output) {
             EXPECT_EQ(ProbeWithFfprobe(output, "stream=width,height").simplified(),
                       "width=320 height=240");
             const auto [in, out] = DifferenceInAndOut(FirstFrame(output, "rgb24", "1"), source,
                                                       320, QRect(32, 24, 256, 192));
             EXPECT_GT(out, 10.0) << "the border differs from the picture";
             Q_UNUSED(in);
         }},
        {"a second sound under the first",
         {kAudioBox},
         {{kAudioFile, music}},
         [&](const QString& output) {
             // Mixing in the tone must move the mean volume by more than 0.5 dB. The length must
             // stay at the clip's 4 s, not the tone's 6 s.
             EXPECT_GT(std::abs(MeanVolume(output) - MeanVolume(m_clip)), 0.5);
             EXPECT_NEAR(Probe(output, "format=duration"), 4.0, 0.3);
         }},
        {"a new sound in place of the taken one",
         {kMuteBox, kAudioBox},
         {{kAudioFile, music}},
         [&](const QString& output) {
             // Once the clip's own sound is taken away, the added sound must still leave an audio
             // stream.
             EXPECT_TRUE(ProbeWithFfprobe(output, "stream=codec_type").contains("audio"));
             EXPECT_NEAR(Probe(output, "format=duration"), 4.0, 0.3);
         }},
    };
    // Cases run in turn within one test. Each edit empties the save folder, so each check must
    // finish before the next edit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString output = edit(c.ticked, c.values);
        ASSERT_TRUE(QFileInfo::exists(output));
        c.check(output);
    }
}

TEST_F(EditPassesTest, ScrollingTextShowsAnyCharacters)
{
    const QByteArray plain = FirstFrame(m_clip, "rgb24", "3");
    // Each text holds characters that filter syntax treats specially: a quote, a colon, a
    // backslash, percent with braces, a comma, a semicolon and brackets, plus CJK text.
    for (const QString& text :
         {QStringLiteral("it's"), QStringLiteral("a:b"), QStringLiteral("back\\slash"),
          QStringLiteral("100%{pts}"), QStringLiteral("x,y;[z]"), QStringLiteral("中文字幕")}) {
        SCOPED_TRACE(text.toStdString());
        const QString output = edit({kSubtitleBox}, {{kSubtitleText, text},
                                                     {kSubtitleDirection, "向右"},
                                                     {kSubtitleSpeed, "10"},
                                                     {kSubtitleSize, "40"},
                                                     {kSubtitleBottom, "30"}});
        // Rows 150 to 219 are where text 40 high, placed 30 above the bottom, is expected. The
        // rest must stay within 6 of the unedited picture at the same 3 s.
        const auto [band, rest] = DifferenceInAndOut(FirstFrame(output, "rgb24", "3"), plain, 320,
                                                     QRect(0, 150, 320, 70));
        EXPECT_GT(band, 3.0) << "the text is drawn near the bottom";
        EXPECT_LT(rest, 6.0);
    }
    // ColourHex writes the lowest byte first: 65535 is 0x00FFFF, which gives FF, FF, 00;
    // 5|(255<<8) gives 05, FF, 00.
    EXPECT_EQ(ColourHex(65535), "FFFF00");
    EXPECT_EQ(ColourHex(5 | (255 << 8)), "05FF00");
    // With speed 2, the x position moves 2 pixels per picture n, wraps every w+tw, and starts tw
    // to the left, outside the picture.
    EXPECT_EQ(ScrollExpression("向右", "2"), "x=(mod(2*n\\,w+tw)-tw)");
    // Read as C++ literals, the input a:b'c\d,e becomes a\\:b\\\'c\\\\d\,e. A colon gets two
    // backslashes, a quote three, a backslash becomes four, and a comma gets one.
    EXPECT_EQ(FilterValue("a:b'c\\d,e"), "a\\\\:b\\\\\\'c\\\\\\\\d\\,e");
}

TEST_F(EditPassesTest, RectanglesOutsideThePictureAreNamedFailures)
{
    // 300+100 = 400 runs past the 320-wide picture, so the mosaic must fail with the picture size
    // in its reason. 220+100 = 320 ends exactly on the edge and passes.
    const EditEntryResult mosaic = editEntry(
        {kDelogoBox},
        {{kDelogoLeft, "300"}, {kDelogoTop, "10"}, {kDelogoWidth, "100"}, {kDelogoHeight, "50"}});
    EXPECT_EQ(mosaic.status, "去水印失败");
    EXPECT_TRUE(mosaic.log.reason.contains("320×240")) << mosaic.log.reason.toStdString();
    const EditEntryResult edge = editEntry(
        {kDelogoBox},
        {{kDelogoLeft, "220"}, {kDelogoTop, "10"}, {kDelogoWidth, "100"}, {kDelogoHeight, "50"}});
    EXPECT_EQ(edge.status, ">任务完成<") << "a rectangle ending on the edge is inside";
    // A 320-wide crop starting at x=1 needs 321 columns, one more than the picture has.
    EXPECT_EQ(
        editEntry({kCropBox}, {{kCropWidth, "320"}, {kCropHeight, "100"}, {kCropLeft, "1"}}).status,
        "画面裁切失败");
}

TEST(CustomCommands, LinesBecomeArgumentsWithPathsWhole)
{
    // An input path with a space and both kinds of quote; it must come out as a single argument.
    const QString in = "/w/1 'a\" b.mkv";
    const QString out = "/w/1a.mkv";
    struct Case
    {
        QString line;
        QString options;
        QStringList arguments; // empty: the line is skipped
    };
    // What the cases show: a leading program word is dropped, but the same word inside a quoted
    // value stays. Quotes around [input] are removed, and [title] is filled inside its quotes with
    // its own quotes kept. The options go first unless the line starts with its own option, such
    // as -threads 4 or -hwaccel auto, and -y goes before the output. A line with [INPUT] in
    // capitals, with no [output], or with no text at all is skipped.
    const Case cases[] = {
        {"ffmpeg -i [input] -vf hflip [output]", "", {"-i", in, "-vf", "hflip", "-y", out}},
        {"FFmpeg.exe -i [input] -vf hflip [output]", "", {"-i", in, "-vf", "hflip", "-y", out}},
        {R"(-i "[input]" -y [output])", "", {"-i", in, "-y", out}},
        {R"(-i [input] -metadata title="[title]" [output])",
         " -threads 2",
         {"-threads", "2", "-i", in, "-metadata", "title=标题 \"引\"", "-y", out}},
        {"-threads 4 -i [input] [output]", " -threads 2", {"-threads", "4", "-i", in, "-y", out}},
        {"  -hwaccel auto -i [input] [output]  ",
         " -threads 2",
         {"-hwaccel", "auto", "-i", in, "-y", out}},
        // The word inside the line is the user's text.
        {R"(ffmpeg -i [input] -metadata comment="made with ffmpeg and ffmpeg.exe tools" [output])",
         "",
         {"-i", in, "-metadata", "comment=made with ffmpeg and ffmpeg.exe tools", "-y", out}},
        {"-i [INPUT] -vf hflip [output]", "", {}},
        {"-i [input] -vf hflip", "", {}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // The title passed in contains quotes, which must come through as plain characters.
        EXPECT_EQ(CustomCommands::LineArguments(c.line, in, out, "标题 \"引\"", c.options),
                  c.arguments);
    }
    // A quote left open would swallow "[output]": such a line is named before the start.
    EXPECT_EQ(CustomCommands::UnbalancedLine("-i [input] [output]\r\n-i [input] -metadata "
                                             "title=\"x [output]\r\n"),
              "-i [input] -metadata title=\"x [output]");
    // Balanced quotes give an empty result. For the two-line text, the second line is returned
    // without its CRLF.
    EXPECT_EQ(CustomCommands::UnbalancedLine(R"(-i [input] title="a" [output])"), "");
}

TEST_F(EditPassesTest, CustomLinesRunAsAChainAndAFailingLineIsNamed)
{
    // The commands file sits at data/ffmpeg.txt, where editEntry points customCommandsFile.
    QDir().mkpath(path("data"));
    // The file holds a flip line, an empty line, a line without placeholders, and a title line
    // that starts with the program word. The two lines without placeholders are skipped, so two
    // passes run in order.
    ASSERT_TRUE(CustomCommands::Write(
        path("data/ffmpeg.txt"), "-i [input] -vf hflip [output]\r\n\r\nno placeholders\r\n"
                                 "ffmpeg -i [input] -metadata title=\"[title]\" [output]\r\n"));
    const QString output = edit({kCustomCommandsBox, kCustomAfterButton});
    // [title] is filled with the source's name without its extension.
    EXPECT_EQ(ProbeWithFfprobe(output, "format_tags=title").trimmed(), "TAG:title=源 片段");
    EXPECT_LT(Difference(FirstFrame(output, "rgb24", "1"), FirstFrame(m_clip, "rgb24", "1"), 320,
                         240, Mirror::LeftRight),
              8.0)
        << "the first line's flip went on to the second";

    ASSERT_TRUE(
        CustomCommands::Write(path("data/ffmpeg.txt"), "-i [input] -vf nosuchfilter [output]\r\n"));
    // An unknown filter makes its line fail, and the log keeps the failing command.
    const EditEntryResult failed = editEntry({kCustomCommandsBox, kCustomBeforeButton});
    EXPECT_EQ(failed.status, "自定命令失败");
    EXPECT_TRUE(failed.log.command.contains("nosuchfilter"));
    ASSERT_TRUE(CustomCommands::Write(path("data/ffmpeg.txt"), ""));
    // An empty file also counts as a failure; it does not quietly do nothing.
    EXPECT_EQ(editEntry({kCustomCommandsBox, kCustomBeforeButton}).status, "自定命令失败");

    // A file carried over from Windows, in GBK, reads the same.
    QFile gbk(path("data/ffmpeg.txt"));
    ASSERT_TRUE(gbk.open(QIODevice::WriteOnly));
    // The bytes are written raw, not through QString, so Read has to recognise their encoding
    // itself.
    gbk.write(QByteArray::fromHex(
        "2d69205b696e7075745d202d6d65746164617461207469746c653dd6d0cec4205b6f75747075745d"));
    gbk.close();
    EXPECT_EQ(CustomCommands::Read(path("data/ffmpeg.txt")),
              "-i [input] -metadata title=中文 [output]");
}

namespace {
// Runs the psnr filter over both videos and reads the number after "average:". Identical videos
// report inf, which is mapped to 100 so it passes the 30 dB check.
double PsnrOf(const QString& a, const QString& b)
{
    QString output;
    RunFfmpeg({"-i", a, "-i", b, "-lavfi", "psnr", "-f", "null", "-"}, &output);
    const QString average = output.section("average:", 1, 1).section(' ', 0, 0);
    return average == u"inf" ? 100.0 : average.toDouble();
}
} // namespace

namespace {
// Pictures adds a PSNR check on top of size, length, picture count and rate; SizeAndLength skips
// it, as the random transition case does.
enum class Compare { Pictures, SizeAndLength };
// "{picture}", "{background}" and "{music}" in the values, and "{phone}" as the source, stand
// for files the test makes.
struct SingleEncodeCase
{
    SingleEncodeCase(const char* name, QStringList ticked,
                     QList<std::pair<QString, QString>> values = {},
                     Compare compare = Compare::Pictures, QString source = {},
                     double chainPadding = 0)
        : name(name), ticked(std::move(ticked)), values(std::move(values)), compare(compare),
          source(std::move(source)), chainPadding(chainPadding)
    {
    }
    const char* name;
    QStringList ticked;
    QList<std::pair<QString, QString>> values;
    Compare compare;
    QString source;
    // The chain carries the sound under a background through mp3, which pads its end, and lays
    // the picture on a background as long as that sound.
    double chainPadding;
};

// GivesWhatTheChainGives runs each case twice, once through the chain and once through the single
// encode; the test parameter is the index into this array.
const SingleEncodeCase kSingleEncodeCases[] = {
    {"flip", {kFlipLeftRightBox}, {}},
    {"flip_grey_speed", {kFlipLeftRightBox, kGreyBox, kSpeedBox}, {{kSpeedFactor, "1.5"}}},
    // The text moves by the picture: at the same pace only when both repeat the same pictures.
    {"slower_with_scrolling_text",
     {kSpeedBox, kSubtitleBox},
     {{kSpeedFactor, "1.1"}, {kSubtitleText, "滚动 ABC 字幕"}, {kSubtitleSpeed, "4"}}},
    {"trim_turn_resize",
     {kTrimHeadBox, kTurnRightBox, kResizeBox},
     {{kTrimHeadSeconds, "1"}, {kResizeWidth, "120"}, {kResizeHeight, "160"}}},
    // The chain's save copies with "-r" and so stamps its pictures anew: compared by rate and
    // count, not picture by picture.
    {"rate", {kFrameRateBox}, {{kFrameRate, "15"}}},
    {"six_together_sound_away",
     {kFlipUpDownBox, kFadeInBox, kHueCycleBox, kMuteBox, kSharpenBox, kCropBox},
     {{kCropWidth, "200"}, {kCropHeight, "100"}, {kCropLeft, "10"}, {kCropTop, "20"}}},
    {"to_portrait", {kToPortraitBox}, {}},
    {"phone_video_to_landscape_flipped",
     {kToLandscapeBox, kFlipLeftRightBox},
     {},
     Compare::Pictures,
     "{phone}"},
    {"watermark_top_bottom_blurred_border",
     {kWatermarkBox, kTopBottomBox, kBlurredBorderBox},
     {{kWatermarkFile, "{picture}"},
      {kWatermarkLeft, "20"},
      {kWatermarkTop, "30"},
      {kTopPicture, "{picture}"},
      {kBottomPicture, "{picture}"},
      {kBlurredBorderPercent, "80%"}}},
    {"background_after_resize",
     {kResizeBox, kBackgroundBox},
     {{kResizeWidth, "200"},
      {kResizeHeight, "150"},
      {kBackgroundPicture, "{background}"},
      {kBackgroundCanvas, "背景图"},
      {kBackgroundPercent, "50%"}},
     Compare::Pictures,
     {},
     0.15},
    {"second_sound_under_the_sped_up_first",
     {kAudioBox, kSpeedBox, kFlipLeftRightBox},
     {{kAudioFile, "{music}"}, {kSpeedFactor, "0.5"}}},
    {"new_sound_in_place_of_the_taken_one",
     {kMuteBox, kAudioBox, kGreyBox},
     {{kAudioFile, "{music}"}}},
    {"random_transition_flicker_background",
     {kRandomTransitionBox, kFlickerBox, kBackgroundBox},
     {{kBackgroundPicture, "{background}"}, {kBackgroundCanvas, "原视频"}},
     Compare::SizeAndLength,
     {},
     0.15},
};
} // namespace

class SingleEncodeTest : public EditPassesTest, public ::testing::WithParamInterface<int>
{
protected:
    // The case's placeholders replaced by files made for it.
    QString made(const QString& value)
    {
        // Each placeholder makes its file when asked for, so a case that uses {picture} three
        // times rewrites the same file. Any other value passes through unchanged.
        if (value == u"{picture}")
            return Picture(path("图 片.png"), "color=c=red:s=60x40");
        if (value == u"{background}")
            return Picture(path("背 景.png"), "color=c=yellow:s=400x300");
        if (value == u"{music}") {
            const QString music = path("音 乐.mp3");
            return RunFfmpeg({"-v", "error", "-y", "-f", "lavfi", "-i", "sine=f=220:d=6", music}) ==
                           0
                       ? music
                       : QString();
        }
        if (value == u"{phone}")
            return Corpus::PhoneClip(path("手 机.mp4"));
        return value;
    }
};

TEST_P(SingleEncodeTest, GivesWhatTheChainGives)
{
    const SingleEncodeCase& c = kSingleEncodeCases[GetParam()];
    QList<std::pair<QString, QString>> values;
    for (const auto& [control, value] : c.values) {
        values.append({control, made(value)});
        // A placeholder whose file could not be made leaves an empty value and stops the case
        // here.
        ASSERT_FALSE(values.back().second.isEmpty());
    }
    const QString source = c.source.isEmpty() ? QString() : made(c.source);
    const QString chain = edit(c.ticked, values, source);
    const QString chainCopy = path("chain.mkv");
    // The second edit empties the save folder, so the chain's output is copied out first.
    ASSERT_TRUE(QFile::copy(chain, chainCopy));
    m_singlePass = true;
    const QString single = edit(c.ticked, values, source);
    // m_lastStatuses now holds the single run's statuses. It must show "一次编码中" and must not show
    // "转码成功".
    EXPECT_TRUE(m_lastStatuses.contains("一次编码中"));
    EXPECT_FALSE(m_lastStatuses.contains("转码成功")) << "one encode, not the chain";
    EXPECT_EQ(ProbeWithFfprobe(single, "stream=codec_type,width,height"),
              ProbeWithFfprobe(chainCopy, "stream=codec_type,width,height"));
    // Tolerances grow with chainPadding: with 0.15, the length must be within 0.2 s and the
    // picture count within 1+3.75 = 4.75.
    EXPECT_NEAR(Probe(single, "format=duration"), Probe(chainCopy, "format=duration"),
                0.05 + c.chainPadding);
    EXPECT_NEAR(PicturesIn(single), PicturesIn(chainCopy), 1 + 25 * c.chainPadding);
    EXPECT_EQ(ProbeText(single, "stream=r_frame_rate"),
              ProbeText(chainCopy, "stream=r_frame_rate"));
    // The rate case compares only rate and frame counts. Other Pictures cases need a PSNR of at
    // least 30 dB against the chain's output.
    if (c.ticked.contains(kFrameRateBox)) {
        EXPECT_EQ(ProbeText(single, "stream=r_frame_rate"), "15/1");
        EXPECT_NEAR(Probe(single, "stream=nb_frames"), Probe(chainCopy, "stream=nb_frames"), 1);
    } else if (c.compare == Compare::Pictures) {
        EXPECT_GE(PsnrOf(single, chainCopy), 30.0);
    }
}

// One test per array index, named after the case.
INSTANTIATE_TEST_SUITE_P(OptionSets, SingleEncodeTest,
                         ::testing::Range(0, static_cast<int>(std::size(kSingleEncodeCases))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(kSingleEncodeCases[info.param].name);
                         });

TEST_F(EditPassesTest, SingleEncodeWithTheUsersLinesAroundIt)
{
    QDir().mkpath(path("data"));
    // One custom line that sets the title; the loop runs it before the single encode and then
    // after it.
    ASSERT_TRUE(CustomCommands::Write(path("data/ffmpeg.txt"),
                                      "-i [input] -metadata title=\"[title]\" [output]\r\n"));
    for (const QString& when : {kCustomBeforeButton, kCustomAfterButton}) {
        SCOPED_TRACE(when.toStdString());
        m_singlePass = true;
        const QString single = edit({kFlipLeftRightBox, kGreyBox, kCustomCommandsBox, when});
        // The chain edit below is the comparison: the same flip and grey, with no custom line.
        m_singlePass = false;
        EXPECT_EQ(ProbeWithFfprobe(single, "format_tags=title").trimmed(), "TAG:title=源 片段");
        EXPECT_TRUE(m_lastStatuses.contains("一次编码中")) << "one encode, not the chain";
        EXPECT_LT(Difference(FirstFrame(single, "rgb24", "1"),
                             FirstFrame(edit({kFlipLeftRightBox, kGreyBox}), "rgb24", "1"), 320,
                             240, Mirror::None),
                  6.0)
            << "the same picture as the chain's";
    }
}

// One setting "right bottom corner, 10 pixels" (and "right top, 5 %") puts the logo in the same
// corner at the same margin on a 320-wide and a 640-wide video, in the chain and in the single
// encode.
TEST_F(EditPassesTest, AWatermarkAnchoredToACornerFitsEveryPictureSize)
{
    const QString logo = Picture(path("标 志.png"), "color=c=red:s=40x30,format=rgba");
    const QString wide = path("宽 片.mp4");
    ASSERT_TRUE(MakeClip(wide, 2,
                         {"-vf", "scale=640:360", "-c:v", "libx264", "-preset", "ultrafast",
                          "-pix_fmt", "yuv420p", "-c:a", "aac"}));
    struct Case
    {
        const char* anchor;
        const char* unit;
        const char* left;
        const char* top;
        // The logo's centre for a picture of this width and height.
        std::function<QPoint(int, int)> centre;
    };
    // The logo is 40×30, so its centre is 20 and 15 from its corner. Right-bottom at 10 px puts
    // the centre at (290,215) on 320×240. Right-top at 5% across and 10% down gives (320-16-20,
    // 24+15) = (284,39).
    const Case cases[] = {
        {"右下角", "像素", "10", "10",
         [](int w, int h) { return QPoint(w - 10 - 20, h - 10 - 15); }},
        {"右上角", "画面%", "5", "10",
         [](int w, int h) { return QPoint(w - w / 20 - 20, h / 10 + 15); }},
    };
    for (const Case& c : cases) {
        for (const bool single : {false, true}) {
            for (const auto& [source, width, height] :
                 {std::tuple{m_clip, 320, 240}, std::tuple{wide, 640, 360}}) {
                SCOPED_TRACE(
                    QString("%1 %2 %3 %4").arg(c.anchor).arg(single).arg(width).toStdString());
                m_singlePass = single;
                const QString output = edit({kWatermarkBox},
                                            {{kWatermarkFile, logo},
                                             {kWatermarkLeft, c.left},
                                             {kWatermarkTop, c.top},
                                             {kWatermarkAnchor, c.anchor},
                                             {kWatermarkMarginUnit, c.unit}},
                                            source);
                const QByteArray frame = FirstFrame(output, "rgb24", "1");
                const QPoint centre = c.centre(width, height);
                // The centre plus two points near opposite corners of the 40×30 logo, (+18,+13)
                // and (-19,-14), all inside it.
                for (const QPoint inside :
                     {centre, centre + QPoint(18, 13), centre - QPoint(19, 14)}) {
                    const Rgb at = PixelAt(frame, width, inside.x(), inside.y());
                    EXPECT_GT(at.red(), 200) << inside.x() << "," << inside.y();
                    EXPECT_LT(at.green() + at.blue(), 80) << inside.x() << "," << inside.y();
                }
            }
        }
    }
}

TEST(WatermarkPlace, ValuesAndPlacesBothWays)
{
    // A 1080×1920 portrait picture with a 200×100 logo.
    const QSize picture(1080, 1920);
    const QSize logo(200, 100);
    struct Case
    {
        const char* anchor;
        bool percent;
        double left, top;
        const char* overlay;
        QPoint placed;
    };
    // Right-bottom at 20,30 gives 1080-200-20 = 860 and 1920-100-30 = 1790. Left-bottom in percent
    // gives 5% of 1080 = 54 and 1920-100-48 = 1772. Centred gives (880/2, 1820/2) = (440,910), and
    // the entered 7 and 9 play no part.
    const Case cases[] = {
        {"按左距顶距", false, 610, 40, "x=610:y=40", {610, 40}},
        {"左上角", false, 20, 30, "x=20:y=30", {20, 30}},
        {"右下角", false, 20, 30, "x=main_w-overlay_w-(20):y=main_h-overlay_h-(30)", {860, 1790}},
        {"左下角", true, 5, 2.5, "x=main_w*5/100:y=main_h-overlay_h-(main_h*2.5/100)", {54, 1772}},
        {"居中", false, 7, 9, "x=(main_w-overlay_w)/2:y=(main_h-overlay_h)/2", {440, 910}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor);
        const WatermarkPlacement placement{c.anchor, c.percent, c.left, c.top};
        EXPECT_EQ(OverlayPlace(placement), c.overlay);
        EXPECT_EQ(PlacedAt(placement, picture, logo), c.placed);
        // ValuesPlacing turns a place back into values. Each case must give back its own left and
        // top within 0.1, including the 7 and 9 of the centred case.
        const QPointF values = ValuesPlacing(placement, c.placed, picture, logo);
        EXPECT_NEAR(values.x(), c.left, 0.1);
        EXPECT_NEAR(values.y(), c.top, 0.1);
    }
}
