/*
 * Runs the real tool through ProcessToolRunner on clips made in the run directory. RunTool takes
 * an argument list and an optional callback that receives a status and the elapsed clock. It
 * returns a RunResult with outcome, exit code, console and output text, and the last and error
 * status. The tests cover success, a missing input, a missing tool, an overwrite question, the
 * working folder, the tool path chosen, ending through a StopToken, and stall detection.
 */
#include "settings/rundirectory.h"
#include "support/testsupport.h"
#include "tool/consoleparser.h"
#include "tool/mediaprobe.h"
#include "tool/outputcheck.h"
#include "tool/textops.h"
#include "tool/toolrunner.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <thread>

class ToolRunnerTest : public RunDirectoryFixture
{
protected:
    // Each test gets a fresh clip whose name holds a blank and CJK characters.
    void SetUp() override
    {
        RunDirectoryFixture::SetUp();
        m_clip = path("源 视频.mp4");
        ASSERT_TRUE(MakeClip(m_clip));
    }
    // Built per call, so a setting such as the stall limit belongs to one copy only.
    ProcessToolRunner runner() const { return ProcessToolRunner(ToolPath(), ToolFolder()); }

    QString m_clip;
};

TEST_F(ToolRunnerTest, GoodRemuxEndsDone)
{
    QStringList statuses;
    // Blanks and quotes in the name check that it reaches the tool as one argument.
    const QString output = path("出 口 \"x\".mkv");
    RunResult result =
        runner().RunTool({"-i", m_clip, "-c", "copy", "-y", output},
                         [&](const QString& status, const QString&) { statuses << status; });
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(result.exitCode, 0);
    // The closing line can come in pieces; the status word follows the latest piece.
    EXPECT_TRUE(statuses.contains(RunStatus::Done)) << result.consoleText.toStdString();
    // lastStatus equals the last status the callback received.
    EXPECT_EQ(result.lastStatus, statuses.last());
    EXPECT_EQ(result.errorStatus, "");
    EXPECT_EQ(DurationFromConsole(result.consoleText), "00:00:02");
    EXPECT_GT(QFileInfo(output).size(), 0);
}

TEST_F(ToolRunnerTest, MissingInputGivesFileMissingAndFailure)
{
    const RunResult result = runner().RunTool({"-i", path("无.mp4"), "-y", path("out.mp4")});
    EXPECT_FALSE(result.succeeded());
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(result.errorStatus, RunStatus::FileMissing);
}

TEST_F(ToolRunnerTest, MissingToolIsReportedOnce)
{
    ProcessToolRunner missing(path("bin/ffmpeg"), ToolFolder());
    QList<QStringList> reports;
    const RunResult result =
        missing.RunTool({"-i", m_clip}, [&](const QString& s, const QString& t) {
            reports << QStringList{s, t};
        });
    EXPECT_EQ(result.outcome, RunResult::Outcome::ToolMissing);
    // consoleText says ffmpeg was not found, while outputText names the looked-up path followed by
    // 不存在 ("does not exist"). The callback runs exactly once, with two empty strings.
    EXPECT_EQ(result.consoleText, "未找到 ffmpeg");
    EXPECT_TRUE(result.outputText.contains(path("bin/ffmpeg") + " 不存在")) << "where it looked";
    EXPECT_EQ(reports, (QList<QStringList>{{"", ""}}));
    EXPECT_FALSE(result.succeeded());
}

TEST_F(ToolRunnerTest, QuestionOnStandardInputEndsInsteadOfHanging)
{
    const QString output = path("exists.mkv");
    ASSERT_TRUE(MakeClip(output));
    // Without -y the tool would ask before overwriting; the run ends as Finished without
    // succeeding instead of waiting for an answer.
    const RunResult result = runner().RunTool({"-i", m_clip, "-c", "copy", output});
    EXPECT_EQ(result.outcome, RunResult::Outcome::Finished);
    EXPECT_FALSE(result.succeeded());
}

TEST_F(ToolRunnerTest, RunsInTheToolFolder)
{
    const RunResult result = runner().RunTool({"-i", m_clip, "-c", "copy", "-y", "relative.mp4"});
    EXPECT_TRUE(result.succeeded());
    // The relative output lands in ToolFolder, so the process runs with that folder as its working
    // folder.
    EXPECT_TRUE(QFileInfo::exists(ToolFolder() + "relative.mp4"));
}

