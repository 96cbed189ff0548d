/*
 * Checks the edit job driver against a fake tool runner and a recording view, along with the
 * parsing and value helpers the driver relies on. The runner writes down each argument list as
 * rendered text. It answers a probe (a list ending in "-i FILE") with a stream description or a
 * not-found line, and fails any run whose text holds a listed fragment. Every other run writes a
 * small file at its last argument, so the next step finds an input. The fixture gives each job a
 * work folder and a save folder under the run directory. Tests then pick passes and the final save
 * out of the recorded runs and compare them with expected command texts.
 */
#include "edit/editcontrols.h"
#include "edit/editjob.h"
#include "edit/picturepasses.h"
#include "edit/picturesizeparse.h"
#include "edit/singlepass.h"
#include "support/testsupport.h"
#include "tool/textops.h"
#include "tool/toolcommand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace EditControl;

namespace {

// Keeps what a job reports so tests can check it afterwards: every status per row in order, only
// the last duration per row, and percents from all rows in one list.
struct RecordingView : JobView
{
    QMap<int, QStringList> statuses; // every status a row showed, in order
    QMap<int, QString> durations;
    QList<int> percents;
    // Called with the entry index whenever the job calls setBatch, if a hook is set; setBatch's
    // second argument is ignored.
    std::function<void(int)> onBatch;

    // Only forwards the entry to onBatch, so a test can act at the moment an entry starts.
    void setBatch(int entry, int) override
    {
        if (onBatch)
            onBatch(entry);
    }
    void setRowStatus(int row, const QString& status) override { statuses[row] << status; }
    void setRowDuration(int row, const QString& duration) override { durations[row] = duration; }
    void setRunPercent(int percent) override { percents << percent; }
};

// Stands in for the tool where a test checks which runs a job makes and in what order: a run
// with an output writes a small file there, unless its text contains a failing fragment.
class RecordingRunner : public ToolRunner
{
public:
    // Every run in call order, probes included, as RenderArguments writes it.
    QStringList runs;
    // A run whose rendered text contains any of these fragments fails without writing its output.
    QStringList failing;
    // The picture size put into every stream description, for probes and passes alike; the
    // orientation test changes it to make a wide or a tall source.
    QString probeSize = "1280x720";

    RunResult RunTool(const QStringList& arguments, const ProgressCallback& progress) override
    {
        const QString text = RenderArguments(arguments);
        runs << text;
        RunResult result;
        result.arguments = arguments;
        result.exitCode = 0;
        const QString streams = "  Stream #0:0: Video: h264, yuv420p, " + probeSize +
                                " [SAR 1:1 DAR 16:9], 25 fps\n"
                                "  Stream #0:1: Audio: aac, 48000 Hz, stereo\n";
        // A look at a file ends with "-i FILE" and writes nothing; every pass ends with its
        // output.
        const bool probe = arguments.size() >= 2 && arguments[arguments.size() - 2] == "-i";
        // Probes return exit code 1 whether or not the file exists, so only the text (a duration
        // and streams, or "No such file") tells the two cases apart.
        if (probe) {
            const bool exists = QFileInfo::exists(arguments.last());
            result.outputText = exists ? "Input #0, mov, from 'x':\n"
                                         "  Duration: 00:01:00.00, start: 0.0\n" +
                                             streams
                                       : arguments.last() + ": No such file or directory\n";
            result.consoleText = result.outputText;
            result.exitCode = 1;
            return result;
        }
        // The failure check comes before the output is written, so a failed pass leaves no file
        // behind; the save-folder check after a failure depends on this.
        for (const QString& fragment : failing) {
            if (text.contains(fragment)) {
                result.outputText = "Error while filtering: Invalid argument\n";
                result.exitCode = 1;
                return result;
            }
        }
        // Writes 64 bytes at the last argument so the file exists for the next step. If the open
        // fails, nothing is written, yet the run still reports exit code 0.
        QFile output(arguments.last());
        if (output.open(QIODevice::WriteOnly))
            output.write(QByteArray(64, 'v'));
        result.outputText = "Output #0, mov, to 'y':\n" + streams +
                            "frame= 1500 time=00:01:00.00 bitrate=1kbits/s\n"
                            "video:100kB audio:10kB subtitle:0kB global headers:0kB\n";
        // Reports the completion status and a duration of "00:01:00" through the callback; the
        // driver tests expect that duration in the view.
        if (progress)
            progress("任务完成", "00:01:00");
        return result;
    }
    // The runs whose text contains the fragment.
    QStringList with(const QString& fragment) const { return runs.filter(fragment); }
};

// The expected text of a run as the recording runner writes it down.
QString Rendered(const QString& text)
{
    // Splits and renders the expected text the same way a recorded run is rendered, so quoting and
    // blanks compare equal on both sides.
    return RenderArguments(SplitCommandLine(text));
}

} // namespace

