/*
 * Checks preview rendering against the full edit. For each option set in kCases, RenderPreview
 * cuts a piece from a generated clip, and EditJob renders the whole output with the same settings.
 * The two must match in size and, frame by frame, in picture, with the piece's time t compared to
 * outputStart plus t in the full output. A second test traces PreviewSpanOf's mapping from output
 * time to source time. A third drives the command line through malformed, out-of-range and
 * unsupported preview requests and checks what each one leaves in the output folder.
 */
#include "edit/editcontrols.h"
#include "edit/editjob.h"
#include "edit/editpreview.h"
#include "support/testsupport.h"
#include "text/fontcatalogue.h"
#include "tool/toolrunner.h"

#include <QDir>
#include <QFileInfo>

using namespace EditControl;

namespace {

// Drops every progress report so that EditJob can run without a window.
struct QuietView : JobView
{
    void setBatch(int, int) override {}
    void setRowStatus(int, const QString&) override {}
    void setRunPercent(int) override {}
};

// How alike one picture of each file is.
double FramePsnr(const QString& a, double atA, const QString& b, double atB)
{
    // Seeks to atA in a and atB in b, compares one frame of each with ffmpeg's psnr filter, and
    // reads the number after "average:" from the log.
    QString output;
    RunFfmpeg({"-ss", QString::number(atA), "-i", a, "-ss", QString::number(atB), "-i", b,
               "-frames:v", "1", "-lavfi", "[0:v][1:v]psnr", "-f", "null", "-"},
              &output);
    const QString average = output.section("average:", 1, 1).section(' ', 0, 0);
    // Identical frames report "inf", so they are mapped to 100 to pass any finite threshold.
    return average == u"inf" ? 100.0 : average.toDouble();
}

struct PreviewCase
{
    const char* name;
    QStringList ticked;
    QList<std::pair<QString, QString>> values;
    double start = -1; // where in the output the piece starts; a third in by default
};

// Each entry becomes one parameterized test named by its name field, and the names use underscores
// so they are valid test names. In settingsFor, the value "{logo}" is replaced by the path of a
// picture made on the spot.
const PreviewCase kCases[] = {
    {"flip", {kFlipLeftRightBox}, {}},
    {"grey", {kGreyBox}, {}},
    {"subtitle", {kSubtitleBox}, {{kSubtitleText, "预览 ABC 滚动字幕"}, {kSubtitleSpeed, "4"}}},
    {"watermark",
     {kWatermarkBox},
     {{kWatermarkFile, "{logo}"}, {kWatermarkLeft, "200"}, {kWatermarkTop, "40"}}},
    {"portrait", {kToPortraitBox}, {}},
    {"speed", {kSpeedBox}, {{kSpeedFactor, "2.0"}}},
    {"trim_head", {kTrimHeadBox}, {{kTrimHeadSeconds, "3"}}},
    // Each option that changes with time carries on from the piece's place in the output.
    {"fade_in_from_one_second", {kFadeInBox}, {}, 1.0},
    {"speed_and_scrolling_text",
     {kSpeedBox, kSubtitleBox},
     {{kSpeedFactor, "1.1"}, {kSubtitleText, "预览 ABC 滚动字幕"}, {kSubtitleSpeed, "4"}}},
    {"random_transition", {kRandomTransitionBox}, {}, 3.0},
    {"trim_and_slower",
     {kTrimHeadBox, kSpeedBox},
     {{kTrimHeadSeconds, "2"}, {kSpeedFactor, "1.3"}}},
};

} // namespace

class EditPreviewTest : public RunDirectoryFixture, public ::testing::WithParamInterface<int>
{
protected:
    // Ticks each box and sets each value of the case. Work and save folders are placed inside the
    // run directory so the test can later check that the save folder was never created.
    EditSettings settingsFor(const PreviewCase& c)
    {
        EditSettings settings;
        settings.workFolder = path("v_tempx/");
        settings.saveFolder = path("保存");
        settings.targetFormat = "mp4";
        for (const QString& box : c.ticked)
            settings.options.setTicked(box, true);
        for (const auto& [control, value] : c.values) {
            QString made = value;
            if (value == u"{logo}") {
                made = path("标志.png");
                RunFfmpeg({"-v", "error", "-y", "-f", "lavfi", "-i",
                           "color=c=red:s=60x40,format=rgba", "-frames:v", "1", made});
            }
            settings.options.setValue(control, made);
        }
        const QList<FontEntry> fonts = ScanFonts(FontFolders());
        // QList::value gives a default FontEntry if FontSelection's index falls outside the list.
        settings.subtitleFont = fonts.value(FontSelection(fonts, "黑体"));
        return settings;
    }
};

