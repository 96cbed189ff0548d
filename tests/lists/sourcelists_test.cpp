/*
 * Tests the source lists: which names count as video, how many outputs a merge makes, how rows are
 * numbered, and how drops into a real main window's edit and merge pages filter the files and
 * update the counts, labels and buttons. The fixture gives each test a run directory. It also
 * resets the tool shutdown state before LANYING_HOME is restored.
 */
#include "app/mainwindow.h"
#include "lists/sourcelistview.h"
#include "lists/videofiles.h"
#include "runner/toolrunner.h"
#include "support/testsupport.h"
#include "ui/editpage.h"
#include "ui/mergepage.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {
// Goes through addDropped, the path a drop takes, so the dropped paths are filtered and not just
// appended.
void DropFiles(SourceListView* list, const QStringList& paths)
{
    list->addDropped(paths);
}
} // namespace

class SourceListsTest : public RunDirectoryFixture
{
protected:
    void TearDown() override
    {
        ResetToolShutdown();
        RunDirectoryFixture::TearDown();
    }
};

TEST(VideoFiles, SevenExtensionsInAnyCase)
{
    for (const char* video : {"/v/a.mp4", "/v/a.MP4", "/v/b.flv", "/v/c.mov", "/v/d.mkv",
                              "/v/e.wmv", "/v/f.ts", "/v/g.AVI"})
        EXPECT_TRUE(IsVideoFile(video)) << video;
    for (const char* other : {"/v/a.mpeg", "/v/a.m4v", "/v/a.3gp", "/v/a.webm", "/v/a.txt",
                              "/v/mp4", "/v/folder.mp4/x"})
        EXPECT_FALSE(IsVideoFile(other)) << other;
    // Each A source pairs with each B source unless a side is joined: 3 and 4 give 12, joining A
    // leaves 4, and joining both leaves 1. An empty B gives 0 even when both sides are joined.
    EXPECT_EQ(MergeOutputCount(3, false, 4, false), 12);
    EXPECT_EQ(MergeOutputCount(3, true, 4, false), 4);
    EXPECT_EQ(MergeOutputCount(3, true, 4, true), 1);
    EXPECT_EQ(MergeOutputCount(3, true, 0, true), 0);
}

TEST_F(SourceListsTest, RowsAreNumberedByTheCountAfterEachAppend)
{
    SourceListView list(SourceListView::Kind::Edit);
    EXPECT_EQ(list.columnCount(), 4);
    EXPECT_EQ(list.headerItem()->text(3), "状态");
    list.appendPaths({"/v/a b;c.mp4", "/v/2.mp4", "/v/3.mp4", "/v/4.mp4", "/v/5.mp4"});
    EXPECT_EQ(list.cell(0, 1), "/v/a b;c.mp4") << "a path with ';' stays whole";
    // Removing the second row leaves four rows numbered 1, 3, 4 and 5. The next append counts five
    // rows, so it numbers its row 5 again.
    delete list.topLevelItem(1);
    list.appendPaths({"/v/6.mp4"});
    EXPECT_EQ(list.cell(4, 0), "5") << "numbered by the row count: 5 occurs twice";
    EXPECT_EQ(list.cell(3, 0), "5");
}

TEST_F(SourceListsTest, DropAddsOnlyVideosAndUpdatesTheCounts)
{
    MainWindow window;
    EditPage* edit = window.editPage();
    DropFiles(edit->list(), {path("a.MP4"), path("b.txt"), runDirectory()});
    ASSERT_EQ(edit->list()->topLevelItemCount(), 1);
    EXPECT_EQ(edit->list()->cell(0, 1), path("a.MP4"));
    EXPECT_EQ(edit->countLabel()->text(), "共 1 个视频");

    MergePage* merge = window.mergePage();
    DropFiles(merge->listA(), {path("1.mp4")});
    auto* joinA = window.findChild<QCheckBox*>("选择框2");
    auto* start = window.findChild<QPushButton*>("超级按钮26");
    auto* outputs = window.findChild<QLabel*>("透明标签11");
    EXPECT_FALSE(joinA->isEnabled());
    EXPECT_FALSE(start->isEnabled());
    DropFiles(merge->listA(), {path("2.mp4"), path("3.mp4")});
    DropFiles(merge->listB(), {path("4.mp4"), path("5.mp4"), path("6.mp4"), path("7.mp4")});
    EXPECT_EQ(outputs->text(), "12");
    EXPECT_EQ(window.findChild<QLabel*>("透明标签12")->text(), "共 3 个视频");
    EXPECT_TRUE(start->isEnabled());
    joinA->click();
    EXPECT_EQ(outputs->text(), "4");
    window.findChild<QCheckBox*>("选择框3")->click();
    EXPECT_EQ(outputs->text(), "1");
}