// A size is found after the pixel format, whether a comma, a bracket or an end-of-line follows it.
// A size with nothing after it, as in the vp9 line, and an empty text both give 0x0.
TEST(PictureSizeParse, FindsTheSizeInTheToolsDescriptions)
{
    struct Case
    {
        QString console;
        QSize size;
    };
    const Case cases[] = {
        {"Video: h264, yuv420p, 1280x720 [SAR 1:1 DAR 16:9], 25 fps\r\n", {1280, 720}},
        {"Video: h264 (High), yuv420p(tv, bt709), 1920x1080 [SAR 1:1 DAR 16:9], 25 fps\r\n",
         {1920, 1080}},
        {"Video: mpeg4, yuv420p(progressive), 640x360, 25 fps\r\n", {640, 360}},
        {"Video: mjpeg, yuvj420p(pc, bt470bg/unknown/unknown), 800x600 [SAR 1:1 DAR 4:3], 25 fps",
         {800, 600}},
        {"Video: h264 (Constrained Baseline) (avc1 / 0x31637661), yuv420p(progressive), 320x240 "
         "[SAR 1:1 DAR 4:3], 697 kb/s",
         {320, 240}},
        {"Video: vp9, gbrp, 640x480", {0, 0}},
        {"", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.console.toStdString());
        EXPECT_EQ(PictureSizeParse(c.console), c.size);
    }
}

// One table for both ways of running an edit: every step of the order is done by the single
// encode too, or entries would go through the chain without a word.
TEST(EditSteps, TheSingleEncodeDoesEveryStep)
{
    // Each step in EditSteps must be one that SinglePassDoes accepts; the step's during text names
    // the failing step.
    for (const EditStep& step : EditSteps()) {
        SCOPED_TRACE(static_cast<int>(step.id));
        EXPECT_TRUE(SinglePassDoes(step)) << step.during.toStdString();
    }
}

// TempoOf is the reciprocal of the speed factor: 0.5 gives 2, 2.0 gives 0.5, and 0.6 gives 1.666….
// SampleRateOf turns kilohertz into hertz (44.1 gives 44100), and 0 falls back to 48000.
TEST(PicturePasses, ComputedValues)
{
    EXPECT_EQ(TempoOf("0.5"), "2");
    EXPECT_EQ(TempoOf("2.0"), "0.5");
    EXPECT_EQ(TempoOf("0.6").left(8), "1.666666");
    EXPECT_EQ(SampleRateOf("48"), "48000");
    EXPECT_EQ(SampleRateOf("44.1"), "44100");
    EXPECT_EQ(SampleRateOf("0"), "48000");
}

class EditDriverTest : public RunDirectoryFixture
{
protected:
    // The save folder's blank and non-ASCII name test the quoting of paths. The merge transition
    // box is unticked because its default is ticked.
    void SetUp() override
    {
        RunDirectoryFixture::SetUp();
        m_settings.workFolder = path("v_tempx/");
        m_settings.saveFolder = path("出 口");
        m_settings.options.setTicked(kMergeTransitionBox, false);
    }
    // Writes 100 bytes so the source exists and probes find it, then returns its full path.
    QString source(const QString& name)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100, 's'));
        return path(name);
    }
    // Each call builds a new job but shares the runner, view and stop token. Recorded runs and row
    // statuses therefore pile up across calls unless a test clears them.
    QList<EditEntryResult> run(const QStringList& sources)
    {
        EditJob job(m_runner, m_view, m_stop);
        return job.Run(sources, m_settings);
    }
    // The final save's run: it writes a temporary file in the save folder.
    QString saveRun() const
    {
        for (const QString& text : m_runner.runs) {
            if (text.contains(path("出 口/.lanying-")))
                return text;
        }
        return {};
    }
    // Runs that read a work file, in order, without the probes.
    QStringList passes() const
    {
        QStringList result;
        for (const QString& text : m_runner.runs) {
            if (text.contains("v_tempx") && SplitCommandLine(text).size() > 2)
                result << text;
        }
        return result;
    }
    QString slot(const QString& name) const { return path("v_tempx/" + name); }

    RecordingRunner m_runner;
    RecordingView m_view;
    StopToken m_stop;
    EditSettings m_settings;
};

