/*
 * Tests the merge page as the main window builds it. Every clip of list A is paired with every
 * clip of list B and merged into the save folder. The tests check the result rows, the button
 * states during and after the run, the stored save folder, and the question asked before outputs
 * are replaced. Both tests share one setup: clips made by MakeClip, checkbox 选择框35 cleared, mkv
 * chosen, a save folder set, then a click on start and a poll until the button reads 开始合并 again.
 */
#include "merge/mergepage.h"
#include "merge/mergeresultsview.h"
#include "settings/settingkeys.h"
#include "shell/mainwindow.h"
#include "shell/sourcelistview.h"
#include "support/testsupport.h"
#include "support/widgetsupport.h"
#include "tool/toolrunner.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

using MergeTabTest = RunDirectoryFixture;

TEST_F(MergeTabTest, StartMakesEveryPairAndRestoresTheTab)
{
    MainWindow window;
    MergePage* page = window.mergePage();
    // The names are non-ASCII and the save folder holds a space, so the output paths checked below
    // must come through with both intact.
    const QString a = path("甲.mp4");
    const QString b = path("乙.mp4");
    const QString broken = path("坏.mp4");
    ASSERT_TRUE(MakeClip(a, 1));
    ASSERT_TRUE(MakeClip(b, 1));
    // Four kilobytes of 'x' are not a video, so the pair that uses this file must end as 合并失败 with
    // a reason in its tooltip.
    QFile junk(broken);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    page->listA()->appendPaths({a});
    // One entry in A against three in B makes 1 × 3 = 3 pairs, which is the count label's text and
    // the number of result rows.
    page->listB()->appendPaths({a, b, broken});
    page->UpdateMergeCounts();
    EXPECT_EQ(page->findChild<QLabel*>("透明标签11")->text(), "3");
    page->findChild<QCheckBox*>("选择框35")->setChecked(false);
    page->setTargetFormat("mkv");
    page->saveFolderBox()->setText(path("出 口"));
    page->startButton()->click();
    // During the run the start button turns into a stop button and 超级按钮14 is disabled; both come
    // back once the run ends.
    EXPECT_EQ(page->startButton()->text(), "停止合并");
    EXPECT_FALSE(page->findChild<QPushButton*>("超级按钮14")->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return page->startButton()->text() == "开始合并"; }));
    // An output is named from A's row, B's row and A's base name: 甲 with 甲 gives 1_1_甲, 甲 with 乙
    // gives 1_2_甲, each with the target's extension.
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
    // Column 2 of list B holds a clip's length: clip 乙 was made one second long.
    EXPECT_EQ(page->listB()->cell(1, 2), "00:00:01");
    EXPECT_TRUE(page->findChild<QPushButton*>("超级按钮14")->isEnabled());
    EXPECT_EQ(window.settings().ReadSetting(SettingKeys::MergeSection, SettingKeys::SaveFolder),
              path("出 口"));
}

// A second start over a finished merge replaces its outputs (their random transitions among
// them) only at the user's word, as the other tabs ask.
TEST_F(MergeTabTest, ASecondStartAsksBeforeReplacingTheOutputs)
{
    MainWindow window;
    MergePage* page = window.mergePage();
    ASSERT_TRUE(MakeClip(path("甲.mp4"), 1));
    ASSERT_TRUE(MakeClip(path("乙.mp4"), 1));
    page->listA()->appendPaths({path("甲.mp4")});
    page->listB()->appendPaths({path("乙.mp4")});
    page->UpdateMergeCounts();
    page->findChild<QCheckBox*>("选择框35")->setChecked(false);
    page->setTargetFormat("mkv");
    page->saveFolderBox()->setText(path("出"));
    // Each run sets the answer for the next message box before the click, waits up to thirty
    // seconds for the run to end, and returns what the box showed, or an empty string if none
    // appeared.
    const auto run = [&](int button, const QString& text = {}) {
        const auto answered = AnswerNextMessageBox(button, text);
        page->startButton()->click();
        EXPECT_TRUE(WaitFor([&] { return page->startButton()->text() == "开始合并"; }, 30000));
        return *answered;
    };
    EXPECT_EQ(run(QMessageBox::Cancel), "") << "nothing there yet: no question";
    const QString made = path("出/1_1_甲.mkv");
    ASSERT_TRUE(QFileInfo::exists(made));
    const QDateTime madeAt = QFileInfo(made).lastModified();
    // The answered text is the box's title and its text joined by a bar, and it counts the outputs
    // already there.
    EXPECT_EQ(run(QMessageBox::Cancel), "已存在的文件|保存位置已有 1 个同名文件：");
    EXPECT_EQ(QFileInfo(made).lastModified(), madeAt) << "cancelled: nothing was made over";
    // Here the answer is the button shown as 自动改名 rather than a standard button: the new output
    // takes a " (2)" name and the first output keeps its time.
    run(0, "自动改名");
    EXPECT_TRUE(QFileInfo::exists(path("出/1_1_甲 (2).mkv")));
    EXPECT_EQ(QFileInfo(made).lastModified(), madeAt);
}