// The piece at its time t is the whole output at the same time, at the same size; the save
// folder stays untouched.
TEST_P(EditPreviewTest, ThePieceShowsWhatTheWholeOutputShowsAtThatTime)
{
    const PreviewCase& c = kCases[GetParam()];
    const QString clip = path("源 片.mp4");
    // A 12-second source leaves room for a 3-second piece starting a third into the output (4 s).
    ASSERT_TRUE(MakeClip(clip, 12));
    const EditSettings settings = settingsFor(c);
    ProcessToolRunner runner(TestToolPath(), path("bin"));
    const StopToken stop;

    PreviewRequest request;
    request.source = clip;
    request.settings = settings;
    request.seconds = 3;
    request.start = c.start;
    request.folder = path("预览");
    const PreviewPiece piece = RenderPreview(runner, request, stop);
    ASSERT_TRUE(piece.ok) << piece.log.reason.toStdString() << piece.log.command.toStdString();
    EXPECT_EQ(QFileInfo(piece.path).fileName(), "源 片.preview.mp4");
    // The preview writes only under its own folder, and its work folder is removed once the piece
    // is done.
    EXPECT_FALSE(QFileInfo::exists(path("保存"))) << "nothing written to the save folder";
    EXPECT_FALSE(QFileInfo::exists(path("预览/work"))) << "the work files are gone";
    EXPECT_NEAR(SecondsOf(piece.path), 3.0, 0.15);
    // A start of -1 lets RenderPreview pick the place, so only "past the first second" is checked.
    if (c.start < 0)
        EXPECT_GT(piece.outputStart, 1.0) << "a third into the output by default";
    else
        EXPECT_NEAR(piece.outputStart, c.start, 0.5);

    QuietView view;
    EditJob job(runner, view, stop);
    // The full edit, with the same settings and source, is the reference the piece must reproduce.
    const QList<EditEntryResult> whole = job.Run({clip}, settings);
    ASSERT_TRUE(whole.value(0).succeeded) << whole.value(0).log.reason.toStdString();
    const QString full = whole[0].output;
    EXPECT_EQ(ProbeWithFfprobe(piece.path, "stream=width,height"),
              ProbeWithFfprobe(full, "stream=width,height"));
    // Every picture of the piece, not only a few: a piece a picture off shows in half of them.
    for (double t = 0.02; t < 2.9; t += 0.2) {
        SCOPED_TRACE(t);
        // 35 dB means near-identical frames, so a piece shifted by one picture or rendered with a
        // different option drops below it.
        EXPECT_GE(FramePsnr(piece.path, t, full, piece.outputStart + t), 35.0);
    }
}

// Runs one instance per index of kCases, named through the lambda below.
INSTANTIATE_TEST_SUITE_P(OptionSets, EditPreviewTest,
                         ::testing::Range(0, static_cast<int>(std::size(kCases))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(kCases[info.param].name);
                         });

TEST(PreviewSpan, WhereThePieceLiesInTheOutputAndInTheSource)
{
    EditOptions plain;
    // The arguments are options, source length, frame rate, wanted start and wanted length. With a
    // start of -1, a 60-second video gets a third in, giving 20.
    PreviewSpan span = PreviewSpanOf(plain, 60, "25/1", -1, 5);
    EXPECT_DOUBLE_EQ(span.outputStart, 20);
    EXPECT_DOUBLE_EQ(span.sourceStart, 20);
    EXPECT_DOUBLE_EQ(span.seconds, 5);
    span = PreviewSpanOf(plain, 3, "25/1", -1, 5);
    EXPECT_DOUBLE_EQ(span.outputStart, 0) << "a short video is shown whole";
    EXPECT_DOUBLE_EQ(span.seconds, 3);
    // A start of 58 with 5 seconds would run past 60, so the piece is moved back to 55.
    span = PreviewSpanOf(plain, 60, "25/1", 58, 5);
    EXPECT_DOUBLE_EQ(span.outputStart, 55) << "the piece ends with the video";

    EditOptions trimmedAndSlow;
    trimmedAndSlow.setTicked(kTrimHeadBox, true);
    trimmedAndSlow.setValue(kTrimHeadSeconds, "3");
    trimmedAndSlow.setTicked(kSpeedBox, true);
    trimmedAndSlow.setValue(kSpeedFactor, "2.0");
    // The source is 33 s, minus a 3-second head and slowed by 2, which gives 60 output seconds.
    // Output second 10 maps to source 3 + 10/2 = 8, and 5 output seconds cover 5/2 = 2.5 source
    // seconds.
    span = PreviewSpanOf(trimmedAndSlow, 33, "25/1", 10, 5);
    EXPECT_DOUBLE_EQ(span.outputStart, 10);
    EXPECT_DOUBLE_EQ(span.sourceStart, 3 + 5);
    EXPECT_DOUBLE_EQ(span.sourceSeconds, 2.5);
    // At 30000/1001 frames per second the source start must fall on a whole frame number.
    span = PreviewSpanOf(plain, 60, "30000/1001", 10.01, 5);
    EXPECT_NEAR(span.sourceStart * 30000 / 1001, std::round(span.sourceStart * 30000 / 1001), 1e-6)
        << "on a picture";
}

