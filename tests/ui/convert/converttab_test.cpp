#include "convert/convertpage.h"
#include "convert/converttab.h"
#include "convert/m3u8window.h"
#include "lists/liststore.h"
#include "settings/settingkeys.h"
#include "shell/mainwindow.h"
#include "shell/progressarea.h"
#include "shell/sourcelistview.h"
#include "support/folderserver.h"
#include "support/smallhost.h"
#include "support/testsupport.h"
#include "support/widgetsupport.h"
#include "tool/toolrunner.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QThread>

using ConvertTabTest = RunDirectoryFixture;

namespace {
// The convert tab in a small host: what the tab does on its own, with no main window about.
struct ConvertTabAlone
{
    SmallHost host;
    ConvertPage page{host.dialogParent()};
    ConvertTab tab{&host, &page};
};
} // namespace

TEST_F(ConvertTabTest, StartRunsTheJobOnAWorkerAndRestoresTheTab)
{
    MainWindow window;
    ConvertPage* page = window.convertPage();
    QPushButton* start = page->startButton();
    start->click();
    EXPECT_EQ(start->text(), "开始转换") << "an empty list starts nothing";

    const QString clip = path("片 段.mp4");
    ASSERT_TRUE(MakeClip(clip));
    page->list()->appendPaths({clip, path("无.mp4"), clip});
    page->setTargetFormat("mkv");
    page->saveFolderBox()->setText(path("出 口"));
    start->click();
    EXPECT_EQ(start->text(), "停止转换");
    EXPECT_FALSE(window.findChild<QPushButton*>("超级按钮3")->isEnabled());
    EXPECT_FALSE(window.tabs()->isTabEnabled(2));
    ASSERT_TRUE(WaitFor([&] { return start->text() == "开始转换"; }));

    EXPECT_EQ(page->list()->cell(0, 2), "任务完成");
    EXPECT_EQ(page->list()->cell(1, 2), "文件不存在");
    EXPECT_EQ(page->list()->cell(2, 2), "任务完成");
    // The record a start after a crash reads: no job runs, every row keeps its word.
    StoredLists stored;
    ASSERT_EQ(LoadLists(path("data/lists.json"), &stored), ListLoad::Loaded);
    EXPECT_EQ(stored.runningTab, -1);
    ASSERT_EQ(stored.lists[0].size(), 3);
    EXPECT_EQ(stored.lists[0][2].status, "任务完成") << "the last entry's word is kept";
    EXPECT_TRUE(QFileInfo::exists(path("出 口/片 段.mkv")));
    EXPECT_TRUE(QFileInfo::exists(path("出 口/片 段 (2).mkv"))) << "one output per entry";
    // A failed row tells why: the reason as its tooltip, everything in its log.
    EXPECT_TRUE(page->list()->topLevelItem(1)->toolTip(1).contains("No such file"));
    EXPECT_TRUE(page->list()->topLevelItem(0)->toolTip(1).isEmpty());
    const QString log = page->list()->rowLog(1);
    EXPECT_TRUE(log.contains("命令：") && log.contains(path("无.mp4"))) << log.toStdString();
    page->list()->showRowLog(1);
    auto* logWindow = page->list()->findChild<QDialog*>("日志窗口");
    ASSERT_NE(logWindow, nullptr);
    EXPECT_EQ(logWindow->findChild<QPlainTextEdit*>()->toPlainText(), log);
    EXPECT_TRUE(logWindow->findChild<QPlainTextEdit*>()->isReadOnly());
    logWindow->close();
    EXPECT_TRUE(window.findChild<QPushButton*>("超级按钮3")->isEnabled());
    EXPECT_TRUE(window.tabs()->isTabEnabled(2));
    EXPECT_FALSE(window.findChild<QLabel*>("透明标签4")->isVisible());
    EXPECT_EQ(window.settings().ReadSetting(SettingKeys::ConvertSection, SettingKeys::SaveMode),
              "b");
    EXPECT_EQ(window.settings().ReadSetting(SettingKeys::ConvertSection, SettingKeys::SaveFolder),
              path("出 口"));
}

