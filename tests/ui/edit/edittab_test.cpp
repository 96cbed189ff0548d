/*
 * Drives the edit tab of a MainWindow through its widgets as a user would, and checks what each
 * action leaves behind: row cells, message-box text, button labels, files under the fixture's run
 * directory and the clipboard. Each test makes its clips with MakeClip in the folder that path()
 * points into, appends them to the source list, calls UpdateEditCount, and then sets options on
 * controls found by their kXxx object names. A message box is answered ahead of time with
 * AnswerNextMessageBox, whose handle holds the box's title and text joined by '|'. The handle must
 * exist before the click that opens the box. Long jobs such as encoding or the preview are awaited
 * by polling with WaitFor.
 */
#include "edit/customcommands.h"
#include "edit/customcommandwindow.h"
#include "edit/editcontrols.h"
#include "edit/editoptionscontroller.h"
#include "edit/editpage.h"
#include "edit/presets.h"
#include "edit/previewwindow.h"
#include "settings/settingkeys.h"
#include "settings/settingsfile.h"
#include "shell/mainwindow.h"
#include "shell/sourcelistview.h"
#include "support/testsupport.h"
#include "support/widgetsupport.h"
#include "tool/toolrunner.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTest>

using namespace EditControl;

using EditTabTest = RunDirectoryFixture;

// Two presses of Start: the first is stopped by the subtitle check and never begins, the second
// runs with the subtitle box off and only the left-right flip ticked.
TEST_F(EditTabTest, ChecksBeforeStartingThenRunsAndRestoresTheTab)
{
    MainWindow window;
    EditPage* page = window.editPage();
    const QString clip = path("片 段.mp4");
    ASSERT_TRUE(MakeClip(clip));
    // The second path is never created, so its row must end as "文件不存在" while the first row
    // completes.
    page->list()->appendPaths({clip, path("无.mp4")});
    window.editOptions()->UpdateEditCount();
    window.findChild<QCheckBox*>(kSubtitleBox)->click();
    window.findChild<QComboBox*>(kSubtitleSize)->setCurrentText("0");
    QPushButton* start = page->startButton();
    ASSERT_TRUE(start->isEnabled());
    // Armed before the click, because the box is modal and would block the click until it is
    // answered.
    const auto answered = AnswerNextMessageBox(QMessageBox::Ok);
    start->click();
    EXPECT_EQ(*answered, "友情提示：|请先输入字幕文字！");
    // The label is unchanged, which shows that the refused check left the tab idle.
    EXPECT_EQ(start->text(), "开始剪辑");

    // This second click unticks the subtitle box, which removes the condition that refused the
    // first start.
    window.findChild<QCheckBox*>(kSubtitleBox)->click();
    window.findChild<QCheckBox*>(kFlipLeftRightBox)->click();
    page->saveFolderBox()->setText(path("出 口"));
    start->click();
    // While the job runs, the label turns into the stop action and the option panel and the named
    // button are disabled; all of them must come back once the run ends.
    EXPECT_EQ(start->text(), "停止剪辑");
    EXPECT_FALSE(page->optionPanel()->isEnabled());
    EXPECT_FALSE(window.findChild<QPushButton*>("超级按钮1")->isEnabled());
    // The run is over when the label returns to "开始剪辑"; only then are the row cells and the output
    // file final.
    ASSERT_TRUE(WaitFor([&] { return start->text() == "开始剪辑"; }));
    EXPECT_EQ(page->list()->cell(0, 2), "00:00:02");
    EXPECT_EQ(page->list()->cell(0, 3), ">任务完成<");
    EXPECT_EQ(page->list()->cell(1, 3), "文件不存在");
    EXPECT_TRUE(QFileInfo::exists(path("出 口/片 段.mp4")));
    EXPECT_TRUE(page->optionPanel()->isEnabled());
    EXPECT_FALSE(window.findChild<QPushButton*>(kCustomCommandsButton)->isEnabled())
        << "the custom-command controls follow their box again";
    EXPECT_TRUE(window.findChild<QPushButton*>("超级按钮1")->isEnabled());
}

