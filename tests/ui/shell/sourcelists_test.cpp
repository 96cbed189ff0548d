/*
 * Tests for the source lists used by the edit, convert and merge pages. They cover which paths
 * count as videos, how rows are numbered, moved, dropped, cleared and filled from folder scans,
 * and what a row keeps when saved and restored. Most cases build a SourceListView directly or take
 * one from a MainWindow, then act through the calls or buttons a user would trigger. Buttons,
 * checkboxes and labels are found by object name, so those names must match what the window sets.
 * Folder scans finish after the call that starts them, so those cases poll with WaitFor before
 * checking rows.
 */
#include "edit/editpage.h"
#include "lists/videofiles.h"
#include "merge/mergepage.h"
#include "shell/jobtab.h"
#include "shell/mainwindow.h"
#include "shell/sourcelistview.h"
#include "support/testsupport.h"
#include "tool/toolrunner.h"

#include "support/widgetsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

namespace {
// Files and folders dropped from a file manager: a real drop event with their addresses.
void DropFiles(SourceListView* list, const QStringList& paths)
{
    // The mime data lives on the stack; this works because sendEvent delivers each event
    // synchronously, before the function returns.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    // Both events aim at the middle of the viewport, so the drop lands on the list whatever its
    // size.
    const QPointF at(list->viewport()->width() / 2.0, list->viewport()->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drag-enter goes first, the order a real drag delivers them in, and both go to the
    // viewport rather than the view.
    QApplication::sendEvent(list->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
}
} // namespace

using SourceListsTest = RunDirectoryFixture;

TEST(VideoFiles, VideoExtensionsInAnyCase)
{
    // Extensions are matched without regard to case, so "MP4", "AVI" and "WEBM" pass like their
    // lowercase forms.
    for (const char* video : {"/v/a.mp4", "/v/a.MP4", "/v/b.flv", "/v/c.mov", "/v/d.mkv",
                              "/v/e.wmv", "/v/f.ts", "/v/g.AVI", "/v/a.m4v", "/v/a.3gp",
                              "/v/a.WEBM", "/v/a.mts", "/v/a.m2ts", "/v/a.vob", "/v/a.ogv"})
        EXPECT_TRUE(IsVideoFile(video)) << video;
    // Only a real final extension counts: "mpeg4" and "mp4.txt"-like names fail, as do a bare
    // "mp4" name and a ".mp4" folder in the middle of a path.
    for (const char* other : {"/v/a.mpeg4", "/v/a.txt", "/v/a.mp3", "/v/mp4", "/v/folder.mp4/x"})
        EXPECT_FALSE(IsVideoFile(other)) << other;
    // With both flags off the count is the product, 3 × 4 = 12; with the first flag on it becomes
    // the second count, 4; with both on it is 1, and an empty second list gives 0.
    EXPECT_EQ(MergeOutputCount(3, false, 4, false), 12);
    EXPECT_EQ(MergeOutputCount(3, true, 4, false), 4);
    EXPECT_EQ(MergeOutputCount(3, true, 4, true), 1);
    EXPECT_EQ(MergeOutputCount(3, true, 0, true), 0);
}

TEST_F(SourceListsTest, RowsAreNumberedByTheirPlacesAfterDeletionsAndMoves)
{
    SourceListView list(SourceListView::Kind::Edit);
    EXPECT_EQ(list.columnCount(), 4);
    EXPECT_EQ(list.headerItem()->text(3), "状态");
    // The first path holds a space and a ';' so the test can check it is never split.
    list.appendPaths({"/v/a b;c.mp4", "/v/2.mp4", "/v/3.mp4", "/v/4.mp4", "/v/5.mp4"});
    EXPECT_EQ(list.cell(0, 1), "/v/a b;c.mp4") << "a path with ';' stays whole";
    const auto column = [&](int column) {
        QStringList cells;
        for (int row = 0; row < list.topLevelItemCount(); ++row)
            cells << list.cell(row, column);
        return cells;
    };
    list.topLevelItem(1)->setSelected(true);
    // Row 1 is removed here, so the later append is the case that could reuse a number if rows
    // were numbered by a counter instead of by place.
    list.deleteSelected();
    list.appendPaths({"/v/6.mp4"});
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3", "4", "5"})) << "no number twice";

    // The menu's moves: the rows go, the numbers stay with the places.
    list.topLevelItem(3)->setSelected(true); // 5.mp4
    list.topLevelItem(4)->setSelected(true); // 6.mp4
    // The two selected rows move as a block: from [a, 3, 4, 5, 6] one step up gives [a, 3, 5, 6,
    // 4].
    list.moveSelected(SourceListView::Move::Up);
    EXPECT_EQ(column(1),
              (QStringList{"/v/a b;c.mp4", "/v/3.mp4", "/v/5.mp4", "/v/6.mp4", "/v/4.mp4"}));
    list.moveSelected(SourceListView::Move::ToFront);
    EXPECT_EQ(column(1),
              (QStringList{"/v/5.mp4", "/v/6.mp4", "/v/a b;c.mp4", "/v/3.mp4", "/v/4.mp4"}));
    // The block is already at the top, so Up leaves it there; the Down that follows then gives [a,
    // 5, 6, 3, 4], which shows Up changed nothing.
    list.moveSelected(SourceListView::Move::Up);
    EXPECT_EQ(column(1)[0], "/v/5.mp4") << "the first row stays first";
    list.moveSelected(SourceListView::Move::Down);
    EXPECT_EQ(column(1),
              (QStringList{"/v/a b;c.mp4", "/v/5.mp4", "/v/6.mp4", "/v/3.mp4", "/v/4.mp4"}));
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(list.selectedItems().size(), 2) << "the moved rows stay selected";
}

TEST_F(SourceListsTest, DropAddsOnlyVideosAndUpdatesTheCounts)
{
    MainWindow window;
    EditPage* edit = window.editPage();
    // The text file is dropped and the folder is scanned; a.MP4 is kept by its extension alone,
    // since nothing on disk was created for it yet.
    DropFiles(edit->list(), {path("a.MP4"), path("b.txt"), runDirectory()});
    ASSERT_EQ(edit->list()->topLevelItemCount(), 1);
    EXPECT_EQ(edit->list()->cell(0, 1), path("a.MP4"));
    EXPECT_EQ(edit->countLabel()->text(), "共 1 个视频");
    // A dropped folder is scanned as "添加视频文件夹" does.
    QDir().mkpath(path("投放/子"));
    for (const char* name : {"投放/x.mp4", "投放/子/y.mkv"}) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    DropFiles(edit->list(), {path("投放")});
    // A dropped folder is scanned asynchronously, so its two files arrive after the drop returns
    // and the test waits for them.
    ASSERT_TRUE(WaitFor([&] { return edit->list()->topLevelItemCount() == 3; }));
    EXPECT_TRUE(edit->list()->paths().contains(path("投放/子/y.mkv")));

    MergePage* merge = window.mergePage();
    DropFiles(merge->listA(), {path("1.mp4")});
    auto* joinA = window.findChild<QCheckBox*>("选择框2");
    auto* start = window.findChild<QPushButton*>("超级按钮26");
    auto* outputs = window.findChild<QLabel*>("透明标签11");
    // With one file in list A and none in list B, the checkbox and the start button both stay
    // disabled.
    EXPECT_FALSE(joinA->isEnabled());
    EXPECT_FALSE(start->isEnabled());
    DropFiles(merge->listA(), {path("2.mp4"), path("3.mp4")});
    DropFiles(merge->listB(), {path("4.mp4"), path("5.mp4"), path("6.mp4"), path("7.mp4")});
    // Three files in A and four in B give 3 × 4 = 12, the same product MergeOutputCount returns
    // with both flags off.
    EXPECT_EQ(outputs->text(), "12");
    EXPECT_EQ(window.findChild<QLabel*>("透明标签12")->text(), "共 3 个视频");
    EXPECT_TRUE(start->isEnabled());
    joinA->click();
    // Checking 选择框2 gives 4 and then 选择框3 gives 1, matching MergeOutputCount(3, true, 4, false)
    // and (3, true, 4, true).
    EXPECT_EQ(outputs->text(), "4");
    window.findChild<QCheckBox*>("选择框3")->click();
    EXPECT_EQ(outputs->text(), "1");
}

TEST(FolderScan, SubfoldersFirstDotFoldersSkippedLinksOnce)
{
    QTemporaryDir root;
    const auto touch = [&](const QString& name) {
        QDir().mkpath(QFileInfo(root.filePath(name)).absolutePath());
        QFile file(root.filePath(name));
        file.open(QIODevice::WriteOnly);
    };
    for (const char* name : {"a.mp4", "b.txt", "s/c.MKV", "s/deep/d.ts", "t/e.avi", ".cache/f.mp4",
                             "s/.hidden.mp4", "t/notes.mp4.txt"})
        touch(QString::fromUtf8(name));
    // A link back up the tree must not make the scan go round for ever.
    ASSERT_TRUE(QFile::link(root.path(), root.filePath("s/loop")));
    const QStringList found = ScanFolderForVideos(root.path());
    QStringList relative;
    for (const QString& path : found)
        relative << QDir(root.path()).relativeFilePath(path);
    // The expected order puts files of the first-level folders s and t first, then s/deep, and the
    // root's own a.mp4 last. Skipped are the dot folder .cache and the non-video names. The dot
    // file .hidden.mp4 is kept.
    EXPECT_EQ(relative,
              (QStringList{"s/.hidden.mp4", "s/c.MKV", "t/e.avi", "s/deep/d.ts", "a.mp4"}));
}

TEST_F(SourceListsTest, SelectDeleteInvertAndTheGuard)
{
    MainWindow window;
    SourceListView* list = window.editPage()->list();
    list->appendPaths({"/v/1.mp4", "/v/2.mp4", "/v/3.mp4", "/v/4.mp4", "/v/5.mp4"});
    list->topLevelItem(1)->setSelected(true);
    list->topLevelItem(3)->setSelected(true);
    // This button is expected to remove the two selected rows; the three left are then renumbered
    // 1 to 3.
    window.findChild<QPushButton*>("超级按钮31")->click();
    QStringList numbers;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        numbers << list->cell(row, 0);
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3"})) << "numbered by their places";
    EXPECT_EQ(window.findChild<QLabel*>("透明标签35")->text(), "共 3 个视频");

    list->topLevelItem(0)->setSelected(true);
    // Row 0 is the only row selected when 超级按钮34 is clicked; the count becomes 2 of 3, and 超级按钮33
    // then makes it 3.
    window.findChild<QPushButton*>("超级按钮34")->click();
    EXPECT_EQ(list->selectedItems().size(), 2);
    window.findChild<QPushButton*>("超级按钮33")->click();
    EXPECT_EQ(list->selectedItems().size(), 3);

    list->clearUnlessRunning();
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_EQ(window.findChild<QLabel*>("透明标签35")->text(), "共 0 个视频");

    // A merge plans its pairs at its start: while it runs, its lists refuse to change.
    SourceListView* first = window.mergePage()->listA();
    first->appendPaths({"/v/1.mp4", "/v/2.mp4"});
    // Job 1 is marked running, and while it is the merge list must refuse to clear.
    window.setJobRunning(1, true);
    // The answer is armed before the call that raises the box, so the modal prompt is closed with
    // Ok instead of blocking.
    const auto answered = AnswerNextMessageBox(QMessageBox::Ok);
    first->clearUnlessRunning();
    EXPECT_EQ(*answered, "友情提示|正在合并视频，请勿清空！");
    EXPECT_EQ(first->topLevelItemCount(), 2);
    window.setJobRunning(1, false);
    first->clearUnlessRunning();
    EXPECT_EQ(first->topLevelItemCount(), 0);
}

TEST_F(SourceListsTest, FolderScanFillsRowsAndDurations)
{
    MainWindow window;
    QDir().mkpath(path("视频/子"));
    ASSERT_TRUE(MakeClip(path("视频/子/甲.mp4"), 1));
    ASSERT_TRUE(MakeClip(path("视频/乙.mp4"), 2));
    SourceListView* list = window.mergePage()->listA();
    auto* button = window.findChild<QPushButton*>("超级按钮15");
    window.scanFolder(path("视频"), list, button);
    // The scan button is disabled as soon as the scan starts and enabled again when it ends, which
    // is the signal the test waits on.
    EXPECT_FALSE(button->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return button->isEnabled(); }));
    // The subfolder's clip is listed before the folder's own, the same subfolders-first order the
    // scan test pins.
    EXPECT_EQ(list->paths(), (QStringList{path("视频/子/甲.mp4"), path("视频/乙.mp4")}));
    // Durations are read from the clips and shown as hours:minutes:seconds, so 1- and 2-second
    // clips show 00:00:01 and 00:00:02.
    EXPECT_EQ(list->cell(0, 2), "00:00:01");
    EXPECT_EQ(list->cell(1, 2), "00:00:02");
    EXPECT_EQ(window.findChild<QLabel*>("透明标签12")->text(), "共 2 个视频");
}