TEST_F(ConvertTabTest, ARelativeSaveFolderIsRefusedAndAnEmptyOneIsTheDefault)
{
    ConvertTabAlone alone;
    ConvertPage* page = &alone.page;
    const QString clip = path("a.mp4");
    ASSERT_TRUE(MakeClip(clip, 1));
    page->list()->appendPaths({clip});
    page->intoFolderButton()->setChecked(true);
    page->saveFolderBox()->setText("相对/目录");
    const auto answered = AnswerNextMessageBox(QMessageBox::Ok);
    page->startButton()->click();
    EXPECT_TRUE(answered->startsWith("友情提示：|保存位置“相对/目录”")) << answered->toStdString();
    EXPECT_EQ(page->startButton()->text(), "开始转换");

    page->saveFolderBox()->setText("");
    page->startButton()->click();
    ASSERT_TRUE(WaitFor([&] { return page->startButton()->text() == "开始转换"; }));
    EXPECT_EQ(page->saveFolderBox()->text(), path("新媒体"));
    EXPECT_TRUE(QFileInfo::exists(path("新媒体/a.mp4")));
}

TEST_F(ConvertTabTest, StopClickShowsStoppingAndEndsAfterTheCurrentEntry)
{
    ConvertTabAlone alone;
    ConvertPage* page = &alone.page;
    const QString clip = path("a.mp4");
    ASSERT_TRUE(MakeClip(clip));
    page->list()->appendPaths({clip, clip, clip, clip});
    page->besideSourceButton()->setChecked(true);
    page->startButton()->click();
    page->startButton()->click();
    // The entry in work is finished; a second click would not wait for it.
    EXPECT_EQ(page->startButton()->text(), "立即停止");
    EXPECT_TRUE(page->startButton()->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return page->startButton()->text() == "开始转换"; }));
    EXPECT_EQ(page->list()->cell(0, 2), "任务完成");
    EXPECT_EQ(page->list()->cell(3, 2), "");
    EXPECT_EQ(alone.host.settings().ReadSetting(SettingKeys::ConvertSection, SettingKeys::SaveMode),
              "a");
    // The batch ends with its summary.
    auto* summary = alone.host.dialogParent()->findChild<QDialog*>("任务总结");
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->findChild<QLabel*>("总结文字")->text(),
              "完成 1 个，失败 0 个，跳过 0 个，未处理 3 个");
    ASSERT_TRUE(summary->isVisible());
    // Started again, it carries on with the rows not done, as the user answers.
    const auto answered = AnswerNextMessageBox(0, "继续未完成的 3 个");
    const QString firstOutput = path("a_new.mp4");
    ASSERT_TRUE(QFileInfo::exists(firstOutput)) << FilesIn(runDirectory()).join(' ').toStdString();
    const QDateTime made = QFileInfo(firstOutput).lastModified();
    page->startButton()->click();
    EXPECT_EQ(*answered, "继续任务|上次的任务停止时还有 3 个视频未完成。");
    // A new run does not keep the old summary over its rows.
    EXPECT_FALSE(summary->isVisible());
    ASSERT_TRUE(WaitFor([&] { return page->startButton()->text() == "开始转换"; }));
    EXPECT_EQ(page->list()->cell(0, 2), "任务完成");
    EXPECT_EQ(page->list()->cell(3, 2), "任务完成");
    EXPECT_EQ(QFileInfo(firstOutput).lastModified(), made) << "the finished row was not redone";
    EXPECT_EQ(FilesIn(runDirectory()).filter(".mp4").size(), 5);
}

