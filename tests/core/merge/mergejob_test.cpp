/*
 * Tests the merge job, which joins videos of a first list with videos of a second list into one
 * output per pair or per joined group, both through MergeJob and through the command line. The
 * fixture's merge fills in the save, run and log folders, builds a ProcessToolRunner and runs a
 * MergeJob that reports to m_view and watches m_stop. Both members live for the whole test, so
 * what the view records gathers across every merge call within one test. Other checks cover output
 * names, sizes, orientation, transitions, failures, stopping, and the helpers that name
 * transitions and place cross-fades.
 */
#include "edit/editcontrols.h"
#include "edit/editoptions.h"
#include "edit/filtergraphs.h"
#include "merge/mergejob.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// Keeps what the job reports: each batch step, each row's duration per list, and the status of
// failed outputs of the second list; progress percentages are dropped.
struct RecordingMergeView : MergeView
{
    QList<std::pair<int, int>> batches;
    QMap<int, QString> firstDurations;
    QMap<int, QString> secondDurations;
    QMap<int, QString> secondFailures;
    // Called after the step is recorded, so a test can act at a chosen entry, such as asking to
    // stop.
    std::function<void(int)> onBatch;

    void setBatch(int entry, int count) override
    {
        // Recorded as (entry, count); a run of four outputs ends with (4, 4), so entries count
        // from 1.
        batches << std::pair{entry, count};
        if (onBatch)
            onBatch(entry);
    }
    void setRunPercent(int) override {}
    void setDuration(List list, int row, const QString& duration) override
    {
        (list == List::First ? firstDurations : secondDurations)[row] = duration;
    }
    // Only failures reported against the second list are kept.
    void setOutputFailed(List list, int row, const QString& status, const EntryLog&) override
    {
        if (list == List::Second)
            secondFailures[row] = status;
    }
};

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Size(const QString& path)
{
    // ffprobe prints width and height on separate lines; simplified joins them with a space,
    // giving "width=320 height=240", and the first two fields are kept.
    return ProbeWithFfprobe(path, "stream=width,height").simplified().section(' ', 0, 1);
}

} // namespace

class MergeJobTest : public RunDirectoryFixture
{
public:
    // The settings arrive by value; the save folder, whose name has a space, the run directory and
    // the logs folder are set here, so a test sets only what it checks.
    QList<MergeOutputResult> merge(const QStringList& first, const QStringList& second,
                                   MergeSettings settings)
    {
        settings.saveFolder = path("出 口");
        settings.runDirectory = runDirectory();
        settings.logsFolder = path("logs");
        ProcessToolRunner runner(TestToolPath(), path("bin"));
        MergeJob job(runner, m_view, m_stop);
        return job.Run(first, second, settings);
    }
    QStringList names(const QList<MergeOutputResult>& results) const
    {
        QStringList made;
        for (const MergeOutputResult& result : results)
            made << QFileInfo(result.output).fileName();
        return made;
    }

    RecordingMergeView m_view;
    StopToken m_stop;
};

TEST_F(MergeJobTest, EveryFirstWithEverySecondInOrderAtTheFirstSize)
{
    const QString a1 = path("甲 'one'.mp4");
    const QString a2 = path("乙.mp4");
    ASSERT_TRUE(MakeClip(a1, 1));
    ASSERT_TRUE(MakeClip(a2, 2));
    const QString b1 = Corpus::PhoneClip(path("手机.mp4")); // 176×320 upright
    const QString b2 = Corpus::Silent(path("无声.mp4"));
    ASSERT_FALSE(b1.isEmpty() || b2.isEmpty());
    MergeSettings settings;
    settings.targetFormat = "mkv";
    const QList<MergeOutputResult> results = merge({a1, a2}, {b1, b2}, settings);
    ASSERT_EQ(results.size(), 4);
    // Two first and two second videos give 2 × 2 outputs, named first index, second index, then
    // the first video's base name with its quotes and spaces kept.
    EXPECT_EQ(names(results),
              (QStringList{"1_1_甲 'one'.mkv", "1_2_甲 'one'.mkv", "2_1_乙.mkv", "2_2_乙.mkv"}));
    for (const MergeOutputResult& result : results) {
        SCOPED_TRACE(result.output.toStdString());
        EXPECT_TRUE(result.succeeded) << result.log.reason.toStdString();
        EXPECT_EQ(result.status, "任务完成");
        EXPECT_EQ(Size(result.output), "width=320 height=240") << "the first unit's size";
        EXPECT_TRUE(ProbeWithFfprobe(result.output, "stream=codec_type").contains("audio"));
    }
    // 1 s of a1 plus the phone clip's 2 s gives 3 s; 2 s of a2 plus the 2 s silent clip gives 4 s.
    EXPECT_NEAR(SecondsOf(results[0].output), 3.0, 0.2);
    EXPECT_NEAR(SecondsOf(results[3].output), 4.0, 0.2);
    EXPECT_EQ(m_view.batches.last(), (std::pair{4, 4}));
    // Durations read hh:mm:ss, and rows count from 0, unlike batch entries.
    EXPECT_EQ(m_view.firstDurations[1], "00:00:02");
    EXPECT_EQ(m_view.secondDurations[0], "00:00:02");
    EXPECT_TRUE(QDir(runDirectory()).entryList({"v_temp*"}, QDir::Dirs).isEmpty())
        << "the work folders go, inside the run directory";
}

