/*
 * Connects the edit page's buttons to job start and stop, the region and watermark editors, the
 * preview window, custom commands and presets, and turns the page and option controller into
 * EditSettings. takeOptions is the shared gate: it saves typed values through the controller,
 * mends and checks the options and the target format, and serves start, command copying and each
 * preview run. A start launches an EditJob on its own work folder with copies of the settings,
 * sources and rows. Presets live under the run directory and reach the controls by being written
 * into the settings file and restored. Row tool tips for subtitle files are rebuilt when rows
 * arrive or options change.
 */
#include "edittab.h"

#include "customcommandwindow.h"
#include "edit/customcommands.h"
#include "edit/editcontrols.h"
#include "edit/editjob.h"
#include "edit/picturepasses.h"
#include "edit/presets.h"
#include "edit/subtitlefiles.h"
#include "edit/watermarkplace.h"
#include "editoptionscontroller.h"
#include "editpage.h"
#include "previewwindow.h"
#include "regioneditors.h"
#include "settings/rundirectory.h"
#include "settings/settingkeys.h"
#include "settings/settingsfile.h"
#include "shell/choices.h"
#include "shell/jobtabhost.h"
#include "shell/openplace.h"
#include "shell/outputchoices.h"
#include "shell/sourcelistview.h"
#include "tool/textops.h"
#include "tool/workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using namespace EditControl;

// JobTab gets the host, the start button and two captions for it, start first and stop second.
EditTab::EditTab(JobTabHost* host, EditPage* page, EditOptionsController* options)
    : JobTab(host, 2, page->startButton(),
             {QCoreApplication::translate("EditTab", "开始剪辑"),
              QCoreApplication::translate("EditTab", "停止剪辑")},
             page),
      m_page(page), m_options(options)
{
    connect(page->startButton(), &QPushButton::clicked, this, &JobTab::start);
    connect(page->outputChoices()->copyCommandButton(), &QPushButton::clicked, this,
            &JobTab::copyCommand);
    // The lambda reads the save folder box each time it is called, so the folder typed at that
    // moment is used.
    setUpWatch(page->watchBox(), page->list(), SettingKeys::EditSection,
               [page]() -> std::optional<QString> { return page->saveFolderBox()->text(); });
    takeRowsAsTheyCome(page->list());
    // These buttons come from BuildEditOptionsPanel, already run by EditPage's constructor; a name
    // missing from the panel makes findChild return null and the connect fail.
    connect(page->findChild<QPushButton*>(kDelogoEditorButton), &QPushButton::clicked, this,
            &EditTab::openDelogoEditor);
    connect(page->findChild<QPushButton*>(kCropEditorButton), &QPushButton::clicked, this,
            &EditTab::openCropEditor);
    connect(page->previewButton(), &QPushButton::clicked, this, &EditTab::openPreview);
    connect(page->findChild<QPushButton*>(kWatermarkEditorButton), &QPushButton::clicked, this,
            &EditTab::openWatermarkEditor);
    connect(page->findChild<QPushButton*>(kCustomCommandsButton), &QPushButton::clicked, this,
            &EditTab::editCustomCommands);
    // 超级按钮35 and 超级按钮36 are the browse and open-folder buttons EditPage builds; the names here
    // must match those.
    connect(page->findChild<QPushButton*>(QStringLiteral("超级按钮35")), &QPushButton::clicked,
            this, &EditTab::chooseSaveFolder);
    connect(page->findChild<QPushButton*>(QStringLiteral("超级按钮36")), &QPushButton::clicked,
            this, [page] { OpenOrSay(page->saveFolderBox()->text(), page); });
    // Rebuilding on each opening lists the presets on disk at that moment.
    connect(page->presetsButton()->menu(), &QMenu::aboutToShow, this, &EditTab::fillPresetMenu);
    // Each row says which subtitle file it will take, as rows come and the option changes.
    // Once for many rows added together (a folder of a thousand videos is one look).
    connect(page->list()->model(), &QAbstractItemModel::rowsInserted, this, [this] {
        // rowsInserted can fire once per added row; the flag lets only the first of a burst queue
        // a zero-delay timer, which runs after the current event handling, so rows added in one go
        // cost one pass over the list.
        if (!m_subtitleTipsDue) {
            m_subtitleTipsDue = true;
            QTimer::singleShot(0, this, &EditTab::showSubtitleFiles);
        }
    });
    // An options change rebuilds at once, bypassing the flag; a still pending timer just rebuilds
    // again.
    connect(options, &EditOptionsController::optionsChanged, this, &EditTab::showSubtitleFiles);
}

