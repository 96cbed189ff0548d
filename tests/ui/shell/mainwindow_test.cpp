/*
 * Tests the main window end to end: title, tabs and default folders on a first start; folders
 * restored from config.ini; the exit question and tray quit; the init window shown when ffmpeg
 * cannot be found; the fit on a 1366 × 728 area; and lists.json restoring rows and offering to
 * resume an unfinished job. Several tests answer message boxes ahead of time with
 * AnswerNextMessageBox, or read the box that is open from a zero-delay timer, because close()
 * waits inside the question's own event loop.
 */
#include "convert/convertpage.h"
#include "lists/liststore.h"
#include "shell/initwindow.h"
#include "shell/mainwindow.h"
#include "shell/openplace.h"
#include "shell/progressarea.h"
#include "shell/sourcelistview.h"
#include "support/testsupport.h"
#include "support/widgetsupport.h"
#include "tool/toolrunner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

// Adds two helpers to the run-directory fixture: one writes config.ini before a window reads it,
// one finds a named child.
class MainWindowTest : public RunDirectoryFixture
{
protected:
    // ASSERT_TRUE here returns only from the helper, so after a failed open the test goes on with
    // no settings written.
    void writeSettings(const QByteArray& text)
    {
        QDir().mkpath(path("data"));
        QFile file(path("data/config.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // A name that is not found is recorded as a failure together with that name, and findChild's
    // result is returned as it is.
    template <typename T> static T* child(QWidget& window, const QString& name)
    {
        T* found = window.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
};

TEST_F(MainWindowTest, FirstStartShowsTitleTabsAndDefaultSaveFolders)
{
    MainWindow window;
    EXPECT_EQ(window.windowTitle(), "澜影工坊 V9.0");
    auto* tabs = child<QTabWidget>(window, "选择夹1");
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "视频转换");
    EXPECT_EQ(tabs->tabText(1), "合并视频");
    EXPECT_EQ(tabs->tabText(2), "剪辑视频");
    // The buttons are clicked from the last to the first, so each click moves the current tab away
    // from where it was and its effect shows.
    child<QPushButton>(window, "超级按钮3")->click();
    EXPECT_EQ(tabs->currentIndex(), 2);
    child<QPushButton>(window, "超级按钮2")->click();
    EXPECT_EQ(tabs->currentIndex(), 1);
    child<QPushButton>(window, "超级按钮1")->click();
    EXPECT_EQ(tabs->currentIndex(), 0);

    // With no settings, all three save boxes hold the same folder under the run directory, and
    // that folder is created.
    const QString saveFolder = path("新媒体");
    for (const char* box : {"编辑框1", "编辑框2", "编辑框3"})
        EXPECT_EQ(child<QLineEdit>(window, box)->text(), saveFolder) << box;
    EXPECT_TRUE(QDir(saveFolder).exists());
    EXPECT_TRUE(child<QRadioButton>(window, "单选框9")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(window, "单选框8")->isChecked());
    EXPECT_EQ(child<QLabel>(window, "透明标签5")->text(), "0 / 0");
    EXPECT_EQ(child<QLabel>(window, "透明标签4")->text(), "0 %");
    EXPECT_TRUE(
        child<QLabel>(window, "超级链接框1")->text().contains("怎么给MV去掉原声换上新的背景音乐"));
    auto* menu = window.findChild<QMenu*>("菜单二");
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction* action : menu->actions())
        items << (action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(items, (QStringList{"显示|隐藏", "软件官网", "使用教程", "-", "退出软件"}));
}

TEST_F(MainWindowTest, RestoresSavedFoldersAndSaveMode)
{
    // Section and key names are the Chinese ones the window reads; 保存方式=a selects 单选框8 in place of
    // the default 单选框9.
    writeSettings(("[批量转换视频]\n保存位置=" + path("转 换") +
                   "\n保存方式=a\n[批量合并视频]\n保存位置=" + path("合并") +
                   "\n[批量剪辑视频]\n保存位置=" + path("剪辑") + "\n")
                      .toUtf8());
    MainWindow window;
    EXPECT_EQ(child<QLineEdit>(window, "编辑框1")->text(), path("转 换"));
    EXPECT_EQ(child<QLineEdit>(window, "编辑框2")->text(), path("合并"));
    EXPECT_EQ(child<QLineEdit>(window, "编辑框3")->text(), path("剪辑"));
    // The restored convert folder is created when it is loaded.
    EXPECT_TRUE(QDir(path("转 换")).exists());
    EXPECT_TRUE(child<QRadioButton>(window, "单选框8")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(window, "单选框9")->isChecked());
}

TEST_F(MainWindowTest, CloseAsksAndNoKeepsTheWindowOpen)
{
    MainWindow window;
    window.show();
    const auto answered = AnswerNextMessageBox(QMessageBox::No);
    window.close();
    // The captured text is the title and the question joined by a bar.
    EXPECT_EQ(*answered, "友情提示：|是否要退出软件？");
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.closingToken().endRequested());

    const auto answeredYes = AnswerNextMessageBox(QMessageBox::Yes);
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.closingToken().endRequested());
}

TEST_F(MainWindowTest, TrayQuitWhileTheExitQuestionIsOpenQuits)
{
    MainWindow window;
    window.show();
    bool closing = false;
    QObject::connect(&window, &MainWindow::closing, [&] { closing = true; });
    QString askedWhileOpen;
    // A zero-delay timer fires inside the event loop of the open question, so it sees the box and
    // quits from within it; close() returns once that loop ends.
    QTimer::singleShot(0, &window, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                askedWhileOpen = box->text();
        }
        window.quitWithoutAsking();
    });
    window.close();
    EXPECT_EQ(askedWhileOpen, "是否要退出软件？") << "the quit came while the question was open";
    EXPECT_TRUE(closing);
    EXPECT_FALSE(window.isVisible());
}