TEST_F(MergeJobTest, TheOutputsTakeTheOrientationAsked)
{
    const QString phone = Corpus::PhoneClip(path("phone.mp4")); // 176×320 upright
    const QString wide = path("wide.mp4");                      // 320×240
    ASSERT_FALSE(phone.isEmpty());
    ASSERT_TRUE(MakeClip(wide, 1));
    using Orientation = MergeSettings::Orientation;
    const struct
    {
        const char* name;
        Orientation orientation;
        QString first;
        QString size;
    } cases[] = {
        {"follow the first (portrait)", Orientation::FollowFirst, phone, "width=176 height=320"},
        {"landscape from a portrait first", Orientation::Landscape, phone, "width=320 height=176"},
        {"portrait from a portrait first", Orientation::Portrait, phone, "width=176 height=320"},
        {"portrait from a landscape first", Orientation::Portrait, wide, "width=240 height=320"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(path("出 口")).removeRecursively();
        MergeSettings settings;
        settings.targetFormat = "mkv";
        settings.orientation = c.orientation;
        const QString second = c.first == phone ? wide : phone;
        const QList<MergeOutputResult> results = merge({c.first}, {second}, settings);
        ASSERT_EQ(results.size(), 1);
        EXPECT_TRUE(results[0].succeeded) << results[0].log.reason.toStdString();
        EXPECT_EQ(Size(results[0].output), c.size);
    }
    // Turned and joined with a transition: the first video's rate is kept.
    const QString fast = path("fast.mp4");
    // A 30-pictures-a-second portrait clip, turned to landscape and joined to the wide clip with
    // transition 1; the output must keep 30/1.
    ASSERT_EQ(
        RunFfmpeg({"-v", "error", "-f", "lavfi", "-i", "testsrc=size=176x320:rate=30:duration=2",
                   "-f", "lavfi", "-i", "sine=duration=2", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                   "-c:a", "aac", "-shortest", "-y", fast}),
        0);
    QDir(path("出 口")).removeRecursively();
    MergeSettings settings;
    settings.targetFormat = "mkv";
    settings.orientation = Orientation::Landscape;
    settings.transition = true;
    settings.transitionIndex = 1;
    const QList<MergeOutputResult> joined = merge({fast}, {wide}, settings);
    ASSERT_EQ(joined.size(), 1);
    EXPECT_TRUE(joined[0].succeeded) << joined[0].log.reason.toStdString();
    EXPECT_TRUE(ProbeWithFfprobe(joined[0].output, "stream=r_frame_rate").contains("30/1"))
        << ProbeWithFfprobe(joined[0].output, "stream=r_frame_rate").toStdString();
}

TEST_F(MergeJobTest, JoinAllTitlesTransitionsAndFailures)
{
    const QString a1 = path("a1.mp4");
    const QString a2 = path("a2.mp4");
    const QString b1 = path("b1.mp4");
    ASSERT_TRUE(MakeClip(a1, 3)); // exactly 3.00 s: the cross-fade must start before its end
    ASSERT_TRUE(MakeClip(a2, 1));
    ASSERT_TRUE(MakeClip(b1, 2));
    const QString broken = Corpus::Truncated(path("坏.mkv"));

    MergeSettings settings;
    // With joinAllFirst, both first videos form one part, so every output has first index 1 and
    // there is one output per second video; titles come from the second videos.
    settings.joinAllFirst = true;
    settings.titleFrom = MergeSettings::TitleFrom::Second;
    settings.transition = true;
    settings.transitionIndex = 9; // slideleft
    const QList<MergeOutputResult> results = merge({a1, a2}, {b1, broken, b1}, settings);
    ASSERT_EQ(results.size(), 3);
    EXPECT_EQ(names(results), (QStringList{"1_1_b1.mp4", "1_2_坏.mp4", "1_3_b1.mp4"}));
    EXPECT_TRUE(results[0].succeeded) << results[0].log.reason.toStdString();
    // 3 + 1 s of first videos and 2 s of the second, overlapping by the 1 s transition.
    EXPECT_NEAR(SecondsOf(results[0].output), 5.0, 0.2) << "all first videos, then the second";
    EXPECT_TRUE(ProbeWithFfprobe(results[0].output, "stream_disposition=attached_pic")
                    .contains("attached_pic=1"))
        << "an MP4 with a transition has a cover";
    // The truncated second video fails only its own output: the job goes on, the third output
    // succeeds, and the failed one leaves no file.
    EXPECT_FALSE(results[1].succeeded);
    EXPECT_EQ(results[1].status, "合并失败");
    EXPECT_TRUE(results[1].log.reason.contains("坏.mkv")) << "the reason names the source";
    EXPECT_EQ(m_view.secondFailures[1], "合并失败");
    EXPECT_FALSE(QFileInfo::exists(results[1].output)) << "no partial output";
    EXPECT_TRUE(results[2].succeeded);

    // Titles that give one name twice: the later output gets a free one.
    settings = MergeSettings();
    settings.titleFrom = MergeSettings::TitleFrom::Second;
    settings.joinAllFirst = true;
    settings.targetFormat = "ts";
    const QList<MergeOutputResult> same = merge({a2}, {b1, b1}, settings);
    ASSERT_EQ(same.size(), 2);
    // The same title twice still gives two names, told apart by the second index.
    EXPECT_EQ(names(same), (QStringList{"1_1_b1.ts", "1_2_b1.ts"}));
}

TEST_F(MergeJobTest, StopAfterTheOutputInProgress)
{
    const QString a = path("a.mp4");
    ASSERT_TRUE(MakeClip(a, 1));
    // Asking to stop when the second output's step is reported still lets that output finish, and
    // no third starts, so two of the four results come back.
    m_view.onBatch = [this](int entry) {
        if (entry == 2)
            m_stop.requestStop();
    };
    MergeSettings settings;
    settings.targetFormat = "mkv";
    const QList<MergeOutputResult> results = merge({a, a}, {a, a}, settings);
    EXPECT_EQ(results.size(), 2);
    EXPECT_TRUE(results.value(1).succeeded);
}

TEST(MergeTransitions, ListsNamesAndOffsets)
{
    // Each path goes in single quotes, an inner quote is written as '\'', and every line ends in
    // CR LF.
    EXPECT_EQ(ConcatList({"/a/it's.mkv", "/b/x.mkv"}),
              "file '/a/it'\\''s.mkv'\r\nfile '/b/x.mkv'\r\n");
    // Index 0 is the random choice: over 200 draws, more than 10 names must appear.
    EXPECT_EQ(TransitionName(9), "slideleft");
    EXPECT_EQ(TransitionName(31), "radial");
    // The window's list: "随机特效" first, then item k is the table's entry k.
    const QStringList items = EditOptions::ChoiceItems(EditControl::kMergeTransition);
    // 32 items: the random choice at 0 and 31 named transitions whose list index is their table
    // index, up to 31 for radial.
    ASSERT_EQ(items.size(), 32);
    EXPECT_EQ(items[0], "随机特效");
    EXPECT_EQ(TransitionName(static_cast<int>(items.indexOf("渐黑切换"))), "fadeblack");
    EXPECT_EQ(TransitionName(static_cast<int>(items.indexOf("渐变渐入"))), "fade");
    EXPECT_EQ(TransitionName(static_cast<int>(items.indexOf("向左滑动"))), "slideleft");
    QSet<QString> drawn;
    for (int i = 0; i < 200; ++i)
        drawn.insert(TransitionName(0));
    EXPECT_GT(drawn.size(), 10) << "random draws vary";
    // The offset is the first part's picture less the transition, which shortens to fit the
    // shorter part and below a fifth of a second gives way to a plain join.
    struct Case
    {
        double first, second, wanted;
        double offset, duration;
    };
    // Traced: 12.8 and 5 with 1 s wanted give offset 11.8; a 0.6 s second shortens the fade to 0.6
    // and the offset to 2.4; a 0.5 s first gives a 0.5 s fade at 0; a 0.1 s second gives a plain
    // join at 3.0; 5 and 5 with 2 s wanted give offset 3.
    for (const Case& c : {Case{12.8, 5, 1, 11.8, 1}, Case{3.0, 3, 1, 2, 1}, Case{3.5, 3, 1, 2.5, 1},
                          Case{3.0, 0.6, 1, 2.4, 0.6}, Case{0.5, 3, 1, 0, 0.5},
                          Case{3.0, 0.1, 1, 3.0, 0}, Case{5.0, 5, 2, 3, 2}}) {
        SCOPED_TRACE(c.first);
        const CrossFade fade = CrossFadeOf(c.first, c.second, c.wanted);
        EXPECT_NEAR(fade.offset, c.offset, 1e-9);
        EXPECT_NEAR(fade.duration, c.duration, 1e-9);
        EXPECT_EQ(fade.isPlain(), c.duration == 0);
    }
    // Seconds for a filter argument have no trailing zeros, and 0.6004 is written as 0.6.
    EXPECT_EQ(FilterSeconds(2.5), "2.5");
    EXPECT_EQ(FilterSeconds(3), "3");
    EXPECT_EQ(FilterSeconds(0.6004), "0.6");
    for (const auto& [seconds, split] : {std::pair{61.0, 30}, std::pair{62.0, 32},
                                         std::pair{5.0, 2}, std::pair{2.0, 1}, std::pair{1.0, 0}}) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(TransitionSplit(seconds), split);
    }
    // The edit's random transition: drawn per video, the same for the same file every time.
    QSet<QString> names;
    for (int i = 0; i < 100; ++i) {
        const QString source = QString("/videos/%1.mp4").arg(i);
        // The draw depends only on the path: the same path gives the same name and fade length, an
        // even count of pictures from 10 to 20.
        const TransitionPlace place = RandomTransitionPlace(source, 12);
        EXPECT_TRUE(place.shows && place.why.isEmpty());
        EXPECT_TRUE(place.fadeFrames >= 10 && place.fadeFrames <= 20 && place.fadeFrames % 2 == 0)
            << place.fadeFrames;
        const TransitionPlace again = RandomTransitionPlace(source, 12);
        EXPECT_EQ(again.name, place.name);
        EXPECT_EQ(again.fadeFrames, place.fadeFrames);
        names.insert(place.name);
    }
    EXPECT_GT(names.size(), 5) << "videos get different transitions";
    // A piece of a 12 s video (split at 6 s, the cross-fade from 4 s) in its own timeline.
    const QString video = "/videos/v.mp4";
    // A 5 s piece from 2 s of a 12 s video: the split at 6 s lands at 4 s of the piece and the
    // fade start at 4 s lands at 2 s; the name matches the whole video's draw.
    const TransitionPlace within = RandomTransitionPlace(video, 5, 12, 2);
    EXPECT_TRUE(within.shows);
    EXPECT_DOUBLE_EQ(within.split, 4);
    EXPECT_DOUBLE_EQ(within.fade.offset, 2);
    EXPECT_EQ(within.name, RandomTransitionPlace(video, 12).name);
    // Pieces 0–3 s and 7–12 s hold neither the fade start at 4 s nor the split at 6 s and stay
    // quiet; 5–10 s holds only the split and 3–5 s only the fade start, and both give a reason.
    for (const auto& [seconds, offset, why] :
         {std::tuple{3.0, 0.0, false}, std::tuple{5.0, 7.0, false}, std::tuple{5.0, 5.0, true},
          std::tuple{2.0, 3.0, true}}) {
        SCOPED_TRACE(offset);
        const TransitionPlace place = RandomTransitionPlace(video, seconds, 12, offset);
        EXPECT_FALSE(place.shows);
        EXPECT_EQ(!place.why.isEmpty(), why) << "a piece with a part of it cannot show it";
    }
    EXPECT_TRUE(RandomTransitionPlace(video, 1.5).why.contains("太短"));
}

