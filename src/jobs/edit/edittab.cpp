/*
 * Wires the edit page's buttons to this tab: starting or stopping a batch edit, choosing and
 * opening the save folder, opening the region editors and the custom-command window. startOrStop
 * saves the controller's options, checks them, builds an EditSettings from the page controls,
 * locks the inputs and launches a job that runs every listed source through EditJob inside a work
 * folder of that run's own. The region editors write into the page's line edits and save the
 * options again once accepted. afterJob reapplies the option rules when a job ends.
 */
#include "edittab.h"

#include "app/desktop.h"
#include "app/mainwindow.h"
#include "app/rundirectory.h"
#include "app/settingkeys.h"
#include "editors/regioneditors.h"
#include "jobs/edit/customcommands.h"
#include "jobs/edit/customcommandwindow.h"
#include "jobs/edit/editcontrols.h"
#include "jobs/edit/editjob.h"
#include "lists/sourcelistview.h"
#include "runner/workspace.h"
#include "ui/editoptionscontroller.h"
#include "ui/editpage.h"
#include "ui/outputchoices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

using namespace EditControl;

EditTab::EditTab(MainWindow* window, EditPage* page, EditOptionsController* options)
    : JobTab(window, 2, page->startButton(),
             {QStringLiteral("开始剪辑"), QStringLiteral("停止剪辑")}, page),
      m_page(page), m_options(options)
{
    connect(page->startButton(), &QPushButton::clicked, this, &EditTab::startOrStop);
    connect(page->findChild<QPushButton*>(kDelogoEditorButton), &QPushButton::clicked, this,
            &EditTab::openDelogoEditor);
    connect(page->findChild<QPushButton*>(kCropEditorButton), &QPushButton::clicked, this,
            &EditTab::openCropEditor);
    connect(page->findChild<QPushButton*>(kWatermarkEditorButton), &QPushButton::clicked, this,
            &EditTab::openWatermarkEditor);
    connect(page->findChild<QPushButton*>(kCustomCommandsButton), &QPushButton::clicked, this,
            &EditTab::editCustomCommands);
    connect(page->findChild<QPushButton*>(QStringLiteral("超级按钮35")), &QPushButton::clicked,
            this, &EditTab::chooseSaveFolder);
    // Opens whatever text the save-folder box holds at the moment of the click.
    connect(page->findChild<QPushButton*>(QStringLiteral("超级按钮36")), &QPushButton::clicked,
            this, [page] { OpenWithDesktop(page->saveFolderBox()->text()); });
}

void EditTab::chooseSaveFolder()
{
    JobTab::chooseSaveFolder(m_page->saveFolderBox(), QStringLiteral("新视频保存位置"),
                             SettingKeys::EditSection);
}