TEST_F(ConvertTabTest, AStartThatWouldReplaceEarlierFilesAsksFirst)
{
    ConvertTabAlone alone;
    ConvertPage* page = &alone.page;
    ASSERT_TRUE(MakeClip(path("a.mp4")));
    ASSERT_TRUE(MakeClip(path("b.mp4")));
    page->list()->appendPaths({path("a.mp4"), path("b.mp4")});
    page->setTargetFormat("mkv");
    page->saveFolderBox()->setText(path("out"));
    const auto run = [&](const QString& answer, bool neverAgain = false) {
        const auto answered = answer.isEmpty() ? AnswerNextMessageBox(QMessageBox::Cancel)
                                               : AnswerNextMessageBox(0, answer, neverAgain);
        page->startButton()->click();
        EXPECT_TRUE(WaitFor([&] { return page->startButton()->text() == "开始转换"; }));
        return *answered;
    };
    // Nothing there yet: no question.
    EXPECT_EQ(run("替换"), "");
    const QDateTime made = QFileInfo(path("out/a.mkv")).lastModified();
    EXPECT_EQ(run({}), "已存在的文件|保存位置已有 2 个同名文件：");
    EXPECT_EQ(page->list()->cell(0, 2), "任务完成") << "cancelled: nothing ran";
    run("跳过");
    EXPECT_EQ(page->list()->cell(0, 2), "已跳过");
    EXPECT_EQ(QFileInfo(path("out/a.mkv")).lastModified(), made);
    run("自动改名");
    EXPECT_TRUE(QFileInfo::exists(path("out/a (2).mkv")));
    EXPECT_EQ(QFileInfo(path("out/a.mkv")).lastModified(), made);
    // Not asked again: "覆盖" as the tab says.
    run("替换", true);
    EXPECT_NE(QFileInfo(path("out/a.mkv")).lastModified(), made);
    EXPECT_EQ(run("替换"), "");
    EXPECT_EQ(FilesIn(path("out")).size(), 4);
}

TEST_F(ConvertTabTest, ASecondStopClickEndsTheRunningToolAtOnce)
{
    InstallToolWrapper(runDirectory(), ToolMisbehaviour::Slow);
    ConvertTabAlone alone;
    ConvertPage* page = &alone.page;
    const QString clip = path("a.mp4");
    ASSERT_TRUE(MakeClip(clip));
    page->list()->appendPaths({clip, clip});
    page->saveFolderBox()->setText(path("out"));
    page->startButton()->click();
    ASSERT_TRUE(WaitFor([&] { return page->list()->cell(0, 2) == "正在转换"; }));
    page->startButton()->click();
    page->startButton()->click();
    EXPECT_EQ(page->startButton()->text(), "正在停止");
    ASSERT_TRUE(WaitFor([&] { return page->startButton()->text() == "开始转换"; }, 4000))
        << "the slow tool is not waited for";
    EXPECT_EQ(page->list()->cell(0, 2), "已停止");
    EXPECT_EQ(page->list()->cell(1, 2), "");
    EXPECT_TRUE(FilesIn(path("out")).isEmpty()) << "no partial file";
    EXPECT_FALSE(alone.host.closingToken().endRequested()) << "the next job runs its tools";
}

TEST_F(ConvertTabTest, M3u8WindowTakesAddressesFromTheClipboardIntoTheList)
{
    MainWindow window;
    SourceListView* list = window.convertPage()->list();
    list->appendPaths({"http://a.cn/old.m3u8"});
    M3u8Window collector(list, &window);
    EXPECT_EQ(collector.windowTitle(), "m3u8视频地址批量复制");
    // Whole addresses are compared, the host in any case: only new.m3u8 is new.
    QGuiApplication::clipboard()->setText("页面 http://a.cn/new.m3u8 与 http://A.CN/old.m3u8");
    collector.collectFromClipboard();
    EXPECT_EQ(collector.addressBox()->toPlainText(),
              "http://a.cn/new.m3u8\nhttp://A.CN/old.m3u8\n");
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty()) << "the clipboard is emptied";
    auto* found = collector.findChild<QLabel*>("找到地址");
    EXPECT_EQ(found->text(), "找到 2 个地址（其中 1 个是重复的）");
    collector.findChild<QCheckBox*>("选择框2")->setChecked(true);
    EXPECT_EQ(found->text(), "找到 2 个地址，加入 1 个（其余是重复的）");
    collector.findChild<QPushButton*>("超级按钮1")->click();
    EXPECT_EQ(list->paths(), (QStringList{"http://a.cn/old.m3u8", "http://a.cn/new.m3u8"}));
    EXPECT_EQ(list->cell(1, 0), "2");
}