// A row keeps how its entry ended through the lists file, apart from the word it shows; a row of
// a file written before outcomes were stored is judged by its word.
TEST_F(SourceListsTest, ARowsOutcomeIsStoredBesideItsWord)
{
    SourceListView list(SourceListView::Kind::Convert);
    list.appendPaths({path("a.mp4"), path("b.mp4"), path("c.mp4")});
    // The word is set before the outcome because setting a status word clears the stored outcome,
    // as the end of this test shows.
    list.setCell(0, list.statusColumn(), "完成（源文件有损坏）");
    list.setRowOutcome(0, EntryOutcome::DoneWithDamage);
    list.setCell(1, list.statusColumn(), "转换失败");
    list.setRowOutcome(1, EntryOutcome::Failed);
    StoredLists stored;
    stored.lists[0] = list.storedRows();
    ASSERT_TRUE(SaveLists(path("lists.json"), stored));
    StoredLists loaded;
    ASSERT_EQ(LoadLists(path("lists.json"), &loaded), ListLoad::Loaded);
    // A row from an older file: a word and no outcome.
    loaded.lists[0][2].status = "任务完成";
    SourceListView again(SourceListView::Kind::Convert);
    again.restoreRows(loaded.lists[0]);
    EXPECT_EQ(again.rowOutcome(0), EntryOutcome::DoneWithDamage);
    EXPECT_EQ(again.rowOutcome(1), EntryOutcome::Failed);
    EXPECT_FALSE(again.rowOutcome(2).has_value());
    // A row counts as finished when its outcome is DoneWithDamage but not when it is Failed; with
    // no outcome, the word 任务完成 decides.
    EXPECT_TRUE(JobTab::IsFinishedRow(&again, 0));
    EXPECT_FALSE(JobTab::IsFinishedRow(&again, 1));
    EXPECT_TRUE(JobTab::IsFinishedRow(&again, 2)) << "by its word";
    // A new run's word clears the outcome of the run before.
    again.setCell(0, again.statusColumn(), "正在转换");
    EXPECT_FALSE(again.rowOutcome(0).has_value());
    EXPECT_FALSE(JobTab::IsFinishedRow(&again, 0));
}

// A row's reason is why it failed, stored apart from its tooltips: a row that did not fail
// stores none (not its path, nor the subtitle file it will take), and a failed one stores its
// reason and gives it back.
TEST_F(SourceListsTest, ARowStoresItsReasonNotItsTooltip)
{
    SourceListView list(SourceListView::Kind::Edit);
    list.appendPaths({"/v/a.mp4", "/v/b.mp4"});
    // The tooltip names the path and a subtitle file, and none of it may end up as the stored
    // reason.
    list.topLevelItem(0)->setToolTip(1, "/v/a.mp4\n字幕：a.srt");
    // Only the first text given here, the short reason, is expected back in the stored row.
    list.setRowLog(1, "文件不存在", "原因：文件不存在\n");
    const QList<StoredRow> stored = list.storedRows();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].reason, "");
    EXPECT_EQ(stored[1].reason, "文件不存在");
    SourceListView again(SourceListView::Kind::Edit);
    // Restoring from the stored rows without a file in between shows the reason survives a plain
    // round trip, and that the row without one stays empty.
    again.restoreRows(stored);
    EXPECT_EQ(again.storedRows()[1].reason, "文件不存在");
    EXPECT_EQ(again.storedRows()[0].reason, "");
}
