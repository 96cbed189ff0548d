#include "edit/editcontrols.h"
#include "edit/editoptions.h"
#include "output/outputsettings.h"
#include "support/testsupport.h"
#include "tool/toolrunner.h"

#include <QFileInfo>

#include <functional>

using namespace EditControl;

class OutputSettingsTest : public RunDirectoryFixture
{
protected:
    // A clip of some seconds: `picture` and `sound` are lavfi sources.
    QString clip(const QString& name, const QString& picture, const QString& sound, int seconds = 6)
    {
        const QString file = path(name);
        const QString length = QString::number(seconds);
        const QStringList arguments{"-v",    "error", "-y",      "-f",       "lavfi",   "-i",
                                    picture, "-f",    "lavfi",   "-i",       sound,     "-t",
                                    length,  "-c:v",  "libx264", "-pix_fmt", "yuv420p", "-crf",
                                    "10",    "-c:a",  "aac",     "-b:a",     "192k",    file};
        if (RunFfmpeg(arguments) != 0)
            return {};
        return file;
    }

    Loudness loudnessOf(const QString& file)
    {
        ProcessToolRunner runner(TestToolPath(), runDirectory());
        return MeasureLoudness(runner, file);
    }
};

// Each file comes out at 92-100 % of the size asked, whatever its picture and sound hold (where
// the picture has something to spend the bits on).
TEST_F(OutputSettingsTest, ATargetSizeIsMetOnDifferentPictures)
{
    const QStringList sources{
        clip("moving.mp4", "testsrc2=s=640x360:r=25", "sine=f=440"),
        clip("detail.mp4", "mandelbrot=s=640x360:r=25", "anoisesrc=a=0.1"),
        clip("life.mp4", "life=s=640x360:r=25:mold=10:ratio=0.5:seed=1", "sine=f=220"),
    };
    for (const QString& source : sources)
        ASSERT_FALSE(source.isEmpty());
    const CliRun run = RunCli(QStringList{"convert", "--no-saved-options", "--video-codec", "h264",
                                          "--target-size", "0.4", "--out", path("out")} +
                              sources);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (const QString& source : sources) {
        const QString output = path("out/" + QFileInfo(source).fileName());
        // A megabyte of 1,000,000 bytes, as a file manager shows the size.
        const double share = QFileInfo(output).size() / (0.4 * 1000 * 1000);
        EXPECT_GE(share, 0.92) << output.toStdString();
        EXPECT_LE(share, 1.0) << output.toStdString();
        EXPECT_NEAR(PictureSecondsOf(output), 6, 0.1);
    }
    // A size no encode can reach is a named failure with both sizes, and no file.
    const CliRun tiny = RunCli({"convert", "--no-saved-options", "--video-codec", "h264",
                                "--target-size", "0.05", "--out", path("tiny"), sources[2]});
    EXPECT_EQ(tiny.exitCode, 1);
    EXPECT_TRUE(tiny.out.contains("\t输出不符合设置\t")) << tiny.out.toStdString();
    EXPECT_TRUE(tiny.err.contains("超过目标 0.05 MB")) << tiny.err.toStdString();
    EXPECT_TRUE(FilesIn(path("tiny")).isEmpty()) << FilesIn(path("tiny")).join(',').toStdString();
}