// A job that ends while its quit question is open takes that question away by itself: the window
// stays and the job's output is made.
TEST_F(MainWindowTest, AQuitQuestionAboutARunningJobGoesWhenTheJobEnds)
{
    MainWindow window;
    window.show();
    ConvertPage* page = window.convertPage();
    ASSERT_TRUE(MakeClip(path("a.mp4"), 1));
    page->list()->appendPaths({path("a.mp4")});
    page->setTargetFormat("mkv");
    page->saveFolderBox()->setText(path("out"));
    page->startButton()->click();
    // Only if it stayed: a test that does not hang.
    bool answeredByTest = false;
    // The guard answers No only if the question is still open after thirty seconds, so
    // answeredByTest stays false when the question went by itself.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                answeredByTest = true;
                box->done(QMessageBox::No);
            }
        }
    });
    guard.start(30000);
    QString asked;
    QTimer::singleShot(0, &window, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                asked = box->text();
        }
    });
    window.close(); // returns once the question is gone
    EXPECT_TRUE(asked.startsWith("任务正在进行")) << asked.toStdString();
    EXPECT_FALSE(answeredByTest);
    EXPECT_EQ(page->startButton()->text(), "开始转换");
    EXPECT_TRUE(window.isVisible()) << "the window stays";
    EXPECT_FALSE(window.closingToken().endRequested());
    EXPECT_TRUE(QFileInfo::exists(path("out/a.mkv")));
}

TEST_F(MainWindowTest, TrayQuitDoesNotAskAndToggleShowsAgain)
{
    MainWindow window;
    window.show();
    window.toggleVisible();
    EXPECT_FALSE(window.isVisible());
    window.toggleVisible();
    EXPECT_TRUE(window.isVisible());

    bool closing = false;
    QObject::connect(&window, &MainWindow::closing, [&] { closing = true; });
    window.quitWithoutAsking();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(closing);
}

TEST_F(MainWindowTest, WithoutTheToolTheInitWindowSaysHowToGetItAndClosesWhenItIsThere)
{
    const QString tool = TestToolPath();
    // The search path comes back however the test ends.
    struct SearchPathBack
    {
        // The destructor puts PATH back even when an ASSERT leaves the test early.
        QByteArray kept = qgetenv("PATH");
        ~SearchPathBack() { qputenv("PATH", kept); }
    } searchPathBack;
    // With an empty PATH the tool cannot be found, so the init window must appear.
    qputenv("PATH", "");
    MainWindow window;
    window.show();
    ASSERT_TRUE(WaitFor([&] { return window.findChild<InitWindow*>() != nullptr; }, 5000));
    InitWindow* init = window.findChild<InitWindow*>();
    EXPECT_EQ(init->windowTitle(), "正在初始化程序");
    EXPECT_TRUE(init->findChild<QLabel*>("透明标签2")->text().contains("apt-get install ffmpeg"));
    EXPECT_TRUE(init->findChild<QLabel*>("透明标签1")->text().startsWith("没有找到 ffmpeg"));
    // After a failed retry the first label changes wording and the window stays open.
    init->findChild<QPushButton*>("重新检测")->click();
    EXPECT_TRUE(init->findChild<QLabel*>("透明标签1")->text().startsWith("仍然没有找到"));
    EXPECT_TRUE(init->isVisible());
    // The tool is put in place: the window goes within a second or two.
    QDir().mkpath(path("bin"));
    // Linking the tool to bin/ffmpeg under the run directory is enough for the init window to
    // close within five seconds, while PATH is still empty.
    ASSERT_TRUE(QFile::link(tool, path("bin/ffmpeg")));
    EXPECT_TRUE(WaitFor([&] { return window.findChild<InitWindow*>() == nullptr; }, 5000));
}

