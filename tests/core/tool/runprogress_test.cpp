/*
 * Checks RunProgress, which sets a run's elapsed clock text against a total duration, turns it
 * into a percent for a RunProgressView, and derives speed and time left from an injected
 * millisecond clock. RecordingView keeps every percent it receives, so a test sees what reached
 * the view and how often.
 */
#include "tool/consoleparser.h"
#include "tool/runprogress.h"

#include "support/testsupport.h"

namespace {
struct RecordingView : RunProgressView
{
    QList<int> shown;
    void setRunPercent(int percent) override { shown << percent; }
};
} // namespace

TEST(RunProgress, ShowsComputedPercentWhileRunningAndFullOnDone)
{
    RecordingView view;
    // 61 of 212 seconds gives 28; the repeated call sends nothing because the percent did not
    // change.
    RunProgress progress(&view, "00:03:32");
    progress.ShowRunProgress(RunStatus::Running, "00:01:01");
    progress.ShowRunProgress(RunStatus::Running, "00:01:01");
    EXPECT_EQ(view.shown, (QList<int>{28})) << "only changed percents reach the view";
    progress.ShowRunProgress(RunStatus::Done, "00:01:01");
    EXPECT_EQ(view.shown.last(), 100);
    EXPECT_EQ(progress.lastRunStatus(), RunStatus::Done);
}

TEST(RunProgress, ErrorWords)
{
    RecordingView missing;
    RunProgress missingRun(&missing, "00:00:10");
    // A missing file leaves the percent at 0, an input/output error shows 100, and an empty total
    // keeps it at 0 while running.
    missingRun.ShowRunProgress(RunStatus::FileMissing, "");
    EXPECT_EQ(missingRun.shownPercent(), 0);

    RecordingView ioError;
    RunProgress ioErrorRun(&ioError, "00:00:10");
    ioErrorRun.ShowRunProgress(RunStatus::InputOutputError, "00:00:01");
    EXPECT_EQ(ioErrorRun.shownPercent(), 100);

    RecordingView unknownTotal;
    RunProgress unknownTotalRun(&unknownTotal, "");
    unknownTotalRun.ShowRunProgress(RunStatus::Running, "00:00:05");
    EXPECT_EQ(unknownTotalRun.shownPercent(), 0);
    EXPECT_EQ(unknownTotalRun.lastRunStatus(), RunStatus::Running);
}

TEST(RunProgress, SpeedAndTimeLeft)
{
    struct Timing : RunProgressView
    {
        double speed = 0;
        int left = -1;
        void setRunPercent(int) override {}
        void setRunTiming(double s, int l) override
        {
            speed = s;
            left = l;
        }
    } view;
    qint64 wallMs = 0;
    // The lambda replaces wall time. One second in, 20 of 100 seconds are done, which gives speed
    // 20 and (100−20)/20 = 4 seconds left.
    RunProgress progress(&view, "00:01:40", [&wallMs] { return wallMs; });
    wallMs = 1000;
    progress.ShowRunProgress("正常运行", "00:00:20");
    EXPECT_DOUBLE_EQ(view.speed, 20.0) << "20 s of media in a second";
    EXPECT_EQ(view.left, 4);
    EXPECT_EQ(TimeLeftText(192), "剩余 00:03:12");
    EXPECT_EQ(SpeedText(2.31), "2.3×");
    // With 60000 ms over 2 finished of 5 entries, each took 30 s: 10 s left on the current entry
    // plus 2 more at 30 gives 70. With none finished, the first entry's 5 s spent plus 10 s left,
    // 15 s, is the measure for the 4 after it.
    EXPECT_EQ(BatchSecondsLeft(60000, 2, 5, 10), 10 + 2 * 30);
    EXPECT_EQ(BatchSecondsLeft(5000, 0, 5, 10), 10 + 4 * 15) << "the first entry as the measure";
}