// Three windows share one command file in turn: the first saves an example, the second discards an
// edit with No, and the third saves a new text with Yes.
TEST_F(EditTabTest, CustomCommandWindowKeepsTheUsersLines)
{
    QDir().mkpath(path("data"));
    const QString file = path("data/ffmpeg.txt");
    {
        CustomCommandWindow window(file);
        EXPECT_EQ(window.windowTitle(), "自定义ffmpeg命令");
        EXPECT_TRUE(
            window.findChild<QPlainTextEdit*>("编辑框2")->toPlainText().startsWith("命令说明："));
        auto* example = window.findChild<QPushButton*>("超级按钮1");
        // Pressed twice on purpose; the box must hold the example line only once.
        example->click();
        example->click();
        EXPECT_EQ(window.commandBox()->toPlainText(),
                  "-i [input] -metadata title=\"[title]\" [output]\n")
            << "an example is added once";
        window.findChild<QPushButton*>("超级按钮4")->click();
        EXPECT_FALSE(window.isVisible());
    }
    // The box held a '\n' line end but the file holds "\r\n", so saving rewrites line ends.
    EXPECT_EQ(CustomCommands::Read(file), "-i [input] -metadata title=\"[title]\" [output]\r\n");

    {
        CustomCommandWindow window(file);
        EXPECT_TRUE(window.commandBox()->toPlainText().contains("[title]"));
        window.commandBox()->setPlainText("changed");
        // reject() with an unsaved change asks first; the answer No closes without writing.
        const auto answered = AnswerNextMessageBox(QMessageBox::No);
        window.reject();
        EXPECT_EQ(*answered, "友情提示：|您还没保存当前设置，是否现在保存？");
    }
    EXPECT_TRUE(CustomCommands::Read(file).contains("[title]")) << "No leaves the file alone";

    {
        CustomCommandWindow window(file);
        window.show();
        // Ctrl+A must select the whole text, so the shown length equals the full text length.
        QTest::keyClick(window.commandBox(), Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(window.commandBox()->textCursor().selectedText().size(),
                  window.commandBox()->toPlainText().size());
        window.commandBox()->setPlainText("-i [input] -vf hflip [output]");
        const auto answered = AnswerNextMessageBox(QMessageBox::Yes);
        window.reject();
    }
    // The saved text had no final line end, and none is added on save.
    EXPECT_EQ(CustomCommands::Read(file), "-i [input] -vf hflip [output]");
}

TEST_F(EditTabTest, ChoosingANamedSetSetsEveryControlAsARestartWould)
{
    {
        // A settings file with three edit keys set to "y" is saved as a named set in the run
        // directory before the window starts, so the presets menu can list it.
        SettingsFile made(path("made.ini"));
        made.WriteSettings(SettingKeys::EditSection,
                           {{"x6", "y"}, {"x29", "y"}, {"一次编码", "y"}});
        ASSERT_TRUE(Presets::SaveFrom(made, runDirectory(), "翻转压缩"));
    }
    MainWindow window;
    EditPage* page = window.editPage();
    auto* flip = page->findChild<QCheckBox*>(EditControl::kFlipUpDownBox);
    flip->setChecked(true); // an option the set does not hold goes back to its default
    QMenu* menu = page->presetsButton()->menu();
    // The set is looked for only after aboutToShow is emitted by hand, as happens when the user
    // opens the menu.
    emit menu->aboutToShow();
    QAction* set = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == "翻转压缩")
            set = action;
    ASSERT_NE(set, nullptr);
    // Triggering the set must also clear the up-down flip ticked above, because that option is not
    // in the set.
    set->trigger();
    EXPECT_TRUE(page->findChild<QCheckBox*>(EditControl::kFlipLeftRightBox)->isChecked());
    EXPECT_TRUE(page->findChild<QCheckBox*>(EditControl::kCompressBox)->isChecked());
    EXPECT_FALSE(flip->isChecked());
    EXPECT_TRUE(page->singlePassBox()->isChecked());
    // The rules ran: the compression's controls follow its box.
    EXPECT_TRUE(page->findChild<QWidget*>(EditControl::kCompressMode)->isEnabled());
}