TEST_F(MainWindowTest, TheWholeWindowFitsA1366By768Screen)
{
    MainWindow window;
    window.show();
    // The usable area of such a screen under a panel and a title bar.
    const QSize usable(1366, 728);
    for (int tab = 0; tab < window.tabs()->count(); ++tab) {
        window.tabs()->setCurrentIndex(tab);
        SCOPED_TRACE(tab);
        // Each tab is made current in turn, since the page shown changes the minimum size.
        const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
        EXPECT_LE(least.width(), usable.width());
        EXPECT_LE(least.height(), usable.height());
    }
    window.resize(usable);
    QApplication::processEvents();
    const QRect inside = window.rect();
    // The bottom-right corner of the progress area must fall inside the window at the usable size.
    EXPECT_TRUE(inside.contains(window.progressArea()->geometry().bottomRight()))
        << "the progress bars are inside the window";
}

TEST_F(MainWindowTest, ListsComeBackAndAJobThatDidNotEndIsTakenUpWhereItStopped)
{
    QStringList clips;
    for (int i = 1; i <= 5; ++i) {
        clips << path(QString("c%1.mp4").arg(i));
        ASSERT_TRUE(MakeClip(clips.last(), 1));
    }
    const QString kept = path("lists.kept");
    {
        MainWindow window;
        ConvertPage* page = window.convertPage();
        page->list()->appendPaths(clips);
        page->setTargetFormat("mkv");
        page->saveFolderBox()->setText(path("out"));
        page->startButton()->click();
        // Waiting until the second row is done leaves the first two entries finished when the
        // lists are saved.
        ASSERT_TRUE(WaitFor([&] { return page->list()->cell(1, 2) == "任务完成"; }));
        // What the file says at this moment is what a kill -9 would leave.
        window.saveLists();
        // The copy keeps the snapshot, because stopping the job afterwards saves the lists again.
        QFile::copy(path("data/lists.json"), kept);
        page->startButton()->click(); // finish the entry in work and stop, to end the test
        ASSERT_TRUE(WaitFor([&] { return page->startButton()->text() == "开始转换"; }));
    }
    // The snapshot is put back and the outputs are replaced by copies of c1.mp4 as c1.mkv and
    // c2.mkv, as if only the first two entries had run.
    QFile::remove(path("data/lists.json"));
    ASSERT_TRUE(QFile::copy(kept, path("data/lists.json")));
    QDir(path("out")).removeRecursively();
    QDir().mkpath(path("out"));
    // Entries 1 and 2 were done then: their outputs are there, and are not made again.
    for (const QString name : {"c1.mkv", "c2.mkv"})
        ASSERT_TRUE(QFile::copy(clips[0], path("out/") + name));

    // The question is answered with the button shown as 继续; the wait below lets the window raise
    // it after it has been built.
    const auto answered = AnswerNextMessageBox(QMessageBox::NoButton, "继续");
    MainWindow window;
    ConvertPage* page = window.convertPage();
    ASSERT_TRUE(WaitFor([&] { return !answered->isEmpty(); }, 5000));
    // Two of the five entries were done in the snapshot, hence "2 / 5".
    EXPECT_EQ(*answered, "友情提示：|上次的任务没有完成（已完成 2 / 5）。是否继续？");
    EXPECT_EQ(page->list()->paths(), clips) << "the rows are back";
    ASSERT_TRUE(WaitFor([&] { return page->startButton()->text() == "开始转换"; }));
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(page->list()->cell(row, 2), "任务完成") << row;
    EXPECT_EQ(FilesIn(path("out")), (QStringList{"c1.mkv", "c2.mkv", "c3.mkv", "c4.mkv", "c5.mkv"}))
        << "no output twice, no temporary file";
    // c1.mkv keeps the size of the copied c1.mp4, which shows that entry 1 was not converted
    // again.
    EXPECT_EQ(QFileInfo(path("out/c1.mkv")).size(), QFileInfo(clips[0]).size())
        << "entry 1 was not run again";
}

