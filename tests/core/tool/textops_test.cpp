/*
 * Checks the text helpers. Some cut strings by markers, some split paths into folder, name and
 * extension, some read and format clock text, and RunPercent and LeadingNumber turn text and times
 * into numbers. Each expectation fixes an edge case that callers rely on.
 */
#include "support/testsupport.h"
#include "tool/textops.h"

TEST(TextOps, TextBetween_TakesTextAfterFirstStartBeforeFollowingEnd)
{
    const QString duration = QStringLiteral("Duration: 00:01:02.50, start");
    EXPECT_EQ(TextBetween(duration, "Duration: ", "."), "00:01:02");
    // The marker #引号 matches a double quote, as the result b c shows.
    EXPECT_EQ(TextBetween(R"(a "b c" "d")", "#引号", "#引号"), "b c");
    EXPECT_EQ(TextBetween("abc", "x", "c"), "");
    EXPECT_EQ(TextBetween("abc", "a", "x"), "");
    // An end marker right after the start gives empty, the same as a missing one.
    EXPECT_EQ(TextBetween("abc", "a", "b"), "");
}

TEST(TextOps, TextBeforeAndAfterLast)
{
    EXPECT_EQ(TextBefore("http://h/a.m3u8?k=1", "?"), "http://h/a.m3u8");
    // TextBefore gives empty, not the whole text, when the marker is absent.
    EXPECT_EQ(TextBefore("http://h/a.m3u8", "?"), "");
    EXPECT_EQ(TextAfterLast("Stream: 1280x720 [SAR 1:1]", "1280x"), "720 [SAR 1:1]");
    EXPECT_EQ(TextAfterLast("Stream: 1280x720 [SAR 1:1]", "1920x"), "");
}

TEST(TextOps, PathParts)
{
    struct Case
    {
        QString path, folder, name, nameWithExtension, extension;
    };
    // A dot followed by a blank does not start an extension. For a URL, the query stays with the
    // extension and the folder is empty.
    const Case cases[] = {
        {"/d/a/b.mp4", "/d/a/", "b", "b.mp4", ".mp4"},
        {"/d/a/b.c.mp4", "/d/a/", "b.c", "b.c.mp4", ".mp4"},
        {"/d/a/", "/d/a/", "", "", ""},
        {"/d/a/noext", "/d/a/", "noext", "noext", ""},
        {"/d/a/b.MP4", "/d/a/", "b", "b.MP4", ".MP4"},
        {"/d/a/x. y", "/d/a/", "x. y", "x. y", ""},
        {"/视频 目录/\"引\" 号.mkv", "/视频 目录/", "\"引\" 号", "\"引\" 号.mkv", ".mkv"},
        {"http://host/live/a.m3u8?k=1", "", "a", "a.m3u8?k=1", ".m3u8?k=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(FolderOf(c.path), c.folder);
        EXPECT_EQ(FileNameOf(c.path, WithExtension::No), c.name);
        EXPECT_EQ(FileNameOf(c.path, WithExtension::Yes), c.nameWithExtension);
        EXPECT_EQ(ExtensionOf(c.path), c.extension);
    }
}

TEST(TextOps, TimeConversions)
{
    struct Case
    {
        QString text;
        int clockSeconds;
        qint64 timeTextSeconds;
    };
    // The two readers differ. 1:2:3 gives 3600 from ClockToSeconds but 3723 from
    // TimeTextToSeconds, 12:30 gives 45030 against 0, and 00:03:25.99 gives 279 against 205, so
    // choose the reader by the input's form.
    const Case cases[] = {
        {"10:00:00", 36000, 36000},
        {"00:03:25", 205, 205},
        {"1:2:3", 3600, 3723},
        {"00:03:25.99", 279, 205},
        {"", 0, 0},
        {"12:30", 45030, 0},
        {"00:0", 0, 0},
        {"aa:bb:cc", 0, 0},
        {"01:02:03:04", 3724, 3723},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ClockToSeconds(c.text), c.clockSeconds);
        EXPECT_EQ(TimeTextToSeconds(c.text), c.timeTextSeconds);
    }
}

TEST(TextOps, SecondsToClock)
{
    EXPECT_EQ(SecondsToClock(0), "00:00:00");
    EXPECT_EQ(SecondsToClock(59), "00:00:59");
    EXPECT_EQ(SecondsToClock(3725), "01:02:05");
    // 360000 seconds is 100 hours, too many for two clock digits, and gives 00:00:00. The round
    // trip holds up to 86399.
    EXPECT_EQ(SecondsToClock(360000), "00:00:00");
    EXPECT_EQ(TimeTextToSeconds(SecondsToClock(86399)), 86399);
}

TEST(TextOps, RunPercentRoundsToHundredthsThenTruncates)
{
    EXPECT_EQ(RunPercent(61, 212), 28); // 0.2877 -> 0.29 -> 28.999...
    EXPECT_EQ(RunPercent(1, 2), 50);
    EXPECT_EQ(RunPercent(2, 2), 100);
    // A zero total gives 0 instead of dividing by zero.
    EXPECT_EQ(RunPercent(5, 0), 0);
}

TEST(TextOps, LeadingNumber)
{
    EXPECT_DOUBLE_EQ(LeadingNumber("12abc"), 12);
    EXPECT_DOUBLE_EQ(LeadingNumber("  7.6"), 7.6);
    EXPECT_DOUBLE_EQ(LeadingNumber("-3"), -3);
    EXPECT_DOUBLE_EQ(LeadingNumber("abc"), 0);
    EXPECT_DOUBLE_EQ(LeadingNumber(""), 0);
    // NumberText drops a zero fraction.
    EXPECT_EQ(NumberText(1.5), "1.5");
    EXPECT_EQ(NumberText(2.0), "2");
}
