/*
 * Drives the conversion job in-process through a real tool runner and a view that records
 * everything the job reports, then checks the outputs with ffprobe and ffmpeg. The fixture builds
 * paths containing blanks, CJK characters and quotes, and makes source clips on demand. Each run
 * gets a fresh runner and job, but they share the fixture's view and stop token, so a view
 * callback can request a stop part-way through a run. The remaining tests call the planning and
 * command builders, playlist detection, host rewriting and the address collector without running
 * the tool, and compare exact text.
 */
#include "convert/convertjob.h"
#include "convert/m3u8collector.h"
#include "support/testsupport.h"
#include "tool/consoleparser.h"
#include "tool/fileops.h"
#include "tool/mediafacts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Keeps the latest status per row, every batch call in order and every percent. onBatch, when set,
// runs after the batch is recorded, which lets a test act at a chosen point of a run.
struct RecordingView : JobView
{
    // This is a map, so reading a row the job never reported through operator[] gives an empty
    // string; the stop test relies on that for rows 3 and 4.
    QMap<int, QString> statuses;
    QList<std::pair<int, int>> batches;
    QList<int> percents;
    std::function<void(int)> onBatch;

    void setBatch(int entry, int count) override
    {
        batches << std::pair{entry, count};
        if (onBatch)
            onBatch(entry);
    }
    void setRowStatus(int row, const QString& status) override { statuses[row] = status; }
    void setRunPercent(int percent) override { percents << percent; }
};

// Keeps everything after the first '=' of the trimmed probe text. For example,
// format_name=matroska,webm gives matroska,webm.
QString ContainerOf(const QString& path)
{
    return ProbeWithFfprobe(path, "format=format_name").trimmed().section('=', 1);
}

} // namespace

class ConvertJobTest : public RunDirectoryFixture
{
protected:
    void SetUp() override
    {
        RunDirectoryFixture::SetUp();
        // Blanks, CJK characters and quotes in every path.
        m_sources = path("源 文件 'a' \"b\"");
        m_out = path("输出 目录");
        QDir().mkpath(m_sources);
    }
    // Makes the clip only when the file is missing, so asking twice for one name returns the same
    // file. A failed MakeClip is reported, but the path is still returned.
    QString source(const QString& name)
    {
        const QString file = m_sources + "/" + name;
        if (!QFileInfo::exists(file)) {
            EXPECT_TRUE(MakeClip(file)) << name.toStdString();
        }
        return file;
    }
    // Only the target, the save folder and the tool folder are set; every other field keeps its
    // ConvertOptions default for tests to change.
    ConvertOptions options(const QString& format)
    {
        ConvertOptions options;
        options.targetFormat = format;
        options.saveFolder = m_out;
        options.toolFolder = path("bin");
        return options;
    }
    // Each call builds a new runner and job, but the view and the stop token are members. Their
    // records, and any stop request, therefore carry across calls within one test.
    QList<ConvertEntryResult> run(const QStringList& sources, const ConvertOptions& options)
    {
        ProcessToolRunner runner(TestToolPath(), path("bin"));
        ConvertJob job(runner, m_view, m_stop);
        return job.Run(sources, options);
    }

    QString m_sources;
    QString m_out;
    RecordingView m_view;
    StopToken m_stop;
};

// Each target from every common source: a whole file in the target's container.
struct TargetCase
{
    const char* format;
    const char* container; // as the reader names it
};

class ConvertTargetTest : public ConvertJobTest, public ::testing::WithParamInterface<TargetCase>
{
};

