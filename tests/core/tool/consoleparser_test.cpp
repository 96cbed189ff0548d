/*
 * Checks ConsoleParser, which takes the tool's output in pieces as they are read. From those
 * pieces it reports a status word and the elapsed time, and it keeps two texts: a console text
 * with each piece marked, and the plain output text. The tests feed chunks cut at awkward places
 * to show that markers, times and characters split across reads are still found once.
 */
#include "edit/picturesizeparse.h"
#include "support/testsupport.h"
#include "tool/consoleparser.h"
#include "tool/mediaprobe.h"

TEST(ConsoleParser, StatusWordsInTheirOrder)
{
    struct Case
    {
        QByteArray chunk;
        QString status;
    };
    // When one piece holds two markers, the input/output error wins over a missing file, and the
    // finished marker wins over a missing file. Sizes in kB and KiB both count as finished.
    const Case cases[] = {
        {"ffmpeg version 5.1 Copyright", RunStatus::Running},
        {"video:1kB audio:1kB subtitle:0kB other streams:0kB global headers:0kB muxing",
         RunStatus::Done},
        {"video:1KiB audio:1KiB subtitle:0KiB other streams:0KiB global headers:0KiB muxing",
         RunStatus::Done},
        {"x.mp4: Input/output error", RunStatus::InputOutputError},
        {"x.mp4: No such file or directory", RunStatus::FileMissing},
        {"Input/output error No such file or directory", RunStatus::InputOutputError},
        {"global headers:0kB No such file or directory", RunStatus::Done},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk.toStdString());
        ConsoleParser parser;
        ConsoleReport report;
        // feed returns true for any non-empty piece.
        ASSERT_TRUE(parser.feed(c.chunk, &report));
        EXPECT_EQ(report.status, c.status);
    }
}

TEST(ConsoleParser, TimeRule)
{
    ConsoleParser parser;
    ConsoleReport report;
    // An out-of-range negative time is ignored, so nothing has been reported yet. Good times are
    // cut to whole seconds, so 00:00:01.00 shows as 00:00:01.
    parser.feed("frame=  1 time=-577014:32:22.77 bitrate=N/A", &report);
    EXPECT_EQ(report.elapsed, "");
    parser.feed("frame= 25 time=00:00:01.00 bitrate= 1kbits/s speed=1x    \r", &report);
    EXPECT_EQ(report.elapsed, "00:00:01");
    parser.feed("frame= 26 time=-00:00:00.04 bitrate=N/A", &report);
    EXPECT_EQ(report.elapsed, "00:00:01") << "a negative time keeps the last good one";
    parser.feed("size= 1kB time=00:0", &report);
    EXPECT_EQ(report.elapsed, "00:0") << "a time near the end of a piece is used as it is";
    parser.feed("time=00:00:02.00 bitrate=1 global headers:0kB", &report);
    EXPECT_EQ(report.elapsed, "00:00:02");
    EXPECT_EQ(report.status, RunStatus::Done);
}

TEST(ConsoleParser, ConsoleTextMarksEveryPieceAndJoinsProgressLines)
{
    ConsoleParser parser;
    parser.feed("line one\nframe=1 time=00:00:00.50 \rframe=2 ", nullptr);
    parser.feed("time=00:00:01.00 \r", nullptr);
    // Line feeds become CR LF and a carriage return inside a piece is dropped, which joins the
    // progress lines. Each piece then ends with one CR LF, and a trailing carriage return is not
    // doubled.
    EXPECT_EQ(parser.consoleText(),
              "line one\r\nframe=1 time=00:00:00.50 frame=2 \r\ntime=00:00:01.00 \r\n");
}

TEST(ConsoleParser, CharacterSplitBetweenPiecesStaysWhole)
{
    const QByteArray bytes = QStringLiteral("文件").toUtf8();
    ConsoleParser parser;
    // The first 4 bytes are the first character (3 bytes) plus the first byte of the second. That
    // lone byte is held until the next piece, so no broken character appears.
    EXPECT_TRUE(parser.feed(bytes.left(4), nullptr));
    EXPECT_TRUE(parser.feed(bytes.mid(4), nullptr));
    EXPECT_EQ(parser.consoleText(), QStringLiteral("文\r\n件\r\n"));
    EXPECT_FALSE(parser.feed(QByteArray(), nullptr));
}

TEST(ConsoleParser, MarkerCutByAReadBoundaryCountsWhereItEnds)
{
    ConsoleParser parser;
    ConsoleReport report;
    parser.feed("video:1kB other streams:0kB global head", &report);
    EXPECT_EQ(report.status, RunStatus::Running);
    // The finished marker counts only once its second half arrives, and it is reported for that
    // piece alone.
    parser.feed("ers:0kB muxing overhead: 1%", &report);
    EXPECT_EQ(report.status, RunStatus::Done);
    parser.feed("more", &report);
    EXPECT_EQ(report.status, RunStatus::Running) << "a finished marker is not reported again";
    parser.feed("a.mp4: No such file or dir", &report);
    parser.feed("ectory", &report);
    EXPECT_EQ(report.status, RunStatus::FileMissing);
}

TEST(ConsoleParser, ReadBoundariesNeverSplitWhatTheReadersLookFor)
{
    // Every place a read can end, inside the duration's marker too.
    const QByteArray output = "Input #0, matroska, from 'a.mkv':\n"
                              "  Duration: 00:03:25.04, start: 0.000000, bitrate: 1205 kb/s\n"
                              "  Stream #0:0: Video: h264 (High), yuv420p(progressive), 640x360\n";
    // Every cut from 1 to the last byte is tried, so the output text, the duration (cut to whole
    // seconds) and the picture size must come out the same whichever read boundary splits them.
    for (int cut = 1; cut < output.size(); ++cut) {
        ConsoleParser parser;
        parser.feed(output.left(cut), nullptr);
        parser.feed(output.mid(cut), nullptr);
        ASSERT_EQ(parser.outputText(), QString::fromUtf8(output)) << cut;
        ASSERT_EQ(DurationFromConsole(parser.outputText()), "00:03:25") << cut;
        ASSERT_EQ(PictureSizeParse(parser.outputText()), QSize(640, 360)) << cut;
    }
}