// Six steps are ticked. A speed of 0.5 and a sample rate of 0 check the values each step derives.
TEST_F(EditDriverTest, StepsRunInTheirOrderAndHandTheSlotsOn)
{
    EditOptions& options = m_settings.options;
    for (const QString& box :
         {kFlipUpDownBox, kSharpenBox, kTrimHeadBox, kTrimTailBox, kSpeedBox, kSampleRateBox})
        options.setTicked(box, true);
    options.setValue(kSpeedFactor, "0.5");
    options.setValue(kSampleRateKilohertz, "0");
    const QList<EditEntryResult> results = run({source("源.mp4")});
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].status, ">任务完成<");
    EXPECT_EQ(results[0].output, path("出 口/源.mp4"));

    // Each pass reads one work slot and writes the other, so 1.mp4 and 1a.mp4 swap roles from pass
    // to pass. The first pass is the trim: 60 s minus the default 3 s head and 2 s tail gives "-ss
    // 3 -t 55".
    const QStringList texts = passes();
    ASSERT_EQ(texts.size(), 6) << texts.join('\n').toStdString();
    const QString a = slot("1.mp4"), b = slot("1a.mp4");
    EXPECT_EQ(texts[0], Rendered(" -i \"" + a + "\" -ss 3 -t 55 -vcodec h264 -y \"" + b + "\""));
    EXPECT_TRUE(texts[1].startsWith(Rendered(" -i \"" + b + "\" -vf unsharp=luma_msize_x=7")));
    EXPECT_EQ(texts[2], Rendered(" -i \"" + a + "\" -vf vflip -y \"" + b + "\""));
    // atempo=2 is TempoOf("0.5"), the reciprocal of the speed factor.
    EXPECT_EQ(texts[3], Rendered(" -i \"" + b +
                                 "\" -filter_complex \"[0:v]setpts=0.5*PTS,fps=25[v];"
                                 "[0:a]atempo=2[a]\" -map \"[v]\" -map \"[a]\" -y \"" +
                                 a + "\""));
    // A typed rate of 0 becomes 48000, as SampleRateOf shows.
    EXPECT_EQ(texts[4], Rendered(" -i \"" + a + "\" -ac 1 -ar 48000 -y \"" + b + "\""));
    // An mp4: its index first, written as the save ends the file.
    EXPECT_TRUE(
        texts[5].startsWith(Rendered(" -i \"" + b + "\" -vcodec copy -movflags +faststart -y")));
    EXPECT_EQ(texts[5], saveRun()) << "the save goes through a temporary file of its own";
    // Only the finished file remains in the save folder; the hidden temporary file must be gone.
    EXPECT_EQ(QDir(path("出 口")).entryList(QDir::Files | QDir::Hidden), QStringList{"源.mp4"});
    EXPECT_TRUE(m_runner.runs.contains(Rendered(" -i \"" + b + "\"")))
        << "the final save probes its input";
    // Each step shows a starting status and a done status, in the step order above, before saving
    // and the completion status.
    EXPECT_EQ(m_view.statuses[0],
              (QStringList{"正在转码", "转码成功", "修减片断中", "修减完成", "正在锐化视频",
                           "视频已锐化", "正在垂直翻转", "已垂直翻转", "改播放倍速", "播放倍速已改",
                           "改音频采样率", "音频采样已改", "正在保存", ">任务完成<"}));
    EXPECT_EQ(m_view.durations[0], "00:01:00");
    EXPECT_FALSE(QDir(path("v_tempx")).exists()) << "the work folder goes when the job ends";
}