// One job converts five sources in different containers, an mp3 among them, into the parameter's
// target.
TEST_P(ConvertTargetTest, EveryCommonSourceGivesItsContainer)
{
    const QString format = GetParam().format;
    const QStringList sources{source("甲 clip.mp4"), source("乙 clip.mkv"), source("丙 clip.ts"),
                              source("丁 clip.avi"), source("戊 clip.mp3")};
    const QList<ConvertEntryResult> results = run(sources, options(format));
    ASSERT_EQ(results.size(), sources.size());
    for (const ConvertEntryResult& result : results) {
        SCOPED_TRACE(result.source.toStdString());
        EXPECT_TRUE(result.succeeded);
        EXPECT_EQ(result.status, RunStatus::Done);
        // The output is named after the source without its last suffix: "甲 clip.mp4" into mkv
        // gives "甲 clip.mkv".
        EXPECT_EQ(QFileInfo(result.output).fileName(),
                  QFileInfo(result.source).completeBaseName() + "." + format);
        // The comparison uses the name the reader reports. mp4 and mov report the same list, so
        // this check cannot tell them apart.
        EXPECT_EQ(ContainerOf(result.output), GetParam().container);
        EXPECT_EQ(RunFfmpeg({"-v", "error", "-i", result.output, "-f", "null", "-"}), 0);
    }
    // The last percent the job reports must be 100.
    EXPECT_EQ(m_view.percents.last(), 100);
}

// The last argument names each instance after its format, so the suffixes are mp4, flv and so on.
INSTANTIATE_TEST_SUITE_P(Targets, ConvertTargetTest,
                         ::testing::Values(TargetCase{"mp4", "mov,mp4,m4a,3gp,3g2,mj2"},
                                           TargetCase{"flv", "flv"},
                                           TargetCase{"mov", "mov,mp4,m4a,3gp,3g2,mj2"},
                                           TargetCase{"mkv", "matroska,webm"},
                                           TargetCase{"ts", "mpegts"}, TargetCase{"wmv", "asf"},
                                           TargetCase{"mp3", "mp3"}),
                         [](const auto& info) { return std::string(info.param.format); });

TEST_F(ConvertJobTest, BesideSourceNamesTheOutputNew)
{
    // BesideSource writes into the source's own folder and adds _new to the name: a.mp4 into flv
    // gives a_new.flv.
    ConvertOptions beside = options("flv");
    beside.savePlace = SavePlace::BesideSource;
    const QList<ConvertEntryResult> results = run({source("a.mp4")}, beside);
    ASSERT_TRUE(results.value(0).succeeded);
    EXPECT_EQ(results[0].output, m_sources + "/a_new.flv");
    EXPECT_TRUE(QFileInfo::exists(m_sources + "/a_new.flv"));
}

TEST_F(ConvertJobTest, PlaylistToMp3LeavesNoTemporaryFile)
{
    const QString playlistFolder = path("直播 list");
    QDir().mkpath(playlistFolder);
    // Builds a local HLS playlist from a clip, with 1 s segments and every segment kept in the
    // list (list size 0), in a folder whose name has a blank.
    ASSERT_EQ(RunFfmpeg({"-v", "error", "-i", source("live.mp4"), "-c", "copy", "-f", "hls",
                         "-hls_time", "1", "-hls_list_size", "0", playlistFolder + "/list.m3u8"}),
              0);
    const QList<ConvertEntryResult> results = run({playlistFolder + "/list.m3u8"}, options("mp3"));
    ASSERT_TRUE(results.value(0).succeeded) << results.value(0).status.toStdString();
    EXPECT_EQ(ContainerOf(m_out + "/list.mp3"), "mp3");
    // A playlist turned into mp3 goes through an intermediate named after the playlist plus
    // tmp.mp4, as the command rows below show for an address. That file must be gone after
    // success.
    EXPECT_FALSE(QFileInfo::exists(m_out + "/listtmp.mp4"));
    EXPECT_EQ(QDir(m_out).entryList(QDir::Files), QStringList{"list.mp3"});
}