// "预览效果": the selected video and its edited piece side by side; "刷新" after an option
// change shows the new edit; the rows and the save folder are left alone, and the pieces go
// with the window.
TEST_F(EditTabTest, PreviewShowsBothPicturesAndRefreshesWithTheOptions)
{
    MainWindow window;
    EditPage* page = window.editPage();
    const QString first = path("一.mp4");
    const QString second = path("二 号.mp4");
    ASSERT_TRUE(MakeClip(first, 3));
    ASSERT_TRUE(MakeClip(second, 6));
    page->list()->appendPaths({first, second});
    window.editOptions()->UpdateEditCount();
    page->saveFolderBox()->setText(path("出 口"));
    window.findChild<QCheckBox*>(kFlipLeftRightBox)->click(); // flip left to right
    // Only row 1 is selected, so the preview must use the second clip; its name reaches the
    // scratch piece as "二 号.preview.mp4".
    page->list()->topLevelItem(1)->setSelected(true);
    // Kept so the test can show later that the preview never writes a row status.
    const QString statusBefore = page->list()->cell(1, 3);

    page->previewButton()->click();
    PreviewWindow* preview = window.findChild<PreviewWindow*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->isModal());
    // Done means not busy and an edited picture present; up to 30 s is allowed for the encode.
    ASSERT_TRUE(WaitFor(
        [&] { return !preview->busy() && preview->editedPicture()->pixmap().isNull() == false; },
        30000));
    EXPECT_TRUE(preview->piece().ok) << preview->message()->text().toStdString();
    EXPECT_EQ(QFileInfo(preview->piece().path).fileName(), "二 号.preview.mp4")
        << "the selected row";
    EXPECT_FALSE(preview->sourcePicture()->pixmap().isNull());
    EXPECT_EQ(preview->sourceCaption()->text(), "原视频 320×240");
    EXPECT_EQ(preview->editedCaption()->text(), "新视频 320×240");
    const QImage flipped = preview->editedPicture()->pixmap().toImage();

    // The portrait change ticked, then "刷新": a new, taller picture.
    window.findChild<QCheckBox*>(kToPortraitBox)->click();
    preview->findChild<QPushButton*>("刷新")->click();
    ASSERT_TRUE(WaitFor(
        [&] { return !preview->busy() && preview->editedCaption()->text() == "新视频 240×320"; },
        30000))
        << preview->message()->text().toStdString();
    EXPECT_NE(preview->editedPicture()->pixmap().toImage(), flipped);

    EXPECT_EQ(page->list()->cell(1, 3), statusBefore) << "no row changes";
    EXPECT_FALSE(QFileInfo::exists(path("出 口/二 号.mp4"))) << "nothing saved";
    // The scratch folder exists while the window is open and must vanish after close().
    const QString scratch = preview->scratchFolder();
    EXPECT_TRUE(QFileInfo::exists(scratch));
    preview->close();
    EXPECT_TRUE(WaitFor([&] { return !QFileInfo::exists(scratch); }));
}

namespace {

// Runs a command as a person pastes it into a shell, lanying-cli being the one built here.
int RunPasted(const QString& command, const QString& runDirectory)
{
    // Swaps the leading "lanying-cli" (its length counted from the start of the text) for the
    // built binary's quoted path, points LANYING_HOME at the run directory and runs the line
    // through sh -c; the result is -1 if it has not finished within 60 s, otherwise its exit code.
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LANYING_HOME", runDirectory);
    shell.setProcessEnvironment(environment);
    QString line = command;
    line.replace(0, QString("lanying-cli").size(), QString("'%1'").arg(LANYING_CLI_PATH));
    shell.start("sh", {"-c", line});
    if (!shell.waitForFinished(60000))
        return -1;
    return shell.exitCode();
}

} // namespace