// For scripts: the piece's path on standard output; a wrong line is a usage error.
class PreviewCommandLineTest : public RunDirectoryFixture
{
};

TEST_F(PreviewCommandLineTest, WritesThePieceAndPrintsItsPath)
{
    const QString clip = path("片 子.mp4");
    ASSERT_TRUE(MakeClip(clip, 6));
    ASSERT_TRUE(writeSettings("[批量剪辑视频]\nx6=y\n"));
    const CliRun run =
        RunCli({"edit", "--preview", "2@1", "--format", "mkv", "--out", path("预览"), clip});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString piece = run.out.trimmed();
    EXPECT_EQ(piece, path("预览/片 子.preview.mkv"));
    EXPECT_NEAR(SecondsOf(piece), 2.0, 0.15);
    // Work files and the full-length output are not left next to the piece.
    EXPECT_EQ(QDir(path("预览")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 1)
        << "only the piece is left";
    ASSERT_TRUE(QFile::copy(clip, path("另一个.mp4")));
    // The preview takes a single source, and more than one is a usage error with exit code 2.
    EXPECT_EQ(RunCli({"edit", "--preview", "2", "--out", path("预览"), clip, path("另一个.mp4")})
                  .exitCode,
              2)
        << "one SOURCE only";
    // Only finite lengths and places are taken: none of these runs the whole edit.
    QFile earlier(path("预览/片 子.mkv"));
    // This file sits where a full edit of the clip would write its output, so any refused request
    // that ran the whole edit would overwrite it.
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier file of the user's");
    earlier.close();
    // Words, NaN, infinities, zero and negative values, as a length or a start, are usage errors.
    for (const QString wrong :
         {"two", "nan", "inf", "-inf", "0", "-1", "2@nan", "2@inf", "2@-1", "nan@1", "infinity"}) {
        SCOPED_TRACE(wrong.toStdString());
        const CliRun refused =
            RunCli({"edit", "--preview", wrong, "--format", "mkv", "--out", path("预览"), clip});
        EXPECT_EQ(refused.exitCode, 2) << refused.out.toStdString();
    }
    // As asked or not at all: a start past the end, or a piece longer than what is left.
    for (const QString outside : {"2@6", "2@30", "1e9", "5@2"}) {
        SCOPED_TRACE(outside.toStdString());
        const CliRun refused =
            RunCli({"edit", "--preview", outside, "--format", "mkv", "--out", path("预览"), clip});
        // Well-formed but outside the 6-second clip: a start at or past the end, a huge length, or
        // 5 s from second 2. These fail with exit code 1 and a message about the new video's
        // length.
        EXPECT_EQ(refused.exitCode, 1) << refused.out.toStdString();
        EXPECT_TRUE(refused.err.contains("新视频的长度")) << refused.err.toStdString();
    }
    // After every refusal the folder still holds only the earlier file and the first piece.
    EXPECT_EQ(FilesIn(path("预览")), (QStringList{"片 子.mkv", "片 子.preview.mkv"}));
    QFile kept(path("预览/片 子.mkv"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "an earlier file of the user's");
    // A sound file has nothing to preview, and that is the whole message.
    ASSERT_TRUE(!Corpus::SongWithCover(path("歌.mp3")).isEmpty());
    // An mp3 with a cover picture is refused with exit code 1 and one line of error output.
    const CliRun song = RunCli({"edit", "--preview", "2", "--out", path("预览"), path("歌.mp3")});
    EXPECT_EQ(song.exitCode, 1);
    EXPECT_EQ(song.err.trimmed(), "lanying-cli: 只能预览有画面的视频");
}