TEST_F(EditDriverTest, AFailedPassEndsTheEntryWithItsNameAndAFallbackCanMendIt)
{
    // Flip left-right comes before the vignette, so its failure must keep the vignette from ever
    // running.
    m_settings.options.setTicked(kFlipLeftRightBox, true); // fails
    m_settings.options.setTicked(kVignetteBox, true);      // would succeed, after it
    m_runner.failing = {"hflip"};
    const QList<EditEntryResult> results = run({source("a.mkv"), source("b.mkv")});
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].status, "水平翻转失败");
    EXPECT_FALSE(results[0].succeeded);
    EXPECT_FALSE(m_view.statuses[0].contains("已水平翻转")) << "a failed pass never shows done";
    EXPECT_FALSE(m_view.statuses[0].contains(">任务完成<"));
    EXPECT_TRUE(m_runner.with("vignette=PI/4").isEmpty()) << "the entry stops at its failure";
    // The tool's own line that says what failed, not a bare exit code.
    EXPECT_TRUE(results[0].log.reason.contains("Error while filtering"))
        << results[0].log.reason.toStdString();
    EXPECT_TRUE(results[0].log.command.contains("hflip"));
    EXPECT_EQ(results[1].status, "水平翻转失败") << "the next entry goes on";
    EXPECT_TRUE(QDir(path("出 口")).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << "no output and no temporary file";

    // The second half fails only the frame-rate pass written with "-vcodec". The fallback written
    // with "-c:v" then succeeds, and sharpening reads its output from slot 1a.mkv.
    m_runner.runs.clear();
    m_settings.options = EditOptions();
    m_settings.options.setTicked(kFrameRateBox, true);
    m_settings.options.setTicked(kSharpenBox, true);
    m_runner.failing = {"-r 25 -vcodec h264"};
    EXPECT_EQ(run({source("c.mkv")}).value(0).status, ">任务完成<");
    const QStringList rate = passes();
    ASSERT_GE(rate.size(), 3);
    EXPECT_TRUE(rate[0].contains("-r 25 -vcodec h264"));
    EXPECT_TRUE(rate[1].contains("-r 25 -c:v h264")) << "the fallback runs";
    EXPECT_TRUE(rate[2].startsWith(Rendered(" -i \"" + slot("1a.mkv") + "\"")))
        << "the next pass reads the fallback's result";
}

// An avi source is brought into a work file with the mkv extension. The frame rate is applied
// again when the copy is saved.
TEST_F(EditDriverTest, FinalSaveCarriesTheRateAndCompression)
{
    m_settings.options.setTicked(kFrameRateBox, true);
    run({source("a.avi")});
    EXPECT_TRUE(saveRun().startsWith(
        Rendered(" -i \"" + slot("1a.mkv") + "\" -r 25 -vcodec copy -movflags +faststart -y")));
    EXPECT_EQ(m_runner.with("-vcodec h264 -y").first(),
              Rendered(" -i \"" + path("a.avi") + "\" -vcodec h264 -y \"" + slot("1.mkv") + "\""));

    // The frame-rate box stays ticked from the first half, which is why the compressed save also
    // carries -r 25. Mode one at strength 5 appears as "-crf 32 -b:a 50k -preset ultrafast".
    m_runner.runs.clear();
    m_settings.options.setTicked(kCompressBox, true);
    m_settings.options.setValue(kCompressMode, "模式一");
    m_settings.options.setValue(kCompressStrength, "5");
    run({source("b.mkv")});
    EXPECT_TRUE(
        saveRun().contains(" -r 25 -crf 32 -b:a 50k -preset ultrafast -movflags +faststart -y "));
    EXPECT_TRUE(m_view.statuses[0].contains("压缩并保存中"));
}

TEST_F(EditDriverTest, CoverSaveForMp4WithTheRandomTransition)
{
    m_settings.options.setTicked(kRandomTransitionBox, true);
    m_settings.options.setTicked(kCompressBox, true);
    run({source("a.mp4")});
    // The last two runs are the cover grab and the save. The cover is one frame taken at 1 s from
    // the random transition's output, which is then attached as a picture while the streams are
    // copied.
    const QStringList texts = m_runner.runs.mid(m_runner.runs.size() - 2);
    const QString cover = slot("1_cover.jpg");
    // The random transition's result (the other slot) is what gets the cover.
    EXPECT_EQ(texts[0], Rendered(" -ss 1 -i \"" + slot("1a.mp4") +
                                 "\" -frames:v 1 -f image2 -y \"" + cover + "\""));
    EXPECT_TRUE(
        texts[1].startsWith(Rendered(" -i \"" + slot("1a.mp4") + "\" -i \"" + cover +
                                     "\" -map 1 -map 0 -c copy -disposition:0 attached_pic -y")));
    EXPECT_EQ(texts[1], saveRun());
    EXPECT_TRUE(QFileInfo::exists(path("出 口/a.mp4")));
    // The last three progress values the view received.
    EXPECT_EQ(m_view.percents.mid(m_view.percents.size() - 3), (QList<int>{20, 30, 100}));
}

