/*
 * Runs the command-line tool on correct but less common files and checks both the outputs and the
 * status word of every progress line. Each GoodFileCase makes its sources in the fixture's run
 * directory, gives the settings text and the arguments that go before --out, and probes the
 * outputs in its check. The parameterised test writes the settings, runs the tool and asserts exit
 * code 0 before the check runs. Two plain tests follow: how ToolInputPath marks a path as a file,
 * and how CheckStreamEnds judges where a picture and a sound end.
 */
#include "support/testsupport.h"
#include "tool/fileops.h"
#include "tool/mediaprobe.h"
#include "tool/outputcheck.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <functional>

namespace {

QString StreamsOf(const QString& path)
{
    // Asks ffprobe for each stream's codec name, type, sample rate and attached_pic disposition;
    // the checks search the returned text for key=value pairs such as codec_type=audio.
    return ProbeWithFfprobe(path, "stream=codec_name,codec_type,sample_rate:stream_disposition="
                                  "attached_pic");
}

} // namespace

// Everyday files that the jobs must take: each row is a correct file with its done word.
struct GoodFileCase
{
    const char* name;
    std::function<QStringList(RunDirectoryFixture&)> make; // the sources
    QByteArray settings;                                   // section [批量剪辑视频]
    QStringList arguments;                                 // before the sources
    std::function<void(RunDirectoryFixture&, const CliRun&)> check;
};

class GoodFilesTest : public RunDirectoryFixture, public ::testing::WithParamInterface<GoodFileCase>
{
};

TEST_P(GoodFilesTest, GiveACorrectFileAndTheirDoneWord)
{
    const GoodFileCase& c = GetParam();
    // The literal SONG in a case's settings becomes the path of song.mp3 in the run directory, so
    // a setting can point at a file the case makes.
    ASSERT_TRUE(writeSettings("[批量剪辑视频]\n" +
                              QByteArray(c.settings).replace("SONG", path("song.mp3").toUtf8())));
    const QStringList sources = c.make(*this);
    ASSERT_FALSE(sources.isEmpty());
    // The case's arguments come first, then --out, then the sources, so every output is found
    // under out/ with the source's base name and the asked format's suffix.
    const CliRun run = RunCli(c.arguments + QStringList{"--out", path("out")} + sources);
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    // Every line of the run carries the job's plain done word.
    const QString word = c.arguments.value(0) == "edit" ? ">任务完成<" : "任务完成";
    // Progress lines read index / total, tab, status, tab, output path; keeping lines with " / "
    // drops all other output, and field 1 between tabs is the status.
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts).filter(" / ");
    ASSERT_FALSE(lines.isEmpty()) << run.out.toStdString();
    for (const QString& line : lines)
        EXPECT_EQ(line.section('\t', 1, 1), word) << line.toStdString();
    c.check(*this, run);
}

