#include "tool/stoptoken.h"

#include <gtest/gtest.h>

// The program's closing reaches every job made from it; a job's own stop or end reaches the
// tools of that job alone.
TEST(StopTokenTest, AStopOrAnEndReachesWhatWasMadeFromTheTokenAndNothingElse)
{
    const StopToken closing;
    const StopToken job = closing.child();
    const StopToken preview = closing.child();
    const StopToken copy = job; // the runner's copy of the job's token

    job.requestStop();
    EXPECT_TRUE(copy.stopRequested());
    EXPECT_FALSE(copy.endRequested()) << "a stop lets the entry in work finish";
    EXPECT_FALSE(closing.stopRequested());
    EXPECT_FALSE(preview.stopRequested());

    preview.requestEnd();
    EXPECT_TRUE(preview.stopRequested()) << "an end is a stop too";
    EXPECT_FALSE(job.endRequested());
    EXPECT_FALSE(closing.endRequested());

    const StopToken grandchild = job.child();
    EXPECT_TRUE(grandchild.stopRequested());
    closing.requestEnd();
    EXPECT_TRUE(job.endRequested());
    EXPECT_TRUE(grandchild.endRequested());
    EXPECT_TRUE(closing.child().endRequested()) << "made after the end, it is ended from the start";
}
