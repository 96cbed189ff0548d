/*
 * Checks duration probing in three ways. DurationFromConsole turns fixed console texts into a
 * whole-second clock or an empty string. ProbeDuration runs the real tool through a
 * ProcessToolRunner on a clip made in the run directory. InputFactsOf reads streams and length
 * from a description. The fixture's path() gives every file a place in the run directory, and the
 * real-tool case probes only after MakeClip has succeeded.
 */
#include "settings/rundirectory.h"
#include "support/testsupport.h"
#include "tool/mediafacts.h"
#include "tool/mediaprobe.h"

TEST(MediaProbe, DurationFromConsoleText)
{
    struct Case
    {
        QString console, duration;
    };
    // These cases fix the parsing rules. The fraction is dropped, so 00:03:25.04 gives 00:03:25,
    // and a line break inside the value is ignored. N/A, a text with no "Duration:" line, and a
    // value with no fraction and no start after it all give empty.
    const Case cases[] = {
        {"  Duration: 00:03:25.04, start: 0.000000, bitrate: 1205 kb/s", "00:03:25"},
        {"  Duration: 10:00:00.00, start", "10:00:00"},
        {"  Duration: 00:0\r\n3:25.04, start", "00:03:25"},
        {"  Duration: N/A, start: 0.000000, bitrate: N/A", ""},
        {"no such line", ""},
        {"Duration: 00:00:01", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.console.toStdString());
        EXPECT_EQ(DurationFromConsole(c.console), c.duration);
    }
}

class MediaProbeTest : public RunDirectoryFixture
{
};

TEST_F(MediaProbeTest, ProbesRealClipAndMissingFile)
{
    // The name mixes CJK characters, a blank and an apostrophe, so it passes only if the path
    // reaches the tool as one argument.
    const QString clip = path("片 段's.mp4");
    ASSERT_TRUE(MakeClip(clip, 3));
    ProcessToolRunner runner(ToolPath(), ToolFolder());
    QString console;
    // The console pointer receives the tool's own text, which is how the 320x240 frame size can be
    // checked.
    EXPECT_EQ(ProbeDuration(runner, QString(), clip, &console), "00:00:03");
    EXPECT_TRUE(console.contains("320x240"));
    // A missing input and a runner whose tool path does not exist both give an empty duration, not
    // an error.
    EXPECT_EQ(ProbeDuration(runner, " -threads 2", path("missing.mp4")), "");
    ProcessToolRunner noTool(path("bin/ffmpeg"), ToolFolder());
    EXPECT_EQ(ProbeDuration(noTool, QString(), clip), "");
}

// A line break in a file's name breaks the first line of the tool's description of it: the
// streams below are still the file's.
TEST(MediaProbe, ANameWithALineBreakIsDescribed)
{
    const QString console = "Input #0, mov,mp4,m4a,3gp,3g2,mj2, from '/in/a\nb.mp4':\n"
                            "  Duration: 00:00:02.00, start: 0.000000, bitrate: 300 kb/s\n"
                            "  Stream #0:0[0x1](und): Video: h264 (High), yuv420p, 320x240, "
                            "25 fps\n"
                            "  Stream #0:1[0x2](und): Audio: aac (LC), 44100 Hz, mono\n";
    const MediaFacts facts = InputFactsOf(console);
    EXPECT_TRUE(facts.hasVideo());
    EXPECT_TRUE(facts.hasAudio());
    EXPECT_DOUBLE_EQ(facts.durationSeconds, 2.0);
}