namespace {

QString Made(RunDirectoryFixture& t, const QString& name, const QStringList& arguments)
{
    // EXPECT rather than ASSERT: a failed ffmpeg run is reported with the file's name, but the
    // path is still returned and the case goes on.
    EXPECT_EQ(RunFfmpeg(QStringList{"-v", "error", "-y"} + arguments + QStringList{t.path(name)}),
              0)
        << name.toStdString();
    return t.path(name);
}

QStringList Clip(RunDirectoryFixture& t)
{
    const QString clip = t.path("clip.mp4");
    EXPECT_TRUE(MakeClip(clip, 3));
    return {clip};
}

QStringList SongWithCover(RunDirectoryFixture& t)
{
    return {Corpus::SongWithCover(t.path("song.mp3"))};
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Everyday, GoodFilesTest,
    ::testing::Values(
        GoodFileCase{"TwoSoundTracksToFlv",
                     [](RunDirectoryFixture& t) {
                         // One test picture and two sine sounds at 440 and 880 Hz, all three kept
                         // by -map, for 2 s.
                         return QStringList{
                             Made(t, "two.mp4",
                                  {"-f",   "lavfi",   "-i",   "testsrc2=size=320x240:rate=25",
                                   "-f",   "lavfi",   "-i",   "sine=f=440",
                                   "-f",   "lavfi",   "-i",   "sine=f=880",
                                   "-t",   "2",       "-map", "0",
                                   "-map", "1",       "-map", "2",
                                   "-c:v", "libx264", "-c:a", "aac"})};
                     },
                     {},
                     {"convert", "--format", "flv"},
                     [](RunDirectoryFixture& t, const CliRun& run) {
                         // The output keeps exactly one of the two sound tracks, the error output
                         // reports 1 remaining track, and the kept sound still lasts about 2 s.
                         EXPECT_TRUE(run.err.contains("其余 1 条")) << run.err.toStdString();
                         EXPECT_EQ(StreamsOf(t.path("out/two.flv")).count("codec_type=audio"), 1);
                         EXPECT_NEAR(SoundSecondsOf(t.path("out/two.flv")), 2, 0.1);
                     }},
        GoodFileCase{"HighRateFlacToWmv",
                     [](RunDirectoryFixture& t) {
                         // A 2 s sine at 96000 Hz; the WMV output must come out at 48000 Hz.
                         return QStringList{
                             Made(t, "hi.flac", {"-f", "lavfi", "-i", "sine=r=96000", "-t", "2"})};
                     },
                     {},
                     {"convert", "--format", "wmv"},
                     [](RunDirectoryFixture& t, const CliRun&) {
                         EXPECT_TRUE(StreamsOf(t.path("out/hi.wmv")).contains("sample_rate=48000"));
                         EXPECT_NEAR(SecondsOf(t.path("out/hi.wmv")), 2, 0.2);
                     }},
        GoodFileCase{"Av1ToWmvBecomesWhatWmvPromises",
                     [](RunDirectoryFixture& t) {
                         // AV1 picture with Opus sound; the WMV output must carry wmv2 and wmav2
                         // whatever the source's codecs were.
                         return QStringList{
                             Made(t, "av1.mkv",
                                  {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25", "-f",
                                   "lavfi", "-i", "sine", "-t", "2", "-c:v", "libaom-av1",
                                   "-cpu-used", "8", "-c:a", "libopus"})};
                     },
                     {},
                     {"convert", "--format", "wmv"},
                     [](RunDirectoryFixture& t, const CliRun&) {
                         const QString streams = StreamsOf(t.path("out/av1.wmv"));
                         EXPECT_TRUE(streams.contains("codec_name=wmv2")) << streams.toStdString();
                         EXPECT_TRUE(streams.contains("codec_name=wmav2")) << streams.toStdString();
                     }},
        GoodFileCase{"SpeedOfASoundFileChangesOnlyTheSound",
                     SongWithCover,
                     "x30=y\nz12=2.0\n",
                     {"edit", "--format", "mp4"},
                     [](RunDirectoryFixture& t, const CliRun&) {
                         // The output's sound must be about twice the source song's length, within
                         // 0.2 s, and the cover must stay an attached picture.
                         EXPECT_NEAR(SoundSecondsOf(t.path("out/song.mp4")),
                                     2 * SoundSecondsOf(t.path("song.mp3")), 0.2);
                         EXPECT_TRUE(StreamsOf(t.path("out/song.mp4")).contains("attached_pic=1"))
                             << "the cover is kept";
                     }},
        GoodFileCase{"TrimmingASongKeepsItASongWithItsCover",
                     SongWithCover,
                     "x4=y\ny4=1\n",
                     {"edit", "--format", "mp4"},
                     [](RunDirectoryFixture& t, const CliRun&) {
                         EXPECT_NEAR(SoundSecondsOf(t.path("out/song.mp4")),
                                     SoundSecondsOf(t.path("song.mp3")) - 1, 0.2);
                         EXPECT_TRUE(StreamsOf(t.path("out/song.mp4")).contains("attached_pic=1"));
                     }},
        GoodFileCase{"SecondCompressionToFlvIsH264",
                     Clip,
                     "x29=y\nz11=模式二\n",
                     {"edit", "--format", "flv"},
                     [](RunDirectoryFixture& t, const CliRun&) {
                         EXPECT_TRUE(StreamsOf(t.path("out/clip.flv")).contains("codec_name=h264"));
                         EXPECT_NEAR(PictureSecondsOf(t.path("out/clip.flv")), 3, 0.1);
                     }},
        GoodFileCase{"AnAddedSoundInTheChainLastsAsLongAsThePicture",
                     [](RunDirectoryFixture& t) {
                         // The 10 s song is named song.mp3 so the SONG setting points at it; the
                         // output's sound must be cut to the 3 s clip's picture.
                         Made(t, "song.mp3", {"-f", "lavfi", "-i", "sine=f=300", "-t", "10"});
                         return Clip(t);
                     },
                     "x17=y\ny7=SONG\n",
                     {"edit", "--format", "mp4"},
                     [](RunDirectoryFixture& t, const CliRun&) {
                         const QString output = t.path("out/clip.mp4");
                         EXPECT_NEAR(PictureSecondsOf(output), 3, 0.05);
                         EXPECT_NEAR(SoundSecondsOf(output), PictureSecondsOf(output), 0.05);
                         // StreamsOf asks for no channel count, so a second probe asks for
                         // stream=channels.
                         EXPECT_TRUE(
                             StreamsOf(output).contains("channels=2") ||
                             ProbeWithFfprobe(output, "stream=channels").contains("channels=2"))
                             << "the clip's stereo is kept";
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToolInputPath, APathFromABoxIsAFileWhateverItLooksLike)
{
    // Strings ffmpeg could read as a protocol, such as concat: or pipe:, get a file: prefix; a
    // plain absolute path and the empty string come back unchanged.
    EXPECT_EQ(ToolInputPath("concat:a.mp3|b.mp3"), "file:concat:a.mp3|b.mp3");
    EXPECT_EQ(ToolInputPath("pipe:0"), "file:pipe:0");
    EXPECT_EQ(ToolInputPath("/music/a.mp3"), "/music/a.mp3");
    EXPECT_EQ(ToolInputPath(""), "");
}

// The output check's rule for outputs with both a picture and a sound.
TEST(StreamEndsCheck, EachMustReachTheLengthAndBothEndTogether)
{
    QTemporaryDir dir;
    const QString prober = QStandardPaths::findExecutable("ffprobe");
    struct Case
    {
        const char* name;
        QString picture, sound; // lengths, as filter durations
        OutputFault fault;
    };
    // Lengths are the d= of the lavfi sources: 3 and 3 passes; against the expected 3 s, a 1.9 s
    // sound or a 1 s picture fails as StreamsApart.
    for (const Case& c : {Case{"both whole", "3", "3", OutputFault::None},
                          Case{"sound ends early", "3", "1.9", OutputFault::StreamsApart},
                          Case{"picture ends early", "1", "3", OutputFault::StreamsApart}}) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QString(c.name) + ".mp4");
        ASSERT_EQ(RunFfmpeg({"-v", "error", "-y", "-f", "lavfi", "-i",
                             "testsrc2=size=160x120:rate=25:d=" + c.picture, "-f", "lavfi", "-i",
                             "sine=d=" + c.sound, "-c:v", "libx264", "-c:a", "aac", file}),
                  0);
        OutputExpectation expected{true, true, 3.0};
        EXPECT_EQ(CheckStreamEnds(prober, StopToken(), file, expected).fault, c.fault);
        // A source whose own streams end this far apart may give such an output.
        expected.sourceGapSeconds = 2.0;
        // With 2 s allowed, all three cases pass, including the 2 s gap, so a gap equal to the
        // allowance is accepted.
        EXPECT_TRUE(CheckStreamEnds(prober, StopToken(), file, expected).ok());
    }
}
