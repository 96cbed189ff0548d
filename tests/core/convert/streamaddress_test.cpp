/*
 * Builds a 4 s HLS playlist of a test pattern with a tone and serves its folder over a local
 * server. It then converts the served address into each target through the command-line program.
 * Every output must keep the length and the sound, and every output that holds video must carry
 * H.264 whose decoded pictures match the served ones hash for hash.
 */
#include "support/folderserver.h"
#include "support/testsupport.h"

#include <QDir>
#include <QProcess>

namespace {

// The hashes of every decoded picture, in order (time stamps left out: containers count them
// differently).
QStringList PictureHashes(const QString& input)
{
    // Runs the tool with framemd5 on the first video stream. Header lines start with '#', and the
    // hash is the last comma-separated field of each other line.
    QProcess tool;
    tool.start(TestToolPath(),
               {"-v", "error", "-i", input, "-map", "0:v:0", "-f", "framemd5", "-"});
    tool.waitForFinished(-1);
    QStringList hashes;
    for (const QByteArray& line : tool.readAllStandardOutput().split('\n')) {
        if (!line.startsWith('#') && line.contains(','))
            hashes << QString::fromLatin1(line.split(',').last().trimmed());
    }
    return hashes;
}

} // namespace

class StreamAddressTest : public RunDirectoryFixture
{
};

TEST_F(StreamAddressTest, APlaylistKeepsItsPictureInEveryTargetThatHoldsIt)
{
    const QString served = path("served");
    QDir().mkpath(served);
    // 4 s of a 320x240 pattern at 25 pictures per second, with a keyframe every 25 pictures, cut
    // into 1 s segments that are all kept in the playlist.
    ASSERT_EQ(RunFfmpeg({"-v",
                         "error",
                         "-f",
                         "lavfi",
                         "-i",
                         "testsrc2=size=320x240:rate=25",
                         "-f",
                         "lavfi",
                         "-i",
                         "sine",
                         "-t",
                         "4",
                         "-c:v",
                         "libx264",
                         "-g",
                         "25",
                         "-c:a",
                         "aac",
                         "-f",
                         "hls",
                         "-hls_time",
                         "1",
                         "-hls_list_size",
                         "0",
                         served + "/index.m3u8"}),
              0);
    FolderServer server(served);
    const QString address = server.address("index.m3u8");
    ASSERT_FALSE(address.isEmpty());
    const QStringList sent = PictureHashes(served + "/index.m3u8");
    // 4 s at 25 per second would be 100 pictures; at least 95 must be read before any comparison.
    ASSERT_GE(sent.size(), 95);

    for (const QString format : {"ts", "mp4", "mkv", "mov", "flv", "wmv", "mp3"}) {
        SCOPED_TRACE(format.toStdString());
        const CliRun run = RunCli({"convert", "--format", format, "--out", path("out"), address});
        ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
        EXPECT_TRUE(run.out.contains("任务完成"));
        const QString output = path("out/index.") + format;
        EXPECT_NEAR(SecondsOf(output), 4, 1.0) << "within one segment";
        const QString streams = ProbeWithFfprobe(output, "stream=codec_type,codec_name");
        EXPECT_TRUE(streams.contains("codec_type=audio"));
        // mp3 holds no picture, so only its length and its sound are checked.
        if (format == "mp3")
            continue;
        EXPECT_TRUE(streams.contains("codec_name=h264")) << streams.toStdString();
        // The hashes are compared in order, so a dropped, added or changed picture fails.
        EXPECT_EQ(PictureHashes(output), sent) << "the pictures as they were sent";
    }
}