void EditTab::showSubtitleFiles()
{
    // Cleared first, so rows inserted after this pass schedule a new one.
    m_subtitleTipsDue = false;
    SourceListView* list = m_page->list();
    const EditOptions& options = m_options->options();
    const bool ticked = options.isTicked(kSubtitleFileBox);
    const QString chosen = options.value(kSubtitleFileSource);
    QHash<QString, FolderNames> folders; // one listing per folder, however many rows it has
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        const QString path = item->text(1);
        QString tip = path;
        // A fixed subtitle file puts the same name on every row; Auto looks for a match in each
        // row's own folder. With the box unticked the tip falls back to the bare path, dropping
        // any earlier subtitle line.
        if (ticked && chosen != kSubtitleFileAuto) {
            tip += QCoreApplication::translate("EditTab", "\n字幕：") +
                   FileNameOf(chosen, WithExtension::Yes);
        } else if (ticked) {
            const QString folder = FolderOf(path);
            // Each distinct folder is listed once and reused for its other rows.
            if (!folders.contains(folder))
                folders[folder] = FolderNamesOf(folder);
            const QString match = MatchingSubtitleFile(path, folders[folder]);
            tip += match.isEmpty()
                       ? QCoreApplication::translate("EditTab", "\n字幕：没有同名的字幕文件")
                       : QCoreApplication::translate("EditTab", "\n字幕：") +
                             FileNameOf(match, WithExtension::Yes);
        }
        // Column 1 holds the path, so the tip goes on that column.
        item->setToolTip(1, tip);
    }
}

void EditTab::fillPresetMenu()
{
    QMenu* menu = m_page->presetsButton()->menu();
    // Actions from the previous opening are removed before the preset names are read again.
    menu->clear();
    const QString run = RunDirectory();
    const QStringList names = Presets::Names(run);
    for (const QString& name : names)
        menu->addAction(name, this, [this, name] { applyPreset(name); });
    if (!names.isEmpty())
        menu->addSeparator();
    menu->addAction(QCoreApplication::translate("EditTab", "保存方案…"), this,
                    &EditTab::savePreset);
    menu->addAction(QCoreApplication::translate("EditTab", "复制为命令"), this,
                    &JobTab::copyCommand);
    // names and run are captured as they were when the menu opened; cancelling the chooser leaves
    // ok false, so nothing is removed and no message shows.
    QAction* remove = menu->addAction(
        QCoreApplication::translate("EditTab", "删除方案"), this, [this, names, run] {
            bool ok = false;
            const QString name = QInputDialog::getItem(
                m_host->dialogParent(), QCoreApplication::translate("EditTab", "删除方案"),
                QCoreApplication::translate("EditTab", "要删除的方案："), names, 0, false, &ok);
            if (ok && !Presets::Remove(run, name))
                QMessageBox::information(
                    m_host->dialogParent(), QCoreApplication::translate("EditTab", "友情提示："),
                    QCoreApplication::translate("EditTab", "无法删除方案“%1”。").arg(name));
        });
    // With no presets, delete and export are disabled, so their choosers never open on an empty
    // list.
    remove->setEnabled(!names.isEmpty());
    menu->addAction(QCoreApplication::translate("EditTab", "导入方案…"), this, [this, run] {
        const QString path = QFileDialog::getOpenFileName(
            m_host->dialogParent(), QCoreApplication::translate("EditTab", "导入方案"), QString(),
            QCoreApplication::translate("EditTab", "方案 (*.ini)"));
        // An empty path means the dialog was cancelled.
        if (path.isEmpty())
            return;
        // Import returns the new preset's name, or an empty string when the file holds no edit
        // options; both outcomes are reported.
        const QString name = Presets::Import(run, path);
        QMessageBox::information(
            m_host->dialogParent(), QCoreApplication::translate("EditTab", "友情提示："),
            name.isEmpty()
                ? QCoreApplication::translate("EditTab", "这个文件里没有剪辑选项，没有导入。")
                : QCoreApplication::translate("EditTab", "已导入方案“%1”。").arg(name));
    });
    QAction* exported = menu->addAction(
        QCoreApplication::translate("EditTab", "导出方案…"), this, [this, names, run] {
            bool ok = false;
            const QString name = QInputDialog::getItem(
                m_host->dialogParent(), QCoreApplication::translate("EditTab", "导出方案"),
                QCoreApplication::translate("EditTab", "要导出的方案："), names, 0, false, &ok);
            // Cancelling either the choice or the save dialog stops; a preset named night is
            // offered as night.ini.
            if (!ok)
                return;
            const QString path = QFileDialog::getSaveFileName(
                m_host->dialogParent(), QCoreApplication::translate("EditTab", "导出方案"),
                name + QStringLiteral(".ini"),
                QCoreApplication::translate("EditTab", "方案 (*.ini)"));
            if (!path.isEmpty() && !Presets::Export(run, name, path))
                QMessageBox::information(
                    m_host->dialogParent(), QCoreApplication::translate("EditTab", "友情提示："),
                    QCoreApplication::translate("EditTab", "无法写入 ") + path);
        });
    exported->setEnabled(!names.isEmpty());
}