TEST_F(ConvertJobTest, FailedEntriesKeepAFailureWordAndTheJobGoesOn)
{
    const QString corrupt = m_sources + "/坏 文件.mp4";
    QFile file(corrupt);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, '\x01')); // bytes, not text: as a download cut short looks
    file.close();
    ConvertOptions withDelete = options("mkv");
    withDelete.deleteSource = true;
    // Three entries in order: a name that was never created, the corrupt file and a good clip, all
    // with source deletion on.
    const QList<ConvertEntryResult> results =
        run({m_sources + "/无.mp4", corrupt, source("好.mp4")}, withDelete);
    ASSERT_EQ(results.size(), 3);
    // The missing file gets the run's missing-file status, both in its result and in the view's
    // row 0.
    EXPECT_EQ(results[0].status, RunStatus::FileMissing);
    EXPECT_EQ(m_view.statuses[0], RunStatus::FileMissing);
    EXPECT_FALSE(results[1].succeeded);
    // A file the tool cannot read is taken for one that did not finish downloading.
    EXPECT_EQ(results[1].status, ConvertStatus::SourceIncomplete);
    EXPECT_EQ(m_view.statuses[1], ConvertStatus::SourceIncomplete);
    // The log's reason starts with the same word as the row's status.
    EXPECT_TRUE(results[1].log.reason.startsWith("源文件不完整"))
        << results[1].log.reason.toStdString();
    EXPECT_TRUE(QFileInfo::exists(corrupt)) << "a source whose conversion failed is kept";
    EXPECT_FALSE(QFileInfo::exists(m_out + "/坏 文件.mkv")) << "no broken output is left";
    // The good clip still converts after two failures, and it is the only source deleted.
    EXPECT_TRUE(results[2].succeeded);
    EXPECT_EQ(m_view.statuses[2], RunStatus::Done);
    EXPECT_FALSE(QFileInfo::exists(m_sources + "/好.mp4")) << "a converted source is deleted";
}

TEST_F(ConvertJobTest, AnOutputNamedAsItsSourceGetsAFreeNameAndDeletionWaitsForIt)
{
    // Saving into the source folder with the source's own extension would put the output on the
    // source itself.
    const QString clip = source("同 名.mkv");
    ConvertOptions same = options("mkv");
    same.saveFolder = m_sources;
    same.deleteSource = true;
    const QList<ConvertEntryResult> results = run({clip}, same);
    ASSERT_TRUE(results.value(0).succeeded) << results.value(0).status.toStdString();
    // The job takes the first free numbered name instead and adds a note with the fixed phrase
    // checked below.
    EXPECT_EQ(results[0].output, m_sources + "/同 名 (2).mkv");
    EXPECT_TRUE(results[0].note.contains("源文件不会被覆盖"));
    EXPECT_EQ(ContainerOf(results[0].output), "matroska,webm");
    // Deletion waits for the new file, so afterwards the folder holds only the numbered output.
    EXPECT_EQ(QDir(m_sources).entryList(QDir::Files), QStringList{"同 名 (2).mkv"});
}

TEST_F(ConvertJobTest, StopDuringThirdOfFiveFinishesItAndLeavesTheRest)
{
    QStringList sources;
    for (int i = 1; i <= 5; ++i)
        sources << source(QString("第%1个.mp4").arg(i));
    // Batch entries count from 1. Asking to stop at entry 3 must let the third file finish (row
    // index 2 is Done), while rows 3 and 4 are never reported.
    m_view.onBatch = [this](int entry) {
        if (entry == 3)
            m_stop.requestStop();
    };
    const QList<ConvertEntryResult> results = run(sources, options("mkv"));
    EXPECT_EQ(results.size(), 3);
    EXPECT_EQ(m_view.statuses[2], RunStatus::Done);
    EXPECT_EQ(m_view.statuses[3], "");
    EXPECT_EQ(m_view.statuses[4], "");
    // The last batch call is (3, 5): the count covers the whole list, and no call is made for
    // entry 4.
    EXPECT_EQ(m_view.batches.last(), (std::pair{3, 5}));
}