// While a batch runs its list is a queue: rows added join the batch, rows not begun can be
// deleted and moved, the row in work and those done stay, and every result lands on its row.
TEST_F(ConvertTabTest, AListUnderARunningJobIsAQueue)
{
    ConvertTabAlone alone;
    ConvertPage* page = &alone.page;
    SourceListView* list = page->list();
    // The second entry is a stream whose host answers only when the test says: the job stays
    // on it while the list is changed.
    const QString served = path("served");
    QDir().mkpath(served);
    ASSERT_EQ(RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=1", "-c:v",
                         "libx264", "-f", "mpegts", served + "/held.ts"}),
              0);
    FolderServer server(served);
    server.hold("held.ts");
    for (const char* name : {"c1", "c2", "c3", "c4", "c5"})
        ASSERT_TRUE(MakeClip(path(QString(name) + ".mp4"), 1));
    list->appendPaths({path("c1.mp4"), server.address("held.ts"), path("c2.mp4")});
    page->setTargetFormat("mkv");
    page->saveFolderBox()->setText(path("out"));
    page->startButton()->click();
    ASSERT_TRUE(
        WaitFor([&] { return list->cell(0, 2) == "任务完成" && !list->cell(1, 2).isEmpty(); }));

    const auto column = [&](int column) {
        QStringList cells;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            cells << list->cell(row, column);
        return cells;
    };
    const auto select = [&](QList<int> rows) {
        list->clearSelection();
        for (const int row : rows)
            list->topLevelItem(row)->setSelected(true);
    };
    EXPECT_TRUE(page->findChild<QPushButton*>("超级按钮5")->isEnabled()) << "添加视频";
    EXPECT_TRUE(page->findChild<QPushButton*>("超级按钮6")->isEnabled()) << "添加视频文件夹";

    // The row done and the row in work stay, without a message to dismiss.
    const auto noBox = AnswerNextMessageBox(QMessageBox::Ok);
    select({0, 1});
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(list, &del);
    EXPECT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(alone.host.notices.value(alone.host.notices.size() - 1),
              "正在处理和已处理的视频不能删除");
    list->moveSelected(SourceListView::Move::Down);
    EXPECT_EQ(list->cell(1, 1), server.address("held.ts")) << "nor do they move";

    // Added rows join the batch; a waiting row goes; a later one moves before the others.
    EXPECT_TRUE(list->appendPaths({path("c3.mp4"), path("c4.mp4"), path("c5.mp4")}));
    EXPECT_EQ(alone.host.progressArea()->entriesLeft(), 5) << "the row in work and 4 waiting";
    select({2, 4}); // c2, c4
    list->deleteSelectedUnlessRunning();
    select({3}); // c5
    list->moveSelected(SourceListView::Move::ToFront);
    EXPECT_EQ(column(1), (QStringList{path("c1.mp4"), server.address("held.ts"), path("c5.mp4"),
                                      path("c3.mp4")}));
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(alone.host.progressArea()->entriesLeft(), 3);
    EXPECT_TRUE(noBox->isEmpty()) << noBox->toStdString();

    server.release();
    ASSERT_TRUE(WaitFor([&] { return page->startButton()->text() == "开始转换"; }));
    EXPECT_EQ(column(2), (QStringList(4, "任务完成")));
    for (const char* name : {"c1", "held", "c5", "c3"})
        EXPECT_TRUE(QFileInfo::exists(path("out/") + name + ".mkv")) << name;
    EXPECT_FALSE(QFileInfo::exists(path("out/c2.mkv"))) << "deleted before its turn";
    EXPECT_FALSE(QFileInfo::exists(path("out/c4.mkv")));
    EXPECT_LE(QFileInfo(path("out/c5.mkv")).lastModified(),
              QFileInfo(path("out/c3.mkv")).lastModified())
        << "moved to the front, made first";
    EXPECT_EQ(alone.host.dialogParent()
                  ->findChild<QDialog*>("任务总结")
                  ->findChild<QLabel*>("总结文字")
                  ->text(),
              "完成 4 个，失败 0 个，跳过 0 个");
}

