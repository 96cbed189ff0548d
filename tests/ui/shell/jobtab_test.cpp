#include "convert/convertpage.h"
#include "convert/converttab.h"
#include "settings/rundirectory.h"
#include "settings/settingsfile.h"
#include "shell/jobtabhost.h"
#include "shell/progressarea.h"
#include "shell/sourcelistview.h"
#include "support/smallhost.h"
#include "support/testsupport.h"
#include "support/widgetsupport.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QWidget>

using JobTabTest = RunDirectoryFixture;

// A tab lives in any host: it says when its job runs and ends, stores the lists at the end of
// every entry, hands its worker over and sums the batch up, with no main window about.
TEST_F(JobTabTest, ATabTellsItsHostWhatHappens)
{
    SmallHost host;
    ConvertPage page(host.dialogParent());
    ConvertTab tab(&host, &page);
    const QString clip = path("片 段.mp4");
    ASSERT_TRUE(MakeClip(clip, 1));
    page.list()->appendPaths({clip, path("无.mp4")});
    page.setTargetFormat("mkv");
    page.saveFolderBox()->setText(path("出"));
    page.startButton()->click();
    ASSERT_TRUE(WaitFor([&] { return page.startButton()->text() == "开始转换"; }));

    EXPECT_EQ(host.runningChanges, (QList<std::pair<int, bool>>{{0, true}, {0, false}}));
    EXPECT_EQ(host.workers.size(), 1);
    EXPECT_GE(host.listSaves, 2) << "at the end of every entry";
    EXPECT_EQ(page.list()->cell(0, 2), "任务完成");
    EXPECT_EQ(page.list()->cell(1, 2), "文件不存在");
    ASSERT_EQ(host.notices.size(), 1);
    EXPECT_TRUE(host.notices[0].contains("完成 1 个，失败 1 个")) << host.notices[0].toStdString();
    QDialog* summary = host.dialogParent()->findChild<QDialog*>("任务总结");
    ASSERT_NE(summary, nullptr);
    summary->close();
}

// The time left is shown only for a run that has begun: at 0 % (a new run, or the next entry)
// the last run's speed and "nothing left" are not shown, nor is a late word of it.
TEST(ProgressAreaTiming, ARunAtZeroShowsNoTimeLeft)
{
    ProgressArea area;
    auto* timeLeft = area.findChild<QLabel*>("剩余时间");
    ASSERT_NE(timeLeft, nullptr);
    area.start(4);
    area.setRunPercent(50);
    area.setRunTiming(2.0, 10);
    EXPECT_FALSE(timeLeft->text().isEmpty());
    area.setRunPercent(0);
    EXPECT_TRUE(timeLeft->text().isEmpty()) << timeLeft->text().toStdString();
    area.setRunTiming(25.0, 0);
    EXPECT_TRUE(timeLeft->text().isEmpty()) << timeLeft->text().toStdString();
}
