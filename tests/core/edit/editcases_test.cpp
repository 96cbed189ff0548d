// Edits of everyday media, through the command-line program: the status word, the exit status,
// the files left and the real output.
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <functional>

namespace {

// Asks only for stream type and size, for width and height checks.
QString Streams(const QString& path)
{
    return ProbeWithFfprobe(path, "stream=codec_type,width,height");
}

// The mean of the chroma planes of the first picture, in the picture's own bit depth.
QString ChromaMeans(const QString& path)
{
    // Reads the first frame only (%+#1) through the movie source and signalstats, printing
    // UAVG,VAVG as CSV. Neutral chroma is half the range: 512 for 10 bits, 128 for 8.
    return RunFfprobe({"-v", "error", "-f", "lavfi", "-i", "movie=" + path + ",signalstats",
                       "-show_entries", "frame_tags=lavfi.signalstats.UAVG,lavfi.signalstats.VAVG",
                       "-read_intervals", "%+#1", "-of", "csv=p=0"})
        .trimmed();
}

} // namespace

class EditCasesTest : public RunDirectoryFixture
{
public:
    QString in(const QString& name) const { return path("in/" + name); }
    QString out(const QString& name) const { return path("out/" + name); }
    void writeOptions(const QStringList& lines)
    {
        // Writes the lines under the [批量剪辑视频] section as UTF-8 settings; a failed write fails the
        // test.
        ASSERT_TRUE(writeSettings(("[批量剪辑视频]\n" + lines.join('\n') + "\n").toUtf8()));
    }
    // A second of grey picture of the size ("320x240"), in "in"; empty when it was not made.
    QString greyClip(const QString& size)
    {
        QDir().mkpath(path("in"));
        // The size names the file, so 720x1280 becomes in/720x1280.mp4 and each size is a separate
        // source.
        const QString clip = in(size + ".mp4");
        return RunFfmpeg({"-v", "error", "-f", "lavfi", "-i",
                          QStringLiteral("color=c=gray:size=%1:rate=25:duration=1").arg(size),
                          "-c:v", "libx264", "-pix_fmt", "yuv420p", "-y", clip}) == 0
                   ? clip
                   : QString();
    }
    // A red 200×100 logo, in "in".
    QString redLogo()
    {
        QDir().mkpath(path("in"));
        // A single red frame is written as in/logo.png.
        return RunFfmpeg({"-v", "error", "-f", "lavfi", "-i", "color=c=red:size=200x100",
                          "-frames:v", "1", "-y", in("logo.png")}) == 0
                   ? in("logo.png")
                   : QString();
    }
};