void EditTab::startOrStop()
{
    // A click while a job runs only stops it.
    if (stopIfRunning())
        return;
    m_options->SaveEditOptions(); // takes in what was typed since the last click
    EditSettings settings;
    settings.options = m_options->options();
    QString focus;
    // May change settings.options, for example a font size below 1 becomes 35; the next line shows
    // the changed size on the page.
    const QString problem = EditStartProblem(settings.options, &focus);
    m_page->findChild<QComboBox*>(kSubtitleSize)
        ->setCurrentText(settings.options.value(kSubtitleSize));
    // The quote check runs only when every other check passed and the custom box is ticked; the
    // first unbalanced line is shown and nothing starts.
    if (problem.isEmpty() && settings.options.isTicked(kCustomCommandsBox)) {
        const QString unbalanced =
            CustomCommands::UnbalancedLine(CustomCommands::Read(CustomCommandsPath()));
        if (!unbalanced.isEmpty()) {
            QMessageBox::information(
                m_window, QStringLiteral("友情提示："),
                QStringLiteral("自定义命令中这一行的引号不成对，请修改后再开始：\n") + unbalanced);
            return;
        }
    }
    if (!problem.isEmpty()) {
        QMessageBox::information(m_window, QStringLiteral("友情提示："), problem);
        // focus names the control tied to the problem; when no such widget exists only the message
        // is shown.
        if (QWidget* control = m_page->findChild<QWidget*>(focus))
            control->setFocus();
        return;
    }
    settings.targetFormat = m_page->targetFormat();
    // When no usable save folder is taken the job does not start.
    if (!takeSaveFolder(m_page->saveFolderBox(), &settings.saveFolder))
        return;
    settings.logsFolder = LogsFolder();
    settings.subtitleFont = m_options->selectedFont();
    settings.customCommandsFile = CustomCommandsPath();
    settings.scanRoots = m_page->list()->scanRoots();
    settings.singlePass = m_page->singlePassBox()->isChecked();
    settings.keepTree = m_page->outputChoices()->keepTree();
    settings.existing = m_page->outputChoices()->existing();

    QList<QWidget*> locked = m_page->inputControls();
    for (const QString& name :
         {kCustomCommandsBox, kCustomCommandsButton, kCustomBeforeButton, kCustomAfterButton})
        locked << m_page->findChild<QWidget*>(name);
    locked << m_page->optionPanel();
    const QStringList sources = m_page->list()->paths();
    m_outputFolder = settings.saveFolder;
    const QString toolPath = ToolPath();
    // The lambda holds copies of sources, settings and the tool path, so edits made on the page
    // after the click do not reach the running job. Each launch makes its own WorkFolder and
    // runner inside the job.
    launch(m_page->list(), locked,
           [sources, settings, toolPath](JobView& view, const StopFlag& stop) {
               // A work folder of this run's own: another run in the same run directory (the
               // command line) keeps its files.
               WorkFolder work(RunDirectory(), QStringLiteral("v_tempx"));
               EditSettings withWork = settings;
               withWork.workFolder = work.path();
               ProcessToolRunner runner(toolPath, ToolFolder());
               EditJob(runner, view, stop).Run(sources, withWork);
           });
}

void EditTab::editCustomCommands()
{
    CustomCommandWindow window(CustomCommandsPath(), m_window);
    window.exec();
}

QString EditTab::firstVideo() const
{
    // The text of column 1 in the first row, or an empty string when the list has no rows.
    return m_page->list()->topLevelItemCount() > 0 ? m_page->list()->cell(0, 1) : QString();
}

QList<QLineEdit*> EditTab::boxes(const QStringList& names) const
{
    QList<QLineEdit*> found;
    // One entry per name in the given order; a name without a matching line edit adds a null
    // pointer, so the list keeps its length.
    for (const QString& name : names)
        found << m_page->findChild<QLineEdit*>(name);
    return found;
}

void EditTab::openDelogoEditor()
{
    // Modeless and deleted on close; accepting it saves the options so the edited boxes are taken
    // in.
    auto* editor = new DelogoEditor(boxes({kDelogoLeft, kDelogoTop, kDelogoWidth, kDelogoHeight}),
                                    firstVideo(), m_window->settings(), m_window);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    connect(editor, &QDialog::accepted, m_options, &EditOptionsController::SaveEditOptions);
    editor->show();
}

void EditTab::openCropEditor()
{
    // Modal on the stack, so the options are saved only after the dialog returns accepted.
    CropEditor editor(boxes({kCropLeft, kCropTop, kCropWidth, kCropHeight}), firstVideo(),
                      m_window->settings(), m_window);
    if (editor.exec() == QDialog::Accepted)
        m_options->SaveEditOptions();
}

void EditTab::openWatermarkEditor()
{
    // Opens nothing unless the controller accepts the watermark picture.
    if (!m_options->checkWatermarkPicture())
        return;
    auto* editor = new WatermarkEditor(
        boxes({kWatermarkLeft, kWatermarkTop}), m_page->findChild<QLineEdit*>(kWatermarkFile),
        [this] { m_options->SaveEditOptions(); }, firstVideo(), m_window->settings(), m_window);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    connect(editor, &QDialog::accepted, m_options, &EditOptionsController::SaveEditOptions);
    editor->show();
}

void EditTab::afterJob()
{
    // The custom-command controls follow their box again.
    m_options->ApplyEditOptionRules();
}