// "复制为命令" gives the tab's job as a command: run by lanying-cli it makes what the window
// makes, on a machine without the window's settings.
TEST_F(EditTabTest, TheCopiedCommandMakesWhatTheWindowMakes)
{
    MainWindow window;
    EditPage* page = window.editPage();
    const QString clip = path("片 段.mp4");
    ASSERT_TRUE(MakeClip(clip));
    // A 40×20 red PNG made by ffmpeg's lavfi source, used as the watermark picture.
    ASSERT_EQ(RunFfmpeg({"-v", "error", "-f", "lavfi", "-i", "color=red:s=40x20", "-frames:v", "1",
                         path("标 志.png")}),
              0);
    page->list()->appendPaths({clip});
    window.editOptions()->UpdateEditCount();
    window.findChild<QCheckBox*>(kFlipLeftRightBox)->click();
    window.findChild<QCheckBox*>(kSpeedBox)->click();
    window.findChild<QComboBox*>(kSpeedFactor)->setCurrentText("0.8");
    window.findChild<QCheckBox*>(kWatermarkBox)->click();
    window.findChild<QLineEdit*>(kWatermarkFile)->setText(path("标 志.png"));
    window.findChild<QComboBox*>(kWatermarkAnchor)->setCurrentText("右下角");
    window.findChild<QCheckBox*>(kSubtitleBox)->click();
    // The subtitle text mixes a quote, a space and Chinese, so the copied command must survive sh
    // quoting when it is pasted.
    window.findChild<QLineEdit*>(kSubtitleText)->setText("它's 好");
    // The font list is filled from a scan at start: the font chosen is in the command.
    ASSERT_TRUE(WaitFor([&] { return window.findChild<QComboBox*>(kSubtitleFont)->count() > 0; }));
    page->saveFolderBox()->setText(path("命令"));
    page->findChild<QPushButton*>("复制为命令")->click();
    const QString command = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(command.startsWith("lanying-cli edit --no-saved-options "))
        << command.toStdString();
    EXPECT_TRUE(command.contains("--watermark-at right-bottom")) << command.toStdString();
    EXPECT_TRUE(command.contains("--subtitle-font")) << command.toStdString();

    // The window's own run writes to a different folder, so the two results can be compared.
    page->saveFolderBox()->setText(path("窗口"));
    page->startButton()->click();
    ASSERT_TRUE(WaitFor([&] { return page->startButton()->text() == "开始剪辑"; }));
    ASSERT_EQ(page->list()->cell(0, 3), ">任务完成<");
    // The settings file is deleted, so the pasted command has to carry every option itself.
    QFile::remove(path("data/config.ini")); // the command needs none of the window's settings
    EXPECT_EQ(RunPasted(command, runDirectory()), 0) << command.toStdString();
    // Stream hashes are compared rather than whole files, and the next line rules out two empty
    // hashes matching.
    EXPECT_EQ(HashOfStreams(path("命令/片 段.mp4")), HashOfStreams(path("窗口/片 段.mp4")));
    EXPECT_FALSE(HashOfStreams(path("命令/片 段.mp4")).isEmpty());
}