TEST_F(EditDriverTest, FailuresAreNamedAndTheNextEntryGoesOn)
{
    m_settings.options.setTicked(kSharpenBox, true);
    // Slot names carry the entry number, so 2a.mp4 belongs to the second entry. Only that entry's
    // save fails.
    m_runner.failing = {Rendered("-i \"" + slot("2a.mp4") + "\" -vcodec copy")};
    // The first source is never created, so it is refused as missing before any pass. The later
    // entries still run.
    const QList<EditEntryResult> results = run({path("无.mp4"), source("b.mp4"), source("c.mp4")});
    ASSERT_EQ(results.size(), 3);
    EXPECT_EQ(results[0].status, "文件不存在");
    EXPECT_EQ(results[1].status, "保存失败");
    EXPECT_EQ(results[2].status, ">任务完成<");

    // All three ways of writing the first work file fail: h264, libx264 and a stream copy into
    // 1.mkv.
    m_runner.failing = {"-vcodec h264 -y", "-c:v libx264 -y", "-vcodec copy -y " + slot("1.mkv")};
    EXPECT_EQ(run({source("d.avi")}).value(0).status, "转码失败")
        << "a source that could not be brought into the work file is skipped";
}

TEST_F(EditDriverTest, OrientationChanges)
{
    m_settings.options.setTicked(kToPortraitBox, true);
    // 1920x1080 turned to portrait gives a 1080x1920 blurred background. The foreground is 1080
    // wide, and 1080×1080/1920 = 607.5 is raised to the even side 608.
    m_runner.probeSize = "1920x1080";
    run({source("wide.mp4")});
    const QStringList portrait = m_runner.with("setsar=1");
    ASSERT_EQ(portrait.size(), 1) << "one run at the turned size";
    EXPECT_TRUE(
        portrait[0].contains("scale=1080:1920:force_original_aspect_ratio=increase,boxblur"));
    EXPECT_TRUE(portrait[0].contains("crop=1080:1920[bg];[0:v]scale=1080:608[fg]"));
    EXPECT_TRUE(portrait[0].endsWith(slot("1a.mp4")));

    m_runner.runs.clear();
    // Portrait stays ticked from the first half. With a tall 720x1280 source, exactly one run
    // swaps the sides.
    m_settings.options.setTicked(kToLandscapeBox, true);
    m_runner.probeSize = "720x1280";
    run({source("tall.mp4")});
    EXPECT_EQ(m_runner.with("scale=ih:iw").size(), 1);
}

TEST(EditPassValues, ARateIsOneArgumentAndASideIsEven)
{
    // RateText keeps a fraction as one argument and drops blanks. EvenSide raises an odd side by
    // one, so 719 becomes 720 and 1 becomes 2.
    EXPECT_EQ(RateText("30000/1001"), "30000/1001");
    EXPECT_EQ(RateText(" 25 "), "25");
    EXPECT_EQ(RateText("30 /1"), "30/1") << "one argument, whatever the blanks";
    EXPECT_EQ(EvenSide(719), 720);
    EXPECT_EQ(EvenSide(1), 2);
}

TEST_F(EditDriverTest, AFailedSingleEncodeFallsBackToTheChain)
{
    m_settings.singlePass = true;
    m_settings.options.setTicked(kFlipLeftRightBox, true);
    m_settings.options.setTicked(kGreyBox, true);
    // In the single encode, grey and flip share one filter graph, so "/2,hflip" matches only that
    // run. When it fails, the entry must finish through the chain.
    m_runner.failing = {"/2,hflip"}; // the single encode: grey, then flip, in one graph
    const QList<EditEntryResult> results = run({source("a.avi")});
    EXPECT_EQ(results.value(0).status, ">任务完成<");
    EXPECT_EQ(m_runner.with("/2,hflip").size(), 1) << m_runner.runs.join('\n').toStdString();
    EXPECT_EQ(m_runner.with("-vf hflip -y").size(), 1) << "the chain's own pass ran";
    EXPECT_TRUE(m_view.statuses[0].contains("一次编码中"));

    m_runner.runs.clear();
    m_runner.failing.clear();
    run({source("b.avi")});
    EXPECT_TRUE(m_runner.with("-vf hflip -y").isEmpty()) << "one encode, no chain";
    // A mosaic outside the picture keeps the chain, which names the failure.
    m_settings.options.setTicked(kDelogoBox, true);
    m_settings.options.setValue(kDelogoLeft, "5000");
    m_runner.runs.clear();
    const EditEntryResult outside = run({source("c.avi")}).value(0);
    EXPECT_TRUE(m_runner.with("/2,hflip").isEmpty());
    EXPECT_EQ(outside.status, "去水印失败");
    EXPECT_TRUE(outside.log.reason.contains("超出")) << outside.log.reason.toStdString();
}
