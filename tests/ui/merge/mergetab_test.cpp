#include "merge/mergepage.h"
#include "merge/mergeresultsview.h"
#include "settings/settingkeys.h"
#include "shell/mainwindow.h"
#include "shell/sourcelistview.h"
#include "support/testsupport.h"
#include "support/widgetsupport.h"
#include "tool/toolrunner.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using MergeTabTest = RunDirectoryFixture;

TEST_F(MergeTabTest, StartMakesEveryPairAndRestoresTheTab)
{
    MainWindow window;
    MergePage* page = window.mergePage();
    const QString a = path("甲.mp4");
    const QString b = path("乙.mp4");
    const QString broken = path("坏.mp4");
    ASSERT_TRUE(MakeClip(a, 1));
    ASSERT_TRUE(MakeClip(b, 1));
    QFile junk(broken);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    page->listA()->appendPaths({a});
    page->listB()->appendPaths({a, b, broken});
    page->UpdateMergeCounts();
    EXPECT_EQ(page->findChild<QLabel*>("透明标签11")->text(), "3");
    page->findChild<QCheckBox*>("选择框35")->setChecked(false);
    page->setTargetFormat("mkv");
    page->saveFolderBox()->setText(path("出 口"));
    page->startButton()->click();
    EXPECT_EQ(page->startButton()->text(), "停止合并");
    EXPECT_FALSE(page->findChild<QPushButton*>("超级按钮14")->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return page->startButton()->text() == "开始合并"; }));
    EXPECT_TRUE(QFileInfo::exists(path("出 口/1_1_甲.mkv")));
    EXPECT_TRUE(QFileInfo::exists(path("出 口/1_2_甲.mkv")));
    // Each new video has its own line with how it ended; a failure says why.
    MergeResultsView* results = page->results();
    ASSERT_EQ(results->topLevelItemCount(), 3);
    EXPECT_EQ(results->topLevelItem(0)->text(1), "1_1_甲.mkv");
    EXPECT_EQ(results->statusOf(0), "任务完成");
    EXPECT_EQ(results->statusOf(1), "任务完成");
    EXPECT_EQ(results->statusOf(2), "合并失败");
    EXPECT_FALSE(results->topLevelItem(2)->toolTip(2).isEmpty());
    EXPECT_EQ(page->listB()->cell(1, 2), "00:00:01");
    EXPECT_TRUE(page->findChild<QPushButton*>("超级按钮14")->isEnabled());
    EXPECT_EQ(window.settings().ReadSetting(SettingKeys::MergeSection, SettingKeys::SaveFolder),
              path("出 口"));
}