TEST_F(ToolRunnerTest, BundledToolIsPreferred)
{
    // Until a tool sits in ToolFolder, ToolPath is the test's tool; linking one there makes
    // ToolPath switch to it.
    EXPECT_EQ(ToolPath(), TestToolPath());
    QDir().mkpath(ToolFolder());
    ASSERT_TRUE(QFile::link(TestToolPath(), ToolFolder() + "ffmpeg"));
    EXPECT_EQ(ToolPath(), ToolFolder() + "ffmpeg");
    EXPECT_TRUE(runner().RunTool({"-i", m_clip, "-c", "copy", "-y", path("b.mkv")}).succeeded());
}

// The program's closing ends the tool of a job made from it, and the tool closes its file.
TEST_F(ToolRunnerTest, AnEndOfTheTokenAJobWasMadeFromEndsItsToolCleanly)
{
    const StopToken closing;
    // The runner's token is a child of closing, so an end requested on closing ends this run.
    ProcessToolRunner job(ToolPath(), ToolFolder(), closing.child());
    const QString output = path("long.mkv");
    // Real-time reading keeps the tool busy far longer than the test runs; the end comes once
    // it has written a second.
    const RunResult result =
        job.RunTool({"-re", "-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25", "-t", "60",
                     "-c:v", "libx264", "-preset", "ultrafast", "-y", output},
                    [&](const QString&, const QString& elapsed) {
                        // The callback runs while the tool works, so the end is requested from
                        // inside the run once a second has been written.
                        if (TimeTextToSeconds(elapsed) >= 1)
                            closing.requestEnd();
                    });
    EXPECT_EQ(result.outcome, RunResult::Outcome::Ended);
    // A positive duration from ffprobe shows the tool closed the file into a readable one.
    const QString duration = ProbeWithFfprobe(output, "format=duration").trimmed();
    EXPECT_GT(duration.section('=', 1).toDouble(), 0.0) << duration.toStdString();
}

// A job's own end (a preview thrown away, a second stop click) ends its tool and nothing else.
TEST_F(ToolRunnerTest, AJobsOwnEndEndsOnlyItsTool)
{
    const StopToken closing;
    const StopToken preview = closing.child();
    ProcessToolRunner own(ToolPath(), ToolFolder(), preview);
    const RunResult result =
        own.RunTool({"-re", "-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25", "-t", "60",
                     "-c:v", "libx264", "-preset", "ultrafast", "-y", path("own.mkv")},
                    [&](const QString&, const QString& elapsed) {
                        if (TimeTextToSeconds(elapsed) >= 1)
                            preview.requestEnd();
                    });
    EXPECT_EQ(result.outcome, RunResult::Outcome::Ended);
    // Ending a child leaves its parent alone, and a new child of closing still runs to success.
    EXPECT_FALSE(closing.endRequested());
    ProcessToolRunner other(ToolPath(), ToolFolder(), closing.child());
    EXPECT_TRUE(other
                    .RunTool({"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25", "-t", "1", "-y",
                              path("other.mkv")})
                    .succeeded());
}

TEST_F(ToolRunnerTest, AToolThatHangsIsEndedAndOneThatMovesOnIsNot)
{
    const QString clip = path("gop.mp4");
    ASSERT_EQ(RunFfmpeg({"-v", "error", "-y", "-f", "lavfi", "-i",
                         "testsrc2=size=160x120:rate=25:duration=4", "-c:v", "libx264", "-g", "10",
                         clip}),
              0);
    ProcessToolRunner watched = runner();
    // Whole-second clocks sampled every half second: a limit well above both.
    watched.setStallLimit(4000);
    // A cross-fade whose second input is shorter than what is left of the first waits forever.
    const RunResult hung = watched.RunTool(
        {"-i", clip, "-filter_complex",
         "[0:v]split[a][b];[a]trim=end=2,setpts=PTS-STARTPTS[p];"
         "[b]trim=start=2:duration=0.5,setpts=PTS-STARTPTS[q];[p][q]xfade=duration=2:offset=1[v]",
         "-map", "[v]", "-y", path("hung.mkv")});
    // The hung run is Stalled, and its output fails CheckOutput even when only a picture of any
    // length is expected.
    EXPECT_EQ(hung.outcome, RunResult::Outcome::Stalled);
    EXPECT_FALSE(CheckOutput(hung, path("hung.mkv"), OutputExpectation{true, false, 0}).ok());

    // Reading at playing speed leaves the tool idle, but its time moves on.
    const RunResult paced =
        watched.RunTool({"-re", "-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25", "-t", "4",
                         "-c:v", "libx264", "-preset", "ultrafast", "-y", path("paced.mkv")});
    // The -re run is not Stalled, because its clock keeps moving.
    EXPECT_TRUE(paced.succeeded());
}