// "监视文件夹": a video that lands in the folder joins the list and is converted, in the
// background: the window stays on the tab the user is at, no other tab waits, the progress area
// stays with the user's jobs; the outputs (in a folder below the watched one) are not taken.
TEST_F(ConvertTabTest, AWatchedFolderFeedsTheListAndTheJob)
{
    MainWindow window;
    ConvertPage* page = window.convertPage();
    const QString in = path("监视");
    QDir().mkpath(in);
    page->setTargetFormat("mkv");
    page->intoFolderButton()->setChecked(true);
    page->saveFolderBox()->setText(in + "/出");
    window.tabs()->setCurrentIndex(2);
    QStringList seenAtStart; // what the window was like as each of the watch's batches began
    QObject::connect(window.convertTab(), &JobTab::runningChanged, &window, [&](bool running) {
        if (running)
            seenAtStart << QString("tab %1, edit tab %2, job %3, progress %4")
                               .arg(window.tabs()->currentIndex())
                               .arg(window.tabs()->isTabEnabled(2))
                               .arg(window.jobRunning())
                               .arg(window.progressArea()->entriesLeft());
    });
    window.convertTab()->watchFolder(in);
    EXPECT_TRUE(page->watchBox()->isChecked());
    EXPECT_EQ(page->watchBox()->text(), "正在监视：" + in + "　已完成 0 个");
    EXPECT_EQ(
        window.settings().ReadSetting(SettingKeys::ConvertSection, SettingKeys::WatchedFolder), in)
        << "watched again at the next start";
    ASSERT_TRUE(MakeClip(path("a.mp4"), 1));
    ASSERT_TRUE(MakeClip(path("b.mp4"), 1));
    ASSERT_TRUE(QFile::copy(path("a.mp4"), in + "/a.mp4"));
    SourceListView* list = page->list();
    ASSERT_TRUE(WaitFor([&] { return list->topLevelItemCount() == 1; }, 20000));
    ASSERT_TRUE(QFile::copy(path("b.mp4"), in + "/b.mp4"));
    ASSERT_TRUE(WaitFor(
        [&] {
            return list->topLevelItemCount() == 2 && list->cell(1, 2) == "任务完成" &&
                   page->startButton()->text() == "开始转换";
        },
        30000));
    EXPECT_EQ(list->cell(0, 2), "任务完成");
    EXPECT_TRUE(QFileInfo::exists(in + "/出/a.mkv"));
    EXPECT_TRUE(QFileInfo::exists(in + "/出/b.mkv"));
    // A file that comes after the outputs are there is taken once it settles: by then the
    // outputs, older and settled, would have been taken too had the watch taken them.
    ASSERT_TRUE(QFile::copy(path("a.mp4"), in + "/c.mp4"));
    ASSERT_TRUE(WaitFor([&] { return list->topLevelItemCount() >= 3; }, 30000));
    ASSERT_TRUE(WaitFor([&] { return page->startButton()->text() == "开始转换"; }, 30000));
    EXPECT_EQ(list->paths(), (QStringList{in + "/a.mp4", in + "/b.mp4", in + "/c.mp4"}))
        << "outputs are not taken as sources";
    EXPECT_EQ(page->watchBox()->text(), "正在监视：" + in + "　已完成 3 个");
    ASSERT_FALSE(seenAtStart.isEmpty());
    for (const QString& seen : std::as_const(seenAtStart))
        EXPECT_EQ(seen, "tab 2, edit tab 1, job 0, progress 0");
    EXPECT_EQ(window.findChild<QDialog*>("任务总结"), nullptr) << "no summary to dismiss";
    window.convertTab()->watchFolder(QString());
    EXPECT_FALSE(page->watchBox()->isChecked());
    EXPECT_EQ(page->watchBox()->text(), "监视文件夹");
    EXPECT_EQ(
        window.settings().ReadSetting(SettingKeys::ConvertSection, SettingKeys::WatchedFolder), "");
    // Beside the sources a watch is refused: the outputs would come back.
    page->besideSourceButton()->setChecked(true);
    const auto answered = AnswerNextMessageBox(QMessageBox::Ok);
    window.convertTab()->watchFolder(in);
    EXPECT_TRUE(answered->contains("不能保存在原视频旁边")) << answered->toStdString();
    EXPECT_FALSE(page->watchBox()->isChecked());
}