// What the tool prints about a source: a picture of the codec, with sound of the codec.
QString Described(const QString& video, const QString& audio, const QString& extra = {})
{
    // Builds console text about a 2 s input: an optional 320x240 video line with the given codec,
    // then the extra lines, then an optional mono audio line, then the Output marker. An empty
    // video codec gives a sound-only source, like an mp3.
    QString text = "Input #0, x, from 'a':\n  Duration: 00:00:02.00, start: 0.000000\n";
    if (!video.isEmpty())
        text += "  Stream #0:0: Video: " + video + ", yuv420p, 320x240 [SAR 1:1 DAR 4:3]\n";
    text += extra;
    if (!audio.isEmpty())
        text += "  Stream #0:1: Audio: " + audio + ", 44100 Hz, mono\n";
    return text + "Output #0";
}

// Plans each row, replaces the source facts with ones parsed from the described text, and compares
// the exact text of every command built.
TEST(ConvertCommands, EachSourceAndTargetGetsItsCommands)
{
    struct Case
    {
        QString source, format;
        SavePlace place;
        QString described;
        QStringList texts;
    };
    // Passed as the global tool options, so it heads each expected command.
    const QString opts = " -threads 2";
    // Optional video and audio maps. 0:V leaves out attached pictures, and the ? lets a missing
    // stream pass.
    const QString maps = " -map 0:V? -map 0:a?";
    // The scale rounds each side down to even. A 321×241 picture gives trunc(160.5)*2 = 320 by
    // trunc(120.5)*2 = 240.
    const QString encode =
        " -vcodec libx264 -pix_fmt yuv420p -vf scale=trunc(iw/2)*2:trunc(ih/2)*2";
    const QString h264 = Described("h264", "aac");
    // The rows show that flv maps only the first video and audio stream, and that mp4 and flv
    // targets add aac_adtstoasc. A wmv source into mp4 and an mp3 into wmv set only the container.
    // An mp4 into mp3 sets 128k audio with no maps. Subtitles into mp4 become mov_text. A playlist
    // address gets a 30 s read timeout (30000000 µs), and into mp3 it takes two commands through
    // livetmp.mp4. Saved beside its source, a playlist address lands in the tool folder.
    const Case cases[] = {
        {"/v/a.mp4",
         "flv",
         SavePlace::BesideSource,
         h264,
         {opts + R"( -i "/v/a.mp4" -map 0:V:0? -map 0:a:0?)" +
          R"( -vcodec copy -acodec copy -y -bsf:a aac_adtstoasc "/v/a_new.flv")"}},
        {"/v/a.mp4",
         "mp4",
         SavePlace::IntoFolder,
         h264,
         {opts + R"( -i "/v/a.mp4")" + maps +
          R"( -vcodec copy -y -bsf:a aac_adtstoasc "/out/a.mp4")"}},
        {"/v/a.avi",
         "mkv",
         SavePlace::IntoFolder,
         Described("mpeg4", "mp3"),
         {opts + R"( -i "/v/a.avi")" + maps + R"( -vcodec copy -y "/out/a.mkv")"}},
        {"/v/clip.TS",
         "mp4",
         SavePlace::IntoFolder,
         h264,
         {opts + R"( -i "/v/clip.TS")" + maps + R"( -vcodec copy -y "/out/clip.mp4")"}},
        {"/v/song.wmv",
         "mp4",
         SavePlace::IntoFolder,
         Described("wmv2", "wmav2"),
         {opts + R"( -i "/v/song.wmv")" + maps + R"( -f mp4 -y "/out/song.mp4")"}},
        {"/v/song.mp3",
         "wmv",
         SavePlace::IntoFolder,
         Described("", "mp3"),
         {opts + R"( -i "/v/song.mp3")" + maps + R"( -f asf -y "/out/song.wmv")"}},
        {"/v/a.mp4",
         "mp3",
         SavePlace::IntoFolder,
         h264,
         {opts + R"( -i "/v/a.mp4" -b:a 128k -f mp3 -y "/out/a.mp3")"}},
        // Pictures a transport stream cannot carry as they are, and a phone's turned picture
        // in a container that loses the turn, are encoded upright.
        {"/v/a.webm",
         "ts",
         SavePlace::IntoFolder,
         Described("vp9", "opus"),
         {opts + R"( -i "/v/a.webm")" + maps + encode + R"( -f mpegts -y "/out/a.ts")"}},
        {"/v/phone.mp4",
         "mkv",
         SavePlace::IntoFolder,
         Described("h264", "aac",
                   "    Side data:\n      displaymatrix: rotation of -90.00 degrees\n"),
         {opts + R"( -i "/v/phone.mp4")" + maps + encode +
          R"( -acodec copy -f matroska -y "/out/phone.mkv")"}},
        {"/v/phone.mp4",
         "mp4",
         SavePlace::IntoFolder,
         Described("h264", "aac",
                   "    Side data:\n      displaymatrix: rotation of -90.00 degrees\n"),
         {opts + R"( -i "/v/phone.mp4")" + maps +
          R"( -vcodec copy -y -bsf:a aac_adtstoasc "/out/phone.mp4")"}},
        {"/v/subs.mkv",
         "mp4",
         SavePlace::IntoFolder,
         Described("h264", "aac", "  Stream #0:2: Subtitle: subrip\n"),
         {opts + R"( -i "/v/subs.mkv")" + maps +
          R"( -map 0:s -c:s mov_text -vcodec copy -y -bsf:a aac_adtstoasc "/out/subs.mp4")"}},
        {"http://h/x/live.m3u8?k=1",
         "mp3",
         SavePlace::IntoFolder,
         h264,
         {opts +
              R"( -rw_timeout 30000000 -i "http://h/x/live.m3u8?k=1" -vn -acodec copy -absf aac_adtstoasc -y "/out/livetmp.mp4")",
          opts + R"( -rw_timeout 30000000 -i "/out/livetmp.mp4" -f mp3 -y "/out/live.mp3")"}},
        {"http://h/x/live.m3u8",
         "mp4",
         SavePlace::BesideSource,
         h264,
         {opts +
          R"( -rw_timeout 30000000 -i "http://h/x/live.m3u8" -vcodec copy -acodec copy -absf aac_adtstoasc -y "/bin/live_new.mp4")"}},
        {"http://h/x/live.m3u8",
         "ts",
         SavePlace::IntoFolder,
         h264,
         {opts +
          R"( -rw_timeout 30000000 -i "http://h/x/live.m3u8" -vcodec copy -acodec copy -y "/out/live.ts")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.source + " " + c.format).toStdString());
        ConvertOptions options;
        options.targetFormat = c.format;
        options.savePlace = c.place;
        options.saveFolder = "/out";
        options.toolFolder = "/bin";
        options.globalToolOptions = opts;
        // The source paths do not exist; the facts the commands use come from the described text
        // set on the next line.
        ConvertPlan plan = PlanConversion(c.source, options);
        plan.sourceFacts = InputFactsOf(c.described);
        QStringList texts;
        // A plan that encodes video, such as VP9 into ts or a turned phone picture into mkv, is
        // compared through the fallback commands; every other plan goes through the plain ones.
        for (const ToolCommand& command :
             plan.encodesVideo() ? ConvertFallbackCommands(plan) : ConvertCommands(plan))
            texts << command.text();
        EXPECT_EQ(texts, c.texts);
    }
}

TEST(ConvertCommands, PlaylistsAreNamedByTheirEnd)
{
    // A playlist path ends in .m3u8 in any letter case, and a query may follow. .m3u8 elsewhere in
    // a file or folder name does not count.
    EXPECT_TRUE(IsPlaylistPath("http://h/a/live.m3u8"));
    EXPECT_TRUE(IsPlaylistPath("http://h/a/live.M3U8?token=1"));
    EXPECT_TRUE(IsPlaylistPath("/v/list.m3u8"));
    EXPECT_FALSE(IsPlaylistPath("/v/my.m3u8.notes.mp4"));
    EXPECT_FALSE(IsPlaylistPath("http://h/a.m3u8x/video.mp4"));
}

TEST(ConvertCommands, StreamHostRewriteIsOffUnlessBothHostsAreNamed)
{
    const QString address = "https://cdn1.example.com/live/a.m3u8?token=1";
    // Nothing is rewritten when the pair is empty or the new host is empty. With both given, the
    // part before .example.com/ becomes cdn9 and the query is dropped. The uppercase-host mp4
    // address comes back unchanged.
    EXPECT_EQ(RewriteStreamAddress(address, {}), address);
    EXPECT_EQ(RewriteStreamAddress(address, {".example.com/", ""}), address);
    EXPECT_EQ(RewriteStreamAddress(address, {".example.com/", "cdn9"}),
              "https://cdn9.example.com/live/a.m3u8");
    EXPECT_EQ(RewriteStreamAddress("https://CDN1.example.com/a.mp4", {".example.com/", "cdn9"}),
              "https://CDN1.example.com/a.mp4");
}

TEST(M3u8Collector, PicksPlaylistAddressesOutOfCopiedText)
{
    struct Case
    {
        QString copied;
        QString box;
        QString collected;
    };
    // Each collected address ends with \r\n, in first-seen order. Repeats are dropped, and so are
    // addresses already in the box. A tab inside an address is removed, and a quote, semicolon or
    // comma ends one. Addresses that differ only by a query or a trailing x are kept separately.
    const Case cases[] = {
        {"看 http://a.cn/1.m3u8 和 https://b.cn/2.M3U8?x=1 以及 http://a.cn/1.m3u8 再见", "",
         "http://a.cn/1.m3u8\r\nhttps://b.cn/2.M3U8?x=1\r\n"},
        {"http://a.cn/\tsplit.m3u8", "", "http://a.cn/split.m3u8\r\n"},
        {R"(<video src="http://a.cn/live.m3u8" type="x">)", "", "http://a.cn/live.m3u8\r\n"},
        {"http://a.cn/a.m3u8;charset=x,http://a.cn/b.m3u8", "",
         "http://a.cn/a.m3u8\r\nhttp://a.cn/b.m3u8\r\n"},
        {"http://a.cn/1.m3u8", "http://a.cn/1.m3u8\n", ""},
        {"http://a.cn/1.mp4 no playlists", "", ""},
        // Whole addresses: one that another contains is an address of its own.
        {"http://a.cn/1.m3u8x http://a.cn/1.m3u8", "",
         "http://a.cn/1.m3u8x\r\nhttp://a.cn/1.m3u8\r\n"},
        {"http://h.cn/ep3/index.m3u8?token=abc http://h.cn/EP1/index.m3u8 "
         "http://h.cn/ep3/index.m3u8",
         "",
         "http://h.cn/ep3/index.m3u8?token=abc\r\nhttp://h.cn/EP1/index.m3u8\r\nhttp://h.cn/ep3/"
         "index.m3u8\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copied.toStdString());
        EXPECT_EQ(CollectPlaylistAddresses(c.copied, c.box), c.collected);
    }
    // With true, the listed addresses stay and the text's lines are added after them, skipping
    // blank lines and any line equal to a listed address ignoring case. With false, the list is
    // replaced by the text's addresses.
    EXPECT_EQ(TransferAddresses({"HTTP://A.cn/1.m3u8"},
                                "http://a.cn/1.m3u8\nhttp://a.cn/2.m3u8\n\n", true),
              (QStringList{"HTTP://A.cn/1.m3u8", "http://a.cn/2.m3u8"}));
    EXPECT_EQ(TransferAddresses({"/v/old.mp4"}, "http://a.cn/2.m3u8\r\n", false),
              QStringList{"http://a.cn/2.m3u8"});
    // A pasted page gives its addresses, not its lines.
    EXPECT_EQ(TransferAddresses({}, "版权所有 © 2024\n<video src=\"http://a.cn/v.m3u8\">\n", false),
              QStringList{"http://a.cn/v.m3u8"});
}