TEST_F(MergeJobTest, CommandLineMergeCountsFailures)
{
    const QString a = path("a.mp4");
    ASSERT_TRUE(MakeClip(a, 1));
    // An upper-case format is accepted; the missing second video fails its own output, so the run
    // exits 1 while the first pair succeeds.
    const CliRun run = RunCli({"merge", "--format", "MKV", "--out", path("出"), "--transition",
                               "none", a, "--second", a, path("无.mp4")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "1 / 2\t任务完成\t" + path("出/1_1_a.mkv") + "\n2 / 2\t合并失败\t" +
                           path("出/1_2_a.mkv") + "\n");
    EXPECT_TRUE(run.err.contains("No such file")) << run.err.toStdString();
    // merge without --second exits with 2.
    EXPECT_EQ(RunCli({"merge", a}).exitCode, 2);
}

TEST_F(MergeJobTest, CommandLineMergeSideBySideGivesTheSameOutputsAndLines)
{
    const QString a = path("a.mp4");
    const QString b = path("b.mp4");
    ASSERT_TRUE(MakeClip(a, 1));
    ASSERT_TRUE(MakeClip(b, 1));
    const QStringList sources{a, b, "--second", b, a};
    const CliRun one = RunCli(
        QStringList{"merge", "--transition", "none", "--format", "mkv", "--out", path("一")} +
        sources);
    // Two jobs at once must print the same lines in the same order as one job, once each output
    // folder reads OUT, and make the same four files.
    const CliRun two = RunCli(QStringList{"merge", "--jobs", "2", "--transition", "none",
                                          "--format", "mkv", "--out", path("二")} +
                              sources);
    EXPECT_EQ(one.exitCode, 0) << one.err.toStdString();
    EXPECT_EQ(two.exitCode, 0) << two.err.toStdString();
    EXPECT_EQ(QString(one.out).replace(path("一"), "OUT"),
              QString(two.out).replace(path("二"), "OUT"));
    EXPECT_EQ(QDir(path("一")).entryList(QDir::Files), QDir(path("二")).entryList(QDir::Files));
    EXPECT_EQ(QDir(path("二")).entryList(QDir::Files).size(), 4);
}

// Every second video joined into one; a first video that cannot be read fails alone and is
// named; an output kept from before is skipped when asked; a full disk fails the save and leaves
// the output from before as it was.
TEST_F(MergeJobTest, CommandLineJoinAllSecondSkipsKeptOutputsAndNamesEachFailure)
{
    const QString a = path("a.mp4");
    const QString b = path("b.mp4");
    ASSERT_TRUE(MakeClip(a, 1));
    ASSERT_TRUE(MakeClip(b, 1));
    const QString broken = Corpus::Truncated(path("坏.mkv"));
    const QString made = path("出/1_1_a.mkv");
    // --join-all-second puts both second videos after each first one, so a gives 1 + 1 + 1 = 3 s.
    const QStringList common{"merge",    "--format",     "mkv",  "--out",
                             path("出"), "--transition", "none", "--join-all-second"};
    const CliRun run = RunCli(common + QStringList{a, broken, "--second", b, b});
    EXPECT_EQ(run.exitCode, 1);
    // The broken first video fails alone as the second output, named 2_1, and leaves no file.
    EXPECT_EQ(run.out,
              "1 / 2\t任务完成\t" + made + "\n2 / 2\t合并失败\t" + path("出/2_1_坏.mkv") + "\n");
    EXPECT_NEAR(SecondsOf(made), 3.0, 0.2) << "the first video, then both second ones";
    EXPECT_TRUE(run.err.contains("坏.mkv")) << run.err.toStdString();
    EXPECT_EQ(FilesIn(path("出")), QStringList{"1_1_a.mkv"}) << "no partial output";

    const QByteArray before = ReadAll(made);
    // With --existing skip, the kept output is reported as skipped and the run exits 0.
    const CliRun kept = RunCli(common + QStringList{"--existing", "skip", a, "--second", b, b});
    EXPECT_EQ(kept.exitCode, 0) << kept.err.toStdString();
    EXPECT_EQ(kept.out, "1 / 1\t已跳过\t" + made + "\n");

    // The wrapper makes the tool fail as on a full disk; it is removed right after the run so
    // later runs use the real ffmpeg.
    InstallToolWrapper(runDirectory(), ToolMisbehaviour::DiskFull);
    const CliRun full =
        RunCli(common + QStringList{"--existing", "overwrite", a, "--second", b, b});
    QFile::remove(path("bin/ffmpeg"));
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_EQ(full.out, "1 / 1\t合并失败\t" + made + "\n");
    EXPECT_TRUE(full.err.contains("磁盘空间不足")) << full.err.toStdString();
    EXPECT_EQ(FilesIn(path("出")), QStringList{"1_1_a.mkv"});
    EXPECT_EQ(ReadAll(made), before) << "the output from before is kept whole";
}