// Each row writes settings lines, makes one source and runs edit. It then compares the exit
// status, the first line's status and the row's own check. Successful rows expect the status word
// wrapped in > and <, and the refused row expects an empty status.
TEST_F(EditCasesTest, EverydayMediaGiveTheirEffectOrANamedFailure)
{
    struct Case
    {
        const char* name;
        std::function<QString(EditCasesTest&)> source;
        QStringList options; // settings lines
        int exitCode;
        QString status;
        std::function<void(EditCasesTest&, const QString& output)> check;
    };
    // Worked numbers: the 2 s clip with y4=0.5 ends at 1.5 s, the 5 s clip keeps 5 s through the
    // transition, and 10-bit grey reads 512 for both chroma planes.
    const Case cases[] = {
        {"grey is grey on 10-bit video",
         [](EditCasesTest& t) { return Corpus::Hevc10(t.in("deep.mkv")); },
         {"x15=y"},
         0,
         ">任务完成<",
         [](EditCasesTest&, const QString& output) { EXPECT_EQ(ChromaMeans(output), "512,512"); }},
        {"speed works on a video without sound",
         [](EditCasesTest& t) { return Corpus::Silent(t.in("mute.mp4")); },
         {"x30=y", "z12=1.5"},
         0,
         ">任务完成<",
         [](EditCasesTest&, const QString& output) { EXPECT_NEAR(SecondsOf(output), 3.0, 0.15); }},
        {"an odd picture size is made even for H.264",
         [](EditCasesTest& t) { return Corpus::OddSize(t.in("odd.mp4")); },
         {"x6=y"},
         0,
         ">任务完成<",
         [](EditCasesTest&, const QString& output) {
             EXPECT_TRUE(Streams(output).contains("width=320\nheight=240"));
         }},
        {"a head trim keeps its fraction",
         [](EditCasesTest& t) {
             return MakeClip(t.in("trim.mp4"), 2) ? t.in("trim.mp4") : QString();
         },
         {"x4=y", "y4=0.5"},
         0,
         ">任务完成<",
         [](EditCasesTest&, const QString& output) { EXPECT_NEAR(SecondsOf(output), 1.5, 0.1); }},
        {"a phone video turned to landscape is measured upright",
         [](EditCasesTest& t) { return Corpus::PhoneClip(t.in("phone.mp4")); },
         {"x25=y"},
         0,
         ">任务完成<",
         [](EditCasesTest&, const QString& output) {
             // The output must be 320 wide and 176 high. That is the opposite shape to the upright
             // phone output in the convert tests.
             EXPECT_TRUE(Streams(output).contains("width=320\nheight=176"))
                 << Streams(output).toStdString();
         }},
        {"a truncated source is named",
         [](EditCasesTest& t) { return Corpus::Truncated(t.in("half.mkv")); },
         {"x6=y"},
         1,
         "源文件不完整",
         [](EditCasesTest& t, const QString&) { EXPECT_TRUE(FilesIn(t.path("out")).isEmpty()); }},
        {"a typed size that is not a number is refused at the start",
         [](EditCasesTest& t) { return MakeClip(t.in("r.mp4"), 1) ? t.in("r.mp4") : QString(); },
         {"x22=y", "y17=120,vflip"},
         2,
         "",
         [](EditCasesTest& t, const QString&) { EXPECT_TRUE(FilesIn(t.path("out")).isEmpty()); }},
        {"a random transition keeps the length, and an MP4 gets a cover",
         [](EditCasesTest& t) { return MakeClip(t.in("s.mp4"), 5) ? t.in("s.mp4") : QString(); },
         {"x36=y"},
         0,
         ">任务完成<",
         [](EditCasesTest&, const QString& output) {
             EXPECT_NEAR(SecondsOf(output), 5.0, 0.2);
             EXPECT_TRUE(ProbeWithFfprobe(output, "stream_disposition=attached_pic")
                             .contains("attached_pic=1"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are removed, but only in is recreated; out is not made before the run.
        QDir(path("in")).removeRecursively();
        QDir(path("out")).removeRecursively();
        QDir().mkpath(path("in"));
        writeOptions(c.options);
        // The source is made after the settings are written.
        const QString source = c.source(*this);
        ASSERT_FALSE(source.isEmpty());
        const CliRun run = RunCli({"edit", "--out", path("out"), source});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        // Only the first stdout line counts. With no output, split still gives one empty line, so
        // the status reads empty.
        const QString status = run.out.split('\n').value(0).section('\t', 1, 1);
        EXPECT_EQ(status, c.status) << run.out.toStdString() << run.err.toStdString();
        EXPECT_TRUE(QFileInfo::exists(source)) << "the source is kept";
        // The expected output is the source's base name plus .mp4, whatever the source container:
        // deep.mkv gives out/deep.mp4.
        const QString output = out(QFileInfo(source).completeBaseName() + ".mp4");
        // Only a successful row must leave exactly that one file; failure rows check the folder in
        // their own check.
        if (c.exitCode == 0) {
            EXPECT_EQ(FilesIn(path("out")), QStringList{QFileInfo(output).fileName()});
        }
        c.check(*this, output);
        // No folder matching v_temp* may remain in the run directory after any row, whether it
        // failed or not.
        EXPECT_TRUE(QDir(runDirectory()).entryList({"v_temp*"}, QDir::Dirs).isEmpty())
            << "no work folder is left";
    }
}

TEST_F(EditCasesTest, AFailedSaveKeepsTheEarlierFileAndTwoRunsDoNotMeet)
{
    writeOptions({"x6=y"});
    const QString clip = in("源.mp4");
    QDir().mkpath(path("in"));
    ASSERT_TRUE(MakeClip(clip, 2));
    QDir().mkpath(path("out"));
    QFile old(out("源.mp4"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier result");
    old.close();
    // With the DiskFull wrapper the save fails, and the 17-byte earlier file must survive
    // unchanged.
    InstallToolWrapper(runDirectory(), ToolMisbehaviour::DiskFull);
    CliRun run = RunCli({"edit", "--out", path("out"), clip});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out.split('\n').value(0).section('\t', 1, 1), "保存失败");
    EXPECT_TRUE(run.err.contains("磁盘空间不足")) << run.err.toStdString();
    EXPECT_EQ(FilesIn(path("out")), QStringList{"源.mp4"});
    EXPECT_EQ(QFileInfo(out("源.mp4")).size(), 17) << "a leftover is not taken for the result";
    // bin/ffmpeg is removed before the concurrent part, and both runs below must succeed.
    QFile::remove(path("bin/ffmpeg"));

    // Two edits in one run directory at once each keep their own work files.
    QProcess first;
    // The first edit is started in the background and the second is run right after it. They use
    // the same source but different subfolders of out, within one run directory.
    first.start(LANYING_CLI_PATH, {"edit", "--out", path("out/1"), clip});
    const CliRun second = RunCli({"edit", "--out", path("out/2"), clip});
    first.waitForFinished(-1);
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    // Both outputs must be the full 2 s.
    EXPECT_NEAR(SecondsOf(out("1/源.mp4")), 2.0, 0.15);
    EXPECT_NEAR(SecondsOf(out("2/源.mp4")), 2.0, 0.15);
}

TEST_F(EditCasesTest, ALogoPlacedOnAWideVideoLandsOnEveryVideoOfTheBatch)
{
    // Placed at the top right of a 1080-wide video, as the editor shows it there.
    ASSERT_FALSE(redLogo().isEmpty());
    QStringList sources;
    for (const char* size : {"320x240", "720x1280", "1080x1920"}) {
        sources << greyClip(size);
        ASSERT_FALSE(sources.last().isEmpty());
    }
    // Counts only strongly red pixels.
    const auto red = [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; };
    // Each pass runs the same batch, first as a chain and then as a single encode.
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single ? "single encode" : "chain");
        QDir(path("out")).removeRecursively();
        // The margin 860,10 puts the 200-wide logo at x 860 to 1060, inside the 1080-wide video.
        // The 320- and 720-wide videos cannot hold it there, so it is moved.
        QStringList arguments{"edit",         "--no-saved-options", "--watermark",
                              in("logo.png"), "--watermark-margin", "860,10",
                              "--out",        path("out")};
        if (single)
            arguments << "--single-pass";
        const CliRun run = RunCli(arguments + sources);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        for (const QString& source : sources) {
            const QString output = out(QFileInfo(source).fileName());
            // The whole logo shows (a little less where the encoder softens its edge).
            EXPECT_GT(CountPixels(output, 0.5, red), 200 * 100 * 9 / 10) << output.toStdString();
        }
        // The two narrower ones say where it went; the one it was placed on does not.
        EXPECT_EQ(run.err.count("水印超出画面"), 2) << run.err.toStdString();
        // 320 − 200 = 120, so the logo moves to x 120 at the right edge while its y of 10 stays.
        EXPECT_TRUE(run.err.contains("画面 320×240，水印 200×100 放在 860,10），已移到 120,10"))
            << run.err.toStdString();
    }
}

TEST_F(EditCasesTest, AFixedTitleShowsInItsPlaceAndItsTimeOnly)
{
    if (!HaveChineseOcr())
        GTEST_SKIP() << "tesseract with chi_sim is not installed";
    QDir().mkpath(path("in"));
    ASSERT_EQ(RunFfmpeg({"-v", "error", "-f", "lavfi", "-i",
                         "color=c=gray:size=640x360:rate=25:duration=5", "-c:v", "libx264",
                         "-pix_fmt", "yuv420p", "-y", in("clip.mp4")}),
              0);
    const QString title = QStringLiteral("春天来了");
    // The title is placed at the top, at size 48, and shown from 1 s to 2.5 s.
    const QStringList fixed{"--fixed-text",      title, "--fixed-text-at",   "top",
                            "--fixed-text-size", "48",  "--fixed-text-time", "1,2.5"};
    // The full width and the top 30% of the picture, the area read for text.
    const QString top = "crop=iw:ih*0.3:0:0";
    // shownAt 1.7 lies inside 1–2.5 s, and 0.5 and 3.2 lie outside it. The trim row keeps these
    // times, since the title follows the new video's time.
    const struct
    {
        const char* name;
        QStringList options;
        QString output;
        double shownAt;
        QList<double> hiddenAt;
    } cases[] = {
        {"from 1 to 2.5 s", {}, "clip.mp4", 1.7, {0.5, 3.2}},
        {"in the new video's time, after a trim",
         {"--trim-start", "1"},
         "clip.mp4",
         1.7,
         {0.5, 3.2}},
        {"and in the single encode", {"--single-pass"}, "clip.mp4", 1.7, {0.5, 3.2}},
        // The piece starts 1.5 s into the new video: the title shows for its first second.
        {"a preview's piece at its moment", {"--preview", "2@1.5"}, "clip.preview.mp4", 0.5, {1.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(path("out")).removeRecursively();
        // The fixed options come before the row's options, and the source comes last.
        const CliRun run = RunCli(QStringList{"edit", "--no-saved-options", "--out", path("out")} +
                                  fixed + c.options + QStringList{in("clip.mp4")});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QString output = out(c.output);
        EXPECT_EQ(ChineseTextAt(output, c.shownAt, top), title);
        for (const double at : c.hiddenAt)
            EXPECT_EQ(ChineseTextAt(output, at, top), "") << at;
        const auto bright = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
        // At the moment the title shows, the bottom half must have no bright pixel. Grey is 128
        // per channel, below 200, so only title text could count.
        EXPECT_EQ(CountPixels(output, c.shownAt, bright, "crop=iw:ih*0.5:0:ih*0.5"), 0)
            << "at the top only";
    }
}

TEST_F(EditCasesTest, ATypedSpeedSaysTheNewLength)
{
    QDir().mkpath(path("in"));
    ASSERT_TRUE(MakeClip(in("clip.mp4"), 2));
    // 2 s × 1.25 gives 2.5 s, and stderr must report both the new and the original length.
    const CliRun run = RunCli(
        {"edit", "--no-saved-options", "--speed", "1.25", "--out", path("out"), in("clip.mp4")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_NEAR(SecondsOf(out("clip.mp4")), 2.5, 0.1);
    EXPECT_TRUE(run.err.contains("播放倍速 1.25：新视频 2.5 秒（原视频 2 秒）"))
        << run.err.toStdString();
}

TEST_F(EditCasesTest, ALogoSizedAsAShareOfTheWidthIsThatShareOnEveryVideo)
{
    ASSERT_FALSE(redLogo().isEmpty());
    const QList<std::pair<QString, int>> widths{{"320x240", 320}, {"1080x1920", 1080}};
    QStringList sources;
    for (const auto& size : widths) {
        sources << greyClip(size.first);
        ASSERT_FALSE(sources.last().isEmpty());
    }
    const auto red = [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; };
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single ? "single encode" : "chain");
        QDir(path("out")).removeRecursively();
        QStringList arguments{
            "edit", "--no-saved-options", "--watermark",  in("logo.png"), "--watermark-size",
            "20",   "--watermark-at",     "right-bottom", "--out",        path("out")};
        if (single)
            arguments << "--single-pass";
        const CliRun run = RunCli(arguments + sources);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        for (qsizetype i = 0; i < sources.size(); ++i) {
            // A fifth of the width, half as high.
            const int width = widths[i].second / 5;
            // For 320 wide: 64×32 = 2048 pixels, give or take 256. For 1080 wide: 216×108 = 23328,
            // give or take 2916.
            const int expected = width * (width / 2);
            const int found = CountPixels(out(QFileInfo(sources[i]).fileName()), 0.5, red);
            EXPECT_NEAR(found, expected, expected / 8) << widths[i].first.toStdString();
        }
    }
}
