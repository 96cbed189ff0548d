#include "settings/rundirectory.h"
#include "support/testsupport.h"
#include "tool/mediaprobe.h"

TEST(MediaProbe, DurationFromConsoleText)
{
    struct Case
    {
        QString console, duration;
    };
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
    const QString clip = path("片 段's.mp4");
    ASSERT_TRUE(MakeClip(clip, 3));
    ProcessToolRunner runner(ToolPath(), ToolFolder());
    QString console;
    EXPECT_EQ(ProbeDuration(runner, QString(), clip, &console), "00:00:03");
    EXPECT_TRUE(console.contains("320x240"));
    EXPECT_EQ(ProbeDuration(runner, " -threads 2", path("missing.mp4")), "");
    ProcessToolRunner noTool(path("bin/ffmpeg"), ToolFolder());
    EXPECT_EQ(ProbeDuration(noTool, QString(), clip), "");
}