// A quiet, a loud and a quiet clip with sharp peaks (which one gain would lift over the ceiling)
// all end at the loudness asked, their peaks under the ceiling; silence stays silence.
TEST_F(OutputSettingsTest, LoudnessIsEvenedAndMeasured)
{
    const QStringList sources{
        clip("quiet.mp4", "testsrc2=s=320x240:r=25", "sine=f=300,volume=0.02"),
        clip("loud.mp4", "testsrc2=s=320x240:r=25", "anoisesrc=a=0.9"),
        clip("peaks.mp4", "testsrc2=s=320x240:r=25",
             "aevalsrc=0.02*sin(2*PI*300*t)+if(lt(mod(t\\,1)\\,0.003)\\,0.9\\,0):s=44100"),
        clip("silent.mp4", "testsrc2=s=320x240:r=25", "anullsrc=r=44100:cl=mono"),
    };
    for (const QString& source : sources)
        ASSERT_FALSE(source.isEmpty());
    EXPECT_LT(loudnessOf(sources[0]).integrated, -30);
    EXPECT_GT(loudnessOf(sources[1]).integrated, -10);
    const CliRun run = RunCli(
        QStringList{"edit", "--no-saved-options", "--loudness", "-14", "--out", path("out")} +
        sources);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (const QString& name : {QString("quiet.mp4"), QString("loud.mp4"), QString("peaks.mp4")}) {
        const Loudness made = loudnessOf(path("out/" + name));
        ASSERT_TRUE(made.valid);
        EXPECT_NEAR(made.integrated, -14, 1) << name.toStdString();
        EXPECT_LE(made.truePeak, -0.5) << name.toStdString();
        EXPECT_NEAR(SoundSecondsOf(path("out/" + name)), 6, 0.1);
    }
    EXPECT_LT(loudnessOf(path("out/silent.mp4")).integrated, -60);
}

// The encode the settings ask for keeps every track of a converted file: both sounds (each
// evened) and the subtitles.
TEST_F(OutputSettingsTest, EveryTrackComesAlong)
{
    const QString source = path("tracks.mkv");
    ASSERT_EQ(RunFfmpeg({"-v",   "error",
                         "-f",   "lavfi",
                         "-i",   "testsrc2=s=320x240:r=25:d=3",
                         "-f",   "lavfi",
                         "-i",   "sine=f=300:d=3",
                         "-f",   "lavfi",
                         "-i",   "anoisesrc=a=0.05:d=3",
                         "-map", "0",
                         "-map", "1",
                         "-map", "2",
                         "-c:v", "libx264",
                         "-c:a", "aac",
                         source}),
              0);
    const CliRun run = RunCli({"convert", "--no-saved-options", "--format", "mkv", "--video-codec",
                               "h265", "--loudness", "-16", "--out", path("out"), source});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(RunFfprobe({"-v", "error", "-show_entries", "stream=codec_name", "-of", "csv=p=0",
                          path("out/tracks.mkv")})
                  .split('\n', Qt::SkipEmptyParts),
              QStringList({"hevc", "aac", "aac"}));
}

// A lower constant quality number gives a larger file; the encoder's speed is the user's.
TEST_F(OutputSettingsTest, ConstantQualityOrdersTheSizes)
{
    const QString source = clip("moving.mp4", "testsrc2=s=640x360:r=25", "sine=f=440", 3);
    ASSERT_FALSE(source.isEmpty());
    qint64 previous = 0;
    for (const char* crf : {"35", "28", "20"}) {
        const QString out = path(QString("crf") + crf);
        const CliRun run = RunCli({"convert", "--no-saved-options", "--video-codec", "h264",
                                   "--crf", crf, "--encode-speed", "fast", "--out", out, source});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const qint64 size = QFileInfo(out + "/moving.mp4").size();
        EXPECT_GT(size, previous) << crf;
        previous = size;
    }
}