// The output group: a hardware encoder this machine does not have is shown, disabled, with the
// reason the test encode gave; the conversion tab says what the group makes of its files.
TEST_F(EditTabTest, TheOutputGroupShowsWhatThisMachineCanDo)
{
    MainWindow window;
    auto* codecs = window.findChild<QComboBox*>(kOutputCodec);
    ASSERT_TRUE(codecs);
    auto* model = qobject_cast<QStandardItemModel*>(codecs->model());
    ASSERT_TRUE(model);
    const int hardware = codecs->findText("H.264（硬件）");
    ASSERT_GE(hardware, 0);
    // The encoder probe runs in the background; it is finished once the hardware entry has a
    // tooltip or is disabled.
    ASSERT_TRUE(WaitFor([&] {
        return !model->item(hardware)->toolTip().isEmpty() ||
               model->item(hardware)->isEnabled() == false;
    }));
    // The rest of the test applies only where the hardware entry ended up disabled.
    if (model->item(hardware)->isEnabled())
        GTEST_SKIP() << "this machine has a hardware encoder";
    EXPECT_TRUE(model->item(hardware)->toolTip().contains("NVENC"))
        << model->item(hardware)->toolTip().toStdString();

    auto* summary = window.findChild<QLabel*>("输出设置摘要");
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->text(), "输出设置：自动");
    codecs->setCurrentText("H.264");
    // setCurrentText does not emit activated, so it is emitted by hand to run the tab's reaction.
    emit codecs->activated(codecs->currentIndex());
    // Picking plain H.264 fills in its defaults, constant quality 23 and a balanced preset. The
    // quality box is then enabled and the target-size box disabled.
    EXPECT_EQ(summary->text(), "输出设置：H.264，恒定质量 23，均衡");
    EXPECT_TRUE(window.findChild<QLineEdit*>(kOutputCrf)->isEnabled());
    EXPECT_FALSE(window.findChild<QLineEdit*>(kOutputTargetSize)->isEnabled());
}

TEST_F(EditTabTest, EachRowSaysWhichSubtitleFileItTakes)
{
    MainWindow window;
    EditPage* page = window.editPage();
    ASSERT_TRUE(MakeClip(path("a.mp4"), 1));
    ASSERT_TRUE(MakeClip(path("b.mp4"), 1));
    QFile subtitles(path("a.zh.srt"));
    ASSERT_TRUE(subtitles.open(QIODevice::WriteOnly));
    subtitles.write("1\n00:00:00,000 --> 00:00:01,000\nx\n");
    subtitles.close();
    page->list()->appendPaths({path("a.mp4"), path("b.mp4")});
    QCoreApplication::processEvents(); // rows added together are looked at once
    // Column 1's tooltip holds the path, then a "字幕：" line once the subtitle-file option is on.
    const auto tip = [page](int row) { return page->list()->topLevelItem(row)->toolTip(1); };
    EXPECT_FALSE(tip(0).contains("字幕")) << "nothing to say while the option is off";
    window.findChild<QCheckBox*>(kSubtitleFileBox)->click();
    // a.mp4 finds a.zh.srt beside it; b.mp4 has no subtitle file of the same name.
    EXPECT_EQ(tip(0), path("a.mp4") + "\n字幕：a.zh.srt");
    EXPECT_EQ(tip(1), path("b.mp4") + "\n字幕：没有同名的字幕文件");
    // One file for all: every row says it; rows added later too.
    window.findChild<QLineEdit*>(kSubtitleFileSource)->setText(path("a.zh.srt"));
    // The rules are applied by hand after the text is set, before a new row is added.
    window.editOptions()->ApplyEditOptionRules();
    ASSERT_TRUE(MakeClip(path("c.mp4"), 1));
    page->list()->appendPaths({path("c.mp4")});
    QCoreApplication::processEvents();
    EXPECT_EQ(tip(1), path("b.mp4") + "\n字幕：a.zh.srt");
    EXPECT_EQ(tip(2), path("c.mp4") + "\n字幕：a.zh.srt");
    // Keeping a track in a format that holds none is refused before anything runs.
    window.findChild<QComboBox*>(kSubtitleFileMode)->setCurrentText("保留为字幕轨");
    // Chooses the output format by its radio button, so starting must be refused with the FLV
    // message and the tab must stay idle.
    page->findChild<QRadioButton*>("单选框17")->click();
    const auto answered = AnswerNextMessageBox(QMessageBox::Ok);
    page->startButton()->click();
    EXPECT_TRUE(answered->contains("FLV 格式不能保存字幕轨")) << answered->toStdString();
    EXPECT_EQ(page->startButton()->text(), "开始剪辑");
}