// One watch per folder between the window and the command line: a folder that lanying-cli watch
// already watches is refused by the window (each video would be done twice), and the command
// line is refused a folder the window watches.
TEST_F(ConvertTabTest, TheWindowAndTheCommandLineNeverWatchOneFolderTwice)
{
    const QString in = path("监视");
    QDir().mkpath(in);
    QProcess cli;
    cli.setProcessChannelMode(QProcess::MergedChannels);
    cli.start(QStringLiteral(LANYING_CLI_PATH),
              {"watch", "convert", "--settle", "1", "--out", path("cli-out"), in});
    ASSERT_TRUE(cli.waitForStarted());
    QByteArray said;
    ASSERT_TRUE(WaitFor(
        [&] {
            cli.waitForReadyRead(100);
            said += cli.readAll();
            return said.contains("正在监视");
        },
        10000));
    {
        MainWindow window;
        ConvertPage* page = window.convertPage();
        page->intoFolderButton()->setChecked(true);
        page->saveFolderBox()->setText(path("出"));
        const auto answered = AnswerNextMessageBox(QMessageBox::Ok);
        window.convertTab()->watchFolder(in);
        EXPECT_TRUE(answered->contains("不能同时监视两次")) << answered->toStdString();
        EXPECT_FALSE(page->watchBox()->isChecked());
    }
    cli.terminate();
    ASSERT_TRUE(cli.waitForFinished(10000));
    MainWindow window;
    window.convertPage()->intoFolderButton()->setChecked(true);
    window.convertPage()->saveFolderBox()->setText(path("出"));
    window.convertTab()->watchFolder(in);
    ASSERT_TRUE(window.convertPage()->watchBox()->isChecked());
    const CliRun second =
        RunCli({"watch", "convert", "--settle", "1", "--out", path("cli-out"), in}, 10000);
    EXPECT_EQ(second.exitCode, 2) << second.err.toStdString();
    EXPECT_TRUE(second.err.contains("already watching")) << second.err.toStdString();
}

// A watch names its outputs against the save folder and its own batch: a finished row of the
// same name, whose output went to another folder, does not push the new one to "(2)".
TEST_F(ConvertTabTest, AWatchNamesOutputsAgainstTheSaveFolderOnly)
{
    MainWindow window;
    ConvertPage* page = window.convertPage();
    QDir().mkpath(path("earlier"));
    QDir().mkpath(path("watched"));
    ASSERT_TRUE(MakeClip(path("earlier/a.mp4"), 1));
    page->setTargetFormat("mkv");
    page->intoFolderButton()->setChecked(true);
    page->saveFolderBox()->setText(path("out1"));
    page->list()->appendPaths({path("earlier/a.mp4")});
    page->startButton()->click();
    ASSERT_TRUE(WaitFor([&] { return page->startButton()->text() == "开始转换"; }, 30000));
    ASSERT_EQ(page->list()->cell(0, 2), "任务完成");
    page->saveFolderBox()->setText(path("out2"));
    window.convertTab()->watchFolder(path("watched"));
    ASSERT_TRUE(QFile::copy(path("earlier/a.mp4"), path("watched/a.mp4")));
    ASSERT_TRUE(WaitFor(
        [&] {
            return page->list()->topLevelItemCount() == 2 && page->list()->cell(1, 2) == "任务完成";
        },
        30000));
    window.convertTab()->watchFolder(QString());
    EXPECT_EQ(FilesIn(path("out2")), QStringList{"a.mkv"});
}

// A folder watched when the program closed is watched again at the next start; one that is gone
// is said to be off where the watch is shown.
TEST_F(ConvertTabTest, AWatchComesBackAtTheNextStart)
{
    const QString in = path("监视");
    QDir().mkpath(in);
    for (const QString& folder : {in, path("不在了")}) {
        SCOPED_TRACE(folder.toStdString());
        {
            MainWindow earlier;
            earlier.convertPage()->saveFolderBox()->setText(path("出"));
            earlier.convertPage()->intoFolderButton()->setChecked(true);
            earlier.convertTab()->watchFolder(in);
            earlier.settings().WriteSetting(SettingKeys::ConvertSection, SettingKeys::WatchedFolder,
                                            folder);
            earlier.settings().WriteSetting(SettingKeys::ConvertSection, SettingKeys::SaveMode,
                                            "b");
            earlier.settings().WriteSetting(SettingKeys::ConvertSection, SettingKeys::SaveFolder,
                                            path("出"));
        }
        MainWindow window;
        QCheckBox* box = window.convertPage()->watchBox();
        QCoreApplication::processEvents();
        EXPECT_EQ(window.convertTab()->watchedFolder(), folder == in ? in : QString());
        EXPECT_EQ(box->isChecked(), folder == in);
        EXPECT_EQ(box->text(), folder == in ? "正在监视：" + in + "　已完成 0 个"
                                            : "监视文件夹（已关闭：上次监视的文件夹不存在）");
    }
}