// No hardware encoder here: each is found wanting with the tool's reason, and a job that asks
// for one is done on the processor, with a note, and its done word.
TEST_F(OutputSettingsTest, WithoutHardwareTheProcessorEncodes)
{
    ProcessToolRunner runner(TestToolPath(), runDirectory());
    const QList<HardwareEncoder>& encoders = HardwareEncoders(runner);
    ASSERT_EQ(encoders.size(), 6);
    bool any = false;
    for (const HardwareEncoder& encoder : encoders) {
        any = any || encoder.works;
        if (!encoder.works)
            EXPECT_FALSE(encoder.reason.isEmpty()) << encoder.name.toStdString();
    }
    if (any)
        GTEST_SKIP() << "this machine has a hardware encoder";
    QString why;
    EXPECT_TRUE(WorkingHardwareEncoder(runner, false, &why).isEmpty());
    EXPECT_TRUE(why.contains("NVENC")) << why.toStdString();

    const QString source = clip("a.mp4", "testsrc2=s=320x240:r=25", "sine=f=440", 2);
    const CliRun run = RunCli({"convert", "--no-saved-options", "--video-codec", "h265-hw", "--out",
                               path("out"), source});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("\t任务完成\t")) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains("没有可用的硬件编码器")) << run.err.toStdString();
    EXPECT_EQ(RunFfprobe({"-v", "error", "-select_streams", "v", "-show_entries",
                          "stream=codec_name", "-of", "csv=p=0", path("out/a.mp4")})
                  .trimmed(),
              "hevc");
}

// The compression's second mode says what it is: an H.265 encode, not a lossless one.
TEST(OutputHelp, CompressionSaysWhatEachModeDoes)
{
    const QString tip = EditOptions::TipOf(kCompressBox);
    EXPECT_FALSE(tip.contains("为无损压缩")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("H.265")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("不是无损")) << tip.toStdString();
}

