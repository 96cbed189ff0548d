// Conversions of everyday media and awkward situations, through the command-line program: the
// status word, the exit status, the files left and the real output.
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

// Asks ffprobe for the codec type, codec name and picture size of each stream, so the checks below
// can search for fragments such as a width and a height on adjacent lines.
QString Streams(const QString& path)
{
    return ProbeWithFfprobe(path, "stream=codec_type,codec_name,width,height");
}

// True only when ffmpeg decodes the whole file into the null muxer with exit status 0 and prints
// nothing at error level. A file that decodes but logs an error still counts as not decoding.
bool Decodes(const QString& path)
{
    QString errors;
    return RunFfmpeg({"-v", "error", "-i", path, "-f", "null", "-"}, &errors) == 0 &&
           errors.trimmed().isEmpty();
}

} // namespace

// The in and out helpers name files in two folders built with the base fixture's path. SetUp
// creates both folders after the base set-up, so sources can be written straight away.
class ConvertCasesTest : public RunDirectoryFixture
{
public:
    QString in(const QString& name) const { return path("in/" + name); }
    QString out(const QString& name) const { return path("out/" + name); }
    void SetUp() override
    {
        RunDirectoryFixture::SetUp();
        QDir().mkpath(path("in"));
        QDir().mkpath(path("out"));
    }
};

