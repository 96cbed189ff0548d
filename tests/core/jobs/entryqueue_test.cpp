#include "jobs/entryloop.h"
#include "jobs/entryqueue.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The batch as the window changes it while it runs: entries join, leave and change places
// before they begin; none does once begun; nothing joins a job that has ended.
TEST(EntryQueue, WaitingEntriesJoinLeaveAndMoveUntilTheyBegin)
{
    EntryQueue queue({"/v/0.mp4", "/v/1.mp4", "/v/2.mp4", "/v/3.mp4"}, {}, {1, 2, 3});
    EXPECT_EQ(queue.take(), 1);
    EXPECT_EQ(queue.add("/v/4.mp4", "/v"), 4);
    EXPECT_EQ(queue.scanRoot(4), "/v");
    EXPECT_EQ(queue.releaseUnbegun({1, 3}), QList<int>{3}) << "a begun entry stays";
    EXPECT_EQ(queue.releaseUnbegun({1, 0}), QList<int>{0}) << "a row outside the batch may go";
    EXPECT_TRUE(queue.isBegun(1));
    queue.orderWaiting({-1, 0, 4, 2});
    EXPECT_EQ(queue.batchSize(), 3);
    EXPECT_EQ(queue.take(), 4);
    EXPECT_TRUE(queue.isBegun(4));
    EXPECT_EQ(queue.waitingCount(), 1);
    EXPECT_EQ(queue.take(), 2);
    EXPECT_EQ(queue.takenCount(), 3);
    EXPECT_EQ(queue.take(), std::nullopt);
    EXPECT_EQ(queue.add("/v/5.mp4"), -1) << "too late: the job found nothing waiting";
    EXPECT_EQ(queue.entryCount(), 5);
}

using BatchOutputsTest = RunDirectoryFixture;

// Entries that join later are named against every output and source of the batch.
TEST_F(BatchOutputsTest, OutputsOfEntriesThatJoinLaterTakeNoNameOfTheBatch)
{
    const QString out = path("out");
    const QStringList sources{path("a.mp4"), path("b/a.mp4")};
    for (const QString& source : sources) {
        QDir().mkpath(QFileInfo(source).absolutePath());
        QFile(source).open(QIODevice::WriteOnly);
    }
    EntryQueue queue(sources, {}, {0, 1});
    const auto wanted = [&](int entry) {
        return BatchOutputs::Wanted{out + "/" + QFileInfo(queue.source(entry)).completeBaseName() +
                                        ".mp4",
                                    queue.source(entry)};
    };
    OutputNames names(sources);
    PlannedOutputs planned;
    for (int entry = 0; entry < 2; ++entry)
        names.plan(planned, wanted(entry).path, sources[entry]);
    BatchOutputs outputs(queue, planned, ExistingFiles::Overwrite, {}, wanted);
    EXPECT_EQ(outputs.at(1).output.path, out + "/a (2).mp4") << "as planned at the start";
    // A video made by this batch, added as a source of its own: its output is not itself, nor
    // an output the batch named.
    QDir().mkpath(out);
    QFile(out + "/a.mp4").open(QIODevice::WriteOnly);
    const int added = queue.add(out + "/a.mp4");
    EXPECT_EQ(outputs.at(added).output.path, out + "/a (3).mp4");
    EXPECT_EQ(outputs.at(queue.add(path("c.mp4"))).output.path, out + "/c.mp4");
}