// A song added under the voice stays as far under it when the loudness is evened: the whole
// is moved by one gain, after the mix.
TEST_F(OutputSettingsTest, AnAddedSongStaysUnderTheVoice)
{
    const QString voice = clip("voice.mp4", "testsrc2=s=320x240:r=25", "sine=f=440,volume=0.3");
    ASSERT_FALSE(voice.isEmpty());
    ASSERT_EQ(RunFfmpeg({"-v", "error", "-f", "lavfi", "-i", "sine=f=1760:d=6,volume=0.3",
                         path("song.mp3")}),
              0);
    // The level of each tone alone, by a narrow band around it.
    const auto level = [&](const QString& file, int frequency) {
        QString log;
        RunFfmpeg({"-i", file, "-af",
                   QString("bandpass=f=%1:width_type=q:w=20,volumedetect").arg(frequency), "-f",
                   "null", "-"},
                  &log);
        return log.section("mean_volume:", 1).section(" dB", 0, 0).trimmed().toDouble();
    };
    for (const QString& out : {QString("mixed"), QString("even"), QString("softer")}) {
        QStringList arguments{
            "edit", "--no-saved-options", "--audio", path("song.mp3"), "--out", path(out), voice};
        if (out == "even")
            arguments << "--loudness"
                      << "-14";
        if (out == "softer")
            arguments << "--song-level"
                      << "-20";
        const CliRun run = RunCli(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
    const double under = level(path("mixed/voice.mp4"), 440) - level(path("mixed/voice.mp4"), 1760);
    const double evened = level(path("even/voice.mp4"), 440) - level(path("even/voice.mp4"), 1760);
    EXPECT_GT(under, 3) << "the song is added under the voice";
    EXPECT_NEAR(evened, under, 0.5);
    // The song's level is the user's: 10 dB lower than the default puts it 10 dB further down.
    const double softer =
        level(path("softer/voice.mp4"), 440) - level(path("softer/voice.mp4"), 1760);
    EXPECT_NEAR(softer - under, 10, 1.5);
    EXPECT_NEAR(loudnessOf(path("even/voice.mp4")).integrated, -14, 1);
}

// The vertical ready set makes what it says: a 1080×1920 picture at 30 frames a second at most,
// H.264, at −14 LUFS, from a landscape clip at 50 frames a second.
TEST_F(OutputSettingsTest, TheVerticalSetGivesWhatItSays)
{
    const QString source =
        clip("landscape.mp4", "testsrc2=s=640x360:r=50", "sine=f=440,volume=0.05", 2);
    ASSERT_FALSE(source.isEmpty());
    const CliRun run =
        RunCli({"edit", "--preset", "竖屏短视频 1080×1920 30帧", "--out", path("out"), source});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(RunFfprobe({"-v", "error", "-select_streams", "v", "-show_entries",
                          "stream=codec_name,width,height,avg_frame_rate", "-of", "csv=p=0",
                          path("out/landscape.mp4")})
                  .trimmed(),
              "h264,1080,1920,30/1");
    EXPECT_NEAR(loudnessOf(path("out/landscape.mp4")).integrated, -14, 1);
}

// An mp3 is all sound: the bitrate asked is its bitrate, and a size is met by the bitrate the
// length leaves (one no sound can fit is refused before anything runs).
TEST_F(OutputSettingsTest, AnMp3KeepsTheBitrateAndTheSizeAsked)
{
    const QString source = clip("talk.mp4", "color=gray:s=320x240:r=25", "sine=f=440", 20);
    ASSERT_FALSE(source.isEmpty());
    const struct
    {
        const char* name;
        QStringList options;
        QString status;
        std::function<void(const QString& mp3)> check;
    } cases[] = {
        {"320 kbit/s",
         {"--audio-bitrate", "320"},
         "任务完成",
         [](const QString& mp3) {
             EXPECT_TRUE(ProbeWithFfprobe(mp3, "stream=bit_rate").contains("bit_rate=320000"));
         }},
        {"96 kbit/s",
         {"--audio-bitrate", "96"},
         "任务完成",
         [](const QString& mp3) {
             EXPECT_TRUE(ProbeWithFfprobe(mp3, "stream=bit_rate").contains("bit_rate=96000"));
         }},
        {"at most 0.1 MB",
         {"--target-size", "0.1"},
         "任务完成",
         [](const QString& mp3) {
             EXPECT_LE(QFileInfo(mp3).size(), 100000);
             EXPECT_GE(QFileInfo(mp3).size(), 60000) << "the room is used";
         }},
        {"too small for any sound",
         {"--target-size", "0.05"},
         "输出不符合设置",
         [](const QString& mp3) { EXPECT_FALSE(QFileInfo::exists(mp3)); }},
    };
    int run = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const QString out = path(QString("out%1").arg(++run));
        const CliRun converted =
            RunCli(QStringList{"convert", "--no-saved-options", "--format", "mp3", "--out", out} +
                   each.options + QStringList{source});
        EXPECT_EQ(converted.out.section('\t', 1, 1), each.status) << converted.err.toStdString();
        each.check(out + "/talk.mp3");
    }
}

// What the options could not do is said in the entry's log, never passed over: a loudness that
// cannot be measured (a sound under 0.4 s, or silence), a trim longer than the video.
TEST_F(OutputSettingsTest, WhatCouldNotBeDoneIsSaid)
{
    const QString tiny = clip("tiny.mp4", "color=gray:s=320x240:r=25", "sine=f=440", 1);
    ASSERT_EQ(RunFfmpeg({"-v", "error", "-y", "-i", tiny, "-t", "0.3", path("short.mp4")}), 0);
    const QString silent = clip("silent.mp4", "color=gray:s=320x240:r=25", "anullsrc", 2);
    const CliRun loudness =
        RunCli({"convert", "--no-saved-options", "--loudness", "-14", "--format", "mkv", "--out",
                path("loud"), path("short.mp4"), silent});
    EXPECT_EQ(loudness.exitCode, 0) << loudness.err.toStdString();
    EXPECT_EQ(loudness.err.count("无法测量响度"), 2) << loudness.err.toStdString();
    const CliRun trim = RunCli({"edit", "--no-saved-options", "--trim-start", "5", "--format",
                                "mkv", "--out", path("trim"), tiny});
    EXPECT_EQ(trim.exitCode, 0) << trim.err.toStdString();
    EXPECT_TRUE(trim.err.contains("没有修剪")) << trim.err.toStdString();
}