void EditTab::applyPreset(const QString& name)
{
    // While a job runs the preset is refused and no setting or control changes.
    if (m_host->jobRunning()) {
        QMessageBox::information(
            m_host->dialogParent(), QCoreApplication::translate("EditTab", "友情提示："),
            QCoreApplication::translate("EditTab", "正在剪辑视频，请等任务结束后再换方案！"));
        return;
    }
    SettingsFile& settings = m_host->settings();
    // ApplyTo writes the preset into the settings file; when it returns false the controls are
    // left as they were, with no message.
    if (!Presets::ApplyTo(settings, RunDirectory(), name))
        return;
    // Every control and every rule, as a start with these settings would set them.
    m_options->RestoreEditOptions();
    // The single-pass box is set here from the stored value, ticked only when it is exactly y.
    m_page->singlePassBox()->setChecked(
        settings.ReadSetting(SettingKeys::EditSection, SettingKeys::SinglePass) == u"y");
}

void EditTab::savePreset()
{
    bool ok = false;
    const QString name =
        QInputDialog::getText(
            m_host->dialogParent(), QCoreApplication::translate("EditTab", "保存方案"),
            QCoreApplication::translate("EditTab", "方案名称（保存现在的所有剪辑选项）："),
            QLineEdit::Normal, QString(), &ok)
            .trimmed();
    // Cancelling, or a name that is empty after trimming, saves nothing.
    if (!ok || name.isEmpty())
        return;
    m_options->SaveEditOptions(); // what was typed since the last click
    // SaveFrom copies from the settings file, which is why the controller saves first.
    if (!Presets::SaveFrom(m_host->settings(), RunDirectory(), name))
        QMessageBox::information(
            m_host->dialogParent(), QCoreApplication::translate("EditTab", "友情提示："),
            QCoreApplication::translate("EditTab", "无法保存方案“%1”。").arg(name));
}

void EditTab::chooseSaveFolder()
{
    JobTab::chooseSaveFolder(m_page->saveFolderBox(),
                             QCoreApplication::translate("EditTab", "新视频保存位置"),
                             SettingKeys::EditSection);
}

void EditTab::startOrStop()
{
    // If a job is running this call stops it and goes no further.
    if (stopIfRunning())
        return;
    EditSettings settings;
    if (!takeJob(&settings))
        return;
    // The next start shows the folder typed here, as the other tabs do.
    m_host->settings().WriteSetting(SettingKeys::EditSection, SettingKeys::SaveFolder,
                                    settings.saveFolder);

    // The list stays open: rows added while the job runs join it.
    QList<QWidget*> locked;
    // Locked for the run: the custom-command box and its three buttons, then the whole option
    // panel and the preview button.
    for (const QString& name :
         {kCustomCommandsBox, kCustomCommandsButton, kCustomBeforeButton, kCustomAfterButton})
        locked << m_page->findChild<QWidget*>(name);
    locked << m_page->optionPanel() << m_page->previewButton();
    const QStringList sources = m_page->list()->paths();
    // An empty optional ends the start with nothing launched.
    const std::optional<QList<int>> chosenRows = rowsToRun(m_page->list());
    // confirmReplacing sees the planned outputs of the chosen rows and may change
    // settings.existing, which the job's copy then carries; the save folder was already stored
    // above, so cancelling here still keeps it.
    if (!chosenRows || !confirmReplacing(PlanEditOutputs(sources, settings, *chosenRows),
                                         *chosenRows, &settings.existing))
        return;
    m_outputFolder = settings.saveFolder;
    const QString toolPath = ToolPath();
    // The worker lambda captures copies of the sources, settings, tool path and rows, so later
    // edits on the page do not reach a running job.
    launch(m_page->list(), locked,
           [sources, settings, toolPath, rows = *chosenRows](JobView& view, EntryQueue& queue,
                                                             const StopToken& stop) {
               // A work folder of this run's own: another run in the same run directory (the
               // command line) keeps its files.
               WorkFolder work(RunDirectory(), QStringLiteral("v_tempx"));
               // The captured settings are const inside the lambda, so the work folder goes into a
               // second copy, and the outputs are planned again with it for the same rows.
               EditSettings withWork = settings;
               withWork.workFolder = work.path();
               // The runner gets the same stop token as the job.
               ProcessToolRunner runner(toolPath, ToolFolder(), stop);
               EditJob(runner, view, stop)
                   .Run(queue, withWork, PlanEditOutputs(sources, withWork, rows));
           });
}