// Each row prepares its sources, runs the convert command on them, then compares the exit status,
// the status words and the row's own check. All rows share one fixture, so the loop clears both
// folders before each row.
TEST_F(ConvertCasesTest, EverydayMediaAndAwkwardSituations)
{
    struct Case
    {
        const char* name;
        std::function<QStringList(ConvertCasesTest&)> prepare; // the sources
        QStringList options;
        int exitCode;
        // One expected status per output line, in order, compared with the second tab-separated
        // field of each non-empty stdout line.
        QStringList statuses;
        std::function<void(ConvertCasesTest&)> check;
    };
    const Case cases[] = {
        // A copy decodes nothing: the output is decoded once, so the damage is named as an
        // edit of the same file names it.
        {"a copy of a file damaged in its middle says so",
         [](ConvertCasesTest& t) { return QStringList{Corpus::MidDamaged(t.in("damaged.mp4"))}; },
         {"--format", "mkv"},
         0,
         {"完成（源文件有损坏）"},
         [](ConvertCasesTest& t) { EXPECT_TRUE(QFileInfo::exists(t.out("damaged.mkv"))); }},
        {"a phone video into mkv plays upright",
         [](ConvertCasesTest& t) { return QStringList{Corpus::PhoneClip(t.in("phone.mp4"))}; },
         {"--format", "mkv"},
         0,
         {"任务完成"},
         [](ConvertCasesTest& t) {
             const QString streams = Streams(t.out("phone.mkv"));
             // The output stream must report 176 wide and 320 high on adjacent probe lines, the
             // upright shape the row's name asks for, and the file must also decode cleanly.
             EXPECT_TRUE(streams.contains("width=176\nheight=320")) << streams.toStdString();
             EXPECT_TRUE(Decodes(t.out("phone.mkv")));
         }},
        {"VP9 into ts is encoded, not copied into a stream no player reads",
         [](ConvertCasesTest& t) { return QStringList{Corpus::Vp9Webm(t.in("web.webm"))}; },
         {"--format", "TS"},
         0,
         {"任务完成"},
         [](ConvertCasesTest& t) {
             // The ts output must hold H.264 video rather than the source's VP9, and it must
             // decode without errors.
             EXPECT_TRUE(Streams(t.out("web.ts")).contains("codec_name=h264"));
             EXPECT_TRUE(Decodes(t.out("web.ts")));
         }},
        {"a song with a cover into mp4 keeps its sound",
         [](ConvertCasesTest& t) { return QStringList{Corpus::SongWithCover(t.in("歌.mp3"))}; },
         {"--format", "mp4"},
         0,
         {"任务完成"},
         [](ConvertCasesTest& t) {
             EXPECT_TRUE(Streams(t.out("歌.mp4")).contains("codec_type=audio"));
             // The audio stream must survive, and the length must stay at 2 s within 0.2 s.
             EXPECT_NEAR(SecondsOf(t.out("歌.mp4")), 2.0, 0.2);
         }},
        {"a truncated download is named and its source kept, even with delete-source",
         [](ConvertCasesTest& t) { return QStringList{Corpus::Truncated(t.in("half.mkv"))}; },
         {"--format", "mp4", "--delete-source"},
         1,
         {"源文件不完整"},
         [](ConvertCasesTest& t) {
             // Even with --delete-source, the failed source must still exist and the out folder
             // must be empty, so no partial output is left. The listing is printed when the folder
             // is not empty.
             EXPECT_TRUE(QFileInfo::exists(t.in("half.mkv")));
             EXPECT_TRUE(FilesIn(t.path("out")).isEmpty())
                 << FilesIn(t.path("out")).join(',').toStdString();
         }},
        {"two sources of one name give two outputs",
         [](ConvertCasesTest& t) {
             // Both sources are called x.mp4, but they last 1 s and 2 s, so their lengths show
             // which output came from which source.
             QDir().mkpath(t.in("a"));
             QDir().mkpath(t.in("b"));
             MakeClip(t.in("a/x.mp4"), 1);
             MakeClip(t.in("b/x.mp4"), 2);
             return QStringList{t.in("a/x.mp4"), t.in("b/x.mp4")};
         },
         {"--format", "mkv"},
         0,
         {"任务完成", "任务完成"},
         [](ConvertCasesTest& t) {
             // The first listed source keeps the plain name and the second is numbered (2); the
             // durations below confirm the pairing.
             EXPECT_EQ(FilesIn(t.path("out")), (QStringList{"x (2).mkv", "x.mkv"}));
             EXPECT_NEAR(SecondsOf(t.out("x.mkv")), 1.0, 0.2);
             EXPECT_NEAR(SecondsOf(t.out("x (2).mkv")), 2.0, 0.2);
         }},
        {"an output never takes the place of a listed source, its own included",
         [](ConvertCasesTest& t) {
             // With --out IN the outputs go into the source folder. There the mp4 target for
             // clip.mp4 would land on that very file, and the mkv's output would want the same
             // name.
             MakeClip(t.in("clip.mkv"), 1);
             MakeClip(t.in("clip.mp4"), 2);
             return QStringList{t.in("clip.mkv"), t.in("clip.mp4")};
         },
         {"--format", "mp4", "--out", "IN", "--delete-source"},
         0,
         {"任务完成", "任务完成"},
         [](ConvertCasesTest& t) {
             // Both sources deleted as asked, each after its own complete output.
             EXPECT_EQ(FilesIn(t.path("in")), (QStringList{"clip (2).mp4", "clip (3).mp4"}));
             // Neither output takes clip.mp4, a listed source, so numbering starts at (2). The
             // mkv's 1 s content goes to clip (2).mp4 and the mp4's own 2 s content goes to clip
             // (3).mp4.
             EXPECT_NEAR(SecondsOf(t.in("clip (2).mp4")), 1.0, 0.2) << "the mkv's content";
             EXPECT_NEAR(SecondsOf(t.in("clip (3).mp4")), 2.0, 0.2) << "the mp4's content";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing and recreating both folders keeps files from an earlier row, such as x.mkv,
        // from changing a later row's renaming or its empty-folder checks.
        QDir(path("in")).removeRecursively();
        QDir(path("out")).removeRecursively();
        QDir().mkpath(path("in"));
        QDir().mkpath(path("out"));
        ConvertCasesTest& self = *this;
        const QStringList sources = c.prepare(self);
        // A preparer that yields an empty path stops the row here, before the program runs on it.
        ASSERT_FALSE(sources.contains(QString()));
        QStringList arguments{"convert"};
        // The literal option value IN is swapped for the in folder, and rows that give no --out
        // get the out folder appended. For example, --format mp4 --out IN --delete-source becomes
        // --format mp4 --out <run>/in --delete-source.
        for (const QString& option : c.options)
            arguments << (option == u"IN" ? path("in") : option);
        if (!c.options.contains("--out"))
            arguments << "--out" << path("out");
        // The sources come after all options, in the order the row returned them.
        const CliRun run = RunCli(arguments + sources);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        QStringList statuses;
        // A line such as name<TAB>status yields its status. A line with no tab yields an empty
        // string, which then fails the comparison.
        for (const QString& line : run.out.split('\n', Qt::SkipEmptyParts))
            statuses << line.section('\t', 1, 1);
        EXPECT_EQ(statuses, c.statuses) << run.out.toStdString();
        c.check(self);
    }
}

// For each misbehaviour of the wrapped tool, converts a 2 s clip over an existing 17-byte output
// with --delete-source. The run must fail with exit 1, show the reason and the copy command in
// stderr, leave both files untouched and write a log folder.
TEST_F(ConvertCasesTest, ToolTroublesLeaveNoPartialFileAndKeepTheSource)
{
    struct Case
    {
        ToolMisbehaviour misbehaviour;
        QString reason;
    };
    for (const Case& c : {Case{ToolMisbehaviour::DiskFull, "磁盘空间不足"},
                          Case{ToolMisbehaviour::Killed, "ffmpeg 被中止"}}) {
        SCOPED_TRACE(c.reason.toStdString());
        // The wrapper is installed again on each pass with that pass's misbehaviour, and the clip
        // and the earlier output are remade after it.
        InstallToolWrapper(runDirectory(), c.misbehaviour);
        const QString clip = in("源.mp4");
        ASSERT_TRUE(MakeClip(clip, 2));
        QFile old(out("源.mkv"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The text "an earlier result" is 17 bytes, the size checked below, so any overwrite or
        // truncation of this file shows.
        old.write("an earlier result");
        old.close();
        const CliRun run =
            RunCli({"convert", "--format", "mkv", "--delete-source", "--out", path("out"), clip});
        EXPECT_EQ(run.exitCode, 1);
        // There is only one source, so the second tab field of the whole output is its status.
        EXPECT_EQ(run.out.section('\t', 1, 1), "转换失败");
        EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("-vcodec copy")) << "the command is shown";
        EXPECT_TRUE(QFileInfo::exists(clip)) << "the source is kept";
        EXPECT_EQ(FilesIn(path("out")), QStringList{"源.mkv"}) << "no partial or temporary file";
        EXPECT_EQ(QFileInfo(out("源.mkv")).size(), 17) << "the earlier result is untouched";
        // Only subfolders of logs are counted, and at least one must exist.
        const QStringList logs = QDir(path("logs")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        EXPECT_FALSE(logs.isEmpty()) << "the failure is logged";
    }
}

TEST_F(ConvertCasesTest, TerminatingTheCommandLineEndsItsToolAndExits130)
{
    // With the Slow wrapper installed and 1500 passed as RunCli's second argument, the program
    // must exit with 130, leave no output for either clip and keep both sources.
    InstallToolWrapper(runDirectory(), ToolMisbehaviour::Slow);
    const QString first = in("一.mp4");
    const QString second = in("二.mp4");
    ASSERT_TRUE(MakeClip(first, 1));
    ASSERT_TRUE(MakeClip(second, 1));
    const CliRun run =
        RunCli({"convert", "--format", "mkv", "--out", path("out"), first, second}, 1500);
    EXPECT_EQ(run.exitCode, 130);
    EXPECT_TRUE(FilesIn(path("out")).isEmpty()) << FilesIn(path("out")).join(',').toStdString();
    EXPECT_TRUE(QFileInfo::exists(first) && QFileInfo::exists(second));
}

TEST_F(ConvertCasesTest, AFolderKeepsItsTreeAndEarlierOutputsAreKeptOrRenamed)
{
    QDir().mkpath(in("季/第一集"));
    ASSERT_TRUE(MakeClip(in("季/第一集/片.mp4"), 1));
    ASSERT_TRUE(MakeClip(in("季/花絮.mp4"), 1));
    CliRun run =
        RunCli({"convert", "--format", "mkv", "--keep-tree", "--out", path("out"), in("季")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // --keep-tree keeps each file's place below the given folder: 季/第一集/片.mp4 becomes
    // out/第一集/片.mkv, while 季/花絮.mp4 lands directly in out.
    EXPECT_TRUE(QFileInfo::exists(out("第一集/片.mkv")));
    EXPECT_TRUE(QFileInfo::exists(out("花絮.mkv")));

    // Converting 花絮 again meets the existing 花絮.mkv. With skip the run exits 0 and reports the
    // skip word as its status.
    run = RunCli({"convert", "--format", "mkv", "--existing", "skip", "--out", path("out"),
                  in("季/花絮.mp4")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.section('\t', 1, 1), "已跳过");
    // With rename, the existing file stays and the new output is written beside it as 花絮 (2).mkv.
    run = RunCli({"convert", "--format", "mkv", "--existing", "rename", "--out", path("out"),
                  in("季/花絮.mp4")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(QFileInfo::exists(out("花絮 (2).mkv")));
    // An unknown --existing value ends the command with status 2.
    EXPECT_EQ(RunCli({"convert", "--existing", "maybe", in("季/花絮.mp4")}).exitCode, 2);
}