// Closing the window while a job runs: the question says so, the running tool is ended (not
// waited for: it would have written its file), and the next start offers to take the job up.
TEST_F(MainWindowTest, ClosingWhileAJobRunsEndsItsToolAndTheNextStartOffersToTakeItUp)
{
    const QString clip = path("a.mp4");
    ASSERT_TRUE(MakeClip(clip, 1));
    // Each conversion waits five seconds before it starts.
    InstallToolWrapper(runDirectory(), ToolMisbehaviour::Slow);
    {
        MainWindow window;
        window.show();
        ConvertPage* page = window.convertPage();
        page->list()->appendPaths({clip, clip});
        page->setTargetFormat("mkv");
        page->saveFolderBox()->setText(path("out"));
        page->startButton()->click();
        // Closing only once row 0 reads 正在转换 makes sure a tool is running when the question is
        // asked.
        ASSERT_TRUE(WaitFor([&] { return page->list()->cell(0, 2) == "正在转换"; }));
        const auto asked = AnswerNextMessageBox(QMessageBox::Yes);
        window.close();
        EXPECT_TRUE(asked->startsWith("友情提示：|任务正在进行，还有 2 个没有完成"))
            << asked->toStdString();
        EXPECT_FALSE(window.isVisible());
        // An empty out folder shows the running tool was ended rather than waited for.
        EXPECT_TRUE(FilesIn(path("out")).isEmpty()) << "no output, whole or partial";
    }
    StoredLists kept;
    ASSERT_EQ(LoadLists(path("data/lists.json"), &kept, nullptr), ListLoad::Loaded);
    EXPECT_EQ(kept.runningTab, 0);
    ASSERT_EQ(kept.lists[0].size(), 2);
    // The entry that was in work is saved with an empty status, so a resumed job runs it again.
    EXPECT_EQ(kept.lists[0][0].status, "") << "the entry in work is kept as not done";
    QFile::remove(path("bin/ffmpeg"));
    // The question is answered with 放弃, and the rows come back anyway.
    const auto answered = AnswerNextMessageBox(QMessageBox::NoButton, "放弃");
    MainWindow window;
    ASSERT_TRUE(WaitFor([&] { return !answered->isEmpty(); }, 5000));
    EXPECT_EQ(*answered, "友情提示：|上次的任务没有完成（已完成 0 / 2）。是否继续？");
    EXPECT_EQ(window.convertPage()->list()->paths(), (QStringList{clip, clip}));
}

TEST_F(MainWindowTest, ADamagedListsFileIsSetAsideAndTheProgramStartsEmpty)
{
    QDir().mkpath(path("data"));
    QFile torn(path("data/lists.json"));
    ASSERT_TRUE(torn.open(QIODevice::WriteOnly));
    // The JSON stops in the middle of an entry, so the file cannot be parsed.
    torn.write("{\"version\":1,\"lists\":[[{\"path\":\"/a.mp4\"");
    torn.close();
    const auto answered = AnswerNextMessageBox(QMessageBox::Ok);
    MainWindow window;
    ASSERT_TRUE(WaitFor([&] { return !answered->isEmpty(); }, 5000));
    EXPECT_TRUE(answered->contains("已损坏")) << answered->toStdString();
    EXPECT_EQ(window.convertPage()->list()->topLevelItemCount(), 0);
    // The torn file is renamed aside under exactly one name of the form lists.json.damaged-*.
    EXPECT_EQ(QDir(path("data")).entryList({"lists.json.damaged-*"}).size(), 1);
}

TEST_F(MainWindowTest, AListTakesRowsWhileItsAddButtonWaitsForItsFileDialog)
{
    MainWindow window;
    // The add button is disabled while its own file dialog is open; no job runs.
    window.findChild<QPushButton*>("超级按钮5")->setEnabled(false);
    // appendPaths still accepts the row and returns true while the add button is disabled.
    EXPECT_TRUE(window.convertPage()->list()->appendPaths({path("a.mp4")}));
    EXPECT_EQ(window.convertPage()->list()->topLevelItemCount(), 1);
}

// "打开文件夹" on a folder that is not there (yet) says so instead of doing nothing, and the
// message does not hold up the window.
TEST_F(MainWindowTest, OpeningWhatIsNotThereSaysSo)
{
    QWidget owner;
    const QString missing = path("还没有生成的文件夹");
    // OpenOrSay returns false and leaves a non-modal box named desktopOpenFailed under the owner,
    // naming the path it could not open.
    EXPECT_FALSE(OpenOrSay(missing, &owner));
    auto* message = owner.findChild<QMessageBox*>("desktopOpenFailed");
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text().contains(missing)) << message->text().toStdString();
    EXPECT_FALSE(message->isModal());
    // An empty path fails too, and each failure adds its own box, hence two.
    EXPECT_FALSE(OpenOrSay(QString(), &owner));
    EXPECT_EQ(owner.findChildren<QMessageBox*>("desktopOpenFailed").size(), 2);
}