bool EditTab::takeJob(EditSettings* settings)
{
    // Options are checked before the save folder, so an option problem is reported first and the
    // folder is then not checked.
    if (!takeOptions(settings) || !takeSaveFolder(m_page->saveFolderBox(), &settings->saveFolder))
        return false;
    settings->logsFolder = LogsFolder();
    settings->scanRoots = m_page->list()->scanRoots();
    settings->keepTree = m_page->outputChoices()->keepTree();
    settings->existing = m_page->outputChoices()->existing();
    return true;
}

QStringList EditTab::commandLine()
{
    EditSettings settings;
    if (!takeJob(&settings))
        return {};
    // Uses every path in the list, not only chosen rows; an empty result means one of the checks
    // failed.
    return EditCommandLine(settings, m_page->list()->paths());
}

bool EditTab::takeOptions(EditSettings* taken)
{
    // Work is done on a local copy written to taken only at the end, so on any failure the
    // caller's settings stay untouched.
    m_options->SaveEditOptions(); // takes in what was typed since the last click
    EditSettings settings;
    settings.options = m_options->options();
    QString focus;
    settings.options.MendForStart();
    // MendForStart runs first, so the check sees the mended values; focus receives the name of the
    // control to focus.
    const QString problem = settings.options.StartProblem(&focus);
    // The subtitle size box shows the mended value whether or not a problem is found.
    m_page->findChild<QComboBox*>(kSubtitleSize)
        ->setCurrentText(settings.options.value(kSubtitleSize));
    // The quote check reads the custom command file only when its box is ticked and no other
    // problem was found.
    if (problem.isEmpty() && settings.options.isTicked(kCustomCommandsBox)) {
        const QString unbalanced =
            CustomCommands::UnbalancedLine(CustomCommands::Read(CustomCommandsPath()));
        if (!unbalanced.isEmpty()) {
            QMessageBox::information(
                m_host->dialogParent(), QCoreApplication::translate("EditTab", "友情提示："),
                QCoreApplication::translate("EditTab",
                                            "自定义命令中这一行的引号不成对，请修改后再开始：\n") +
                    unbalanced);
            return false;
        }
    }
    if (!problem.isEmpty()) {
        QMessageBox::information(m_host->dialogParent(),
                                 QCoreApplication::translate("EditTab", "友情提示："), problem);
        // A focus name with no matching control skips the focus step.
        if (QWidget* control = m_page->findChild<QWidget*>(focus))
            control->setFocus();
        return false;
    }
    settings.targetFormat = m_page->targetFormat();
    // The container check runs only when the subtitle track check finds nothing, so at most one
    // message is shown.
    QString track = SubtitleTrackProblem(settings.options, settings.targetFormat);
    if (track.isEmpty())
        track = ContainerCodecProblem(settings.options, settings.targetFormat);
    if (!track.isEmpty()) {
        QMessageBox::information(m_host->dialogParent(),
                                 QCoreApplication::translate("EditTab", "友情提示："), track);
        return false;
    }
    // Font, commands file and single-pass flag are read only after every check has passed.
    settings.subtitleFont = m_options->selectedFont();
    settings.customCommandsFile = CustomCommandsPath();
    settings.singlePass = m_page->singlePassBox()->isChecked();
    *taken = settings;
    return true;
}

void EditTab::openPreview()
{
    SourceListView* list = m_page->list();
    if (list->topLevelItemCount() == 0) {
        QMessageBox::information(
            m_host->dialogParent(), QCoreApplication::translate("EditTab", "友情提示："),
            QCoreApplication::translate("EditTab", "请先添加视频，再预览效果。"));
        return;
    }
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    // The first selected row is previewed, else row 0.
    const int row = selected.isEmpty() ? 0 : list->indexOfTopLevelItem(selected.first());
    // The preview window can outlive this tab; the QPointer makes the callback return false once
    // the tab is gone instead of calling into it.
    const QPointer<EditTab> self(this);
    // Each preview run takes the options through takeOptions, with its checks and messages, at
    // that moment; a slider value of 33 starts at 0.33.
    auto* window = new PreviewWindow(
        list->cell(row, 1),
        [self](EditSettings* settings) { return self && self->takeOptions(settings); },
        m_page->previewPlace()->value() / 100.0, m_host->closingToken(), m_host->dialogParent());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

void EditTab::editCustomCommands()
{
    // Modal: returns when the window is closed.
    CustomCommandWindow window(CustomCommandsPath(), m_host->dialogParent());
    window.exec();
}

QString EditTab::firstVideo() const
{
    // The row the user picked, else the first.
    const SourceListView* list = m_page->list();
    // The current item counts only while it is also selected; otherwise row 0, or an empty string
    // for an empty list.
    if (const QTreeWidgetItem* current = list->currentItem(); current && current->isSelected())
        return current->text(1);
    return list->topLevelItemCount() > 0 ? list->cell(0, 1) : QString();
}

QList<QLineEdit*> EditTab::boxes(const QStringList& names) const
{
    // The result follows the order of names, with a null entry for any name that has no line edit.
    QList<QLineEdit*> found;
    for (const QString& name : names)
        found << m_page->findChild<QLineEdit*>(name);
    return found;
}

void EditTab::openDelogoEditor()
{
    // Non-modal and deleted on close; values it leaves in the four boxes are stored through
    // SaveEditOptions when the dialog is accepted.
    auto* editor = new DelogoEditor(boxes({kDelogoLeft, kDelogoTop, kDelogoWidth, kDelogoHeight}),
                                    firstVideo(), m_host->settings(), m_host->dialogParent());
    editor->setAttribute(Qt::WA_DeleteOnClose);
    connect(editor, &QDialog::accepted, m_options, &EditOptionsController::SaveEditOptions);
    editor->show();
}

void EditTab::openCropEditor()
{
    CropEditor editor(boxes({kCropLeft, kCropTop, kCropWidth, kCropHeight}), firstVideo(),
                      m_host->settings(), m_host->dialogParent());
    // Modal; the crop boxes are saved only when the dialog is accepted.
    if (editor.exec() == QDialog::Accepted)
        m_options->SaveEditOptions();
}

void EditTab::openWatermarkEditor()
{
    // When checkWatermarkPicture returns false the editor does not open.
    if (!m_options->checkWatermarkPicture())
        return;
    WatermarkPlacement anchoring;
    anchoring.anchor = ChosenWord(m_page->findChild<QComboBox*>(kWatermarkAnchor));
    // percent is true when the unit box shows the second entry of WatermarkMarginUnits.
    anchoring.percent = ChosenWord(m_page->findChild<QComboBox*>(kWatermarkMarginUnit)) ==
                        WatermarkMarginUnits().value(1);
    auto* editor = new WatermarkEditor(
        boxes({kWatermarkLeft, kWatermarkTop}), m_page->findChild<QLineEdit*>(kWatermarkFile),
        [this] { m_options->SaveEditOptions(); }, firstVideo(), m_host->settings(), anchoring,
        m_host->dialogParent(), m_page->findChild<QComboBox*>(kWatermarkAnchor));
    // A share of zero or less leaves the editor's logo share unset.
    const double share = LogoShareOf(ChosenWord(m_page->findChild<QComboBox*>(kWatermarkScale)));
    if (share > 0)
        editor->setLogoShare(share);
    // The logo lands on the picture as the turn steps before it leave it: show that picture.
    const bool toPortrait = m_page->findChild<QCheckBox*>(kToPortraitBox)->isChecked();
    const bool toLandscape = m_page->findChild<QCheckBox*>(kToLandscapeBox)->isChecked();
    // With neither turn ticked the editor gets no picture turn.
    if (toPortrait || toLandscape) {
        editor->setPictureTurn(
            {[toPortrait, toLandscape](QSize source) {
                 // With to-portrait ticked, a 1920x1080 source is wider than tall and gets
                 // PortraitGraph, while a 1080x1920 source gets an empty graph; with both ticked,
                 // the landscape test comes first.
                 if (toLandscape && source.height() > source.width())
                     return LandscapeGraph(QStringLiteral("0:v"), QStringLiteral("0:v"));
                 if (toPortrait && source.width() > source.height())
                     return PortraitGraph(source, QStringLiteral("0:v"), QStringLiteral("0:v"));
                 return QString();
             },
             [](QSize source) { return source.transposed(); }});
    }
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // Accepting stores the placed coordinates; SaveEditOptions is also passed to the editor above
    // as a callback.
    connect(editor, &QDialog::accepted, m_options, &EditOptionsController::SaveEditOptions);
    editor->show();
}

void EditTab::afterJob()
{
    // The custom-command controls follow their box again.
    m_options->ApplyEditOptionRules();
}
