/*
 * Connects the convert page's buttons to their actions and runs a ConvertJob on a worker thread.
 * startOrStop serves as both start and stop. When no worker exists, it gathers ConvertOptions from
 * the page and the settings, locks the input controls, creates a QueuedJobView whose signals feed
 * the progress area and the list's status column, and starts a JobThread. When a worker exists, it
 * only sets the shared stop flag, which the job reads between entries. Once the thread finishes,
 * finished restores the button and the controls and clears the worker, so the next press starts a
 * new run.
 */
#include "converttab.h"

#include "app/desktop.h"
#include "app/mainwindow.h"
#include "app/rundirectory.h"
#include "app/settingkeys.h"
#include "jobs/convert/convertjob.h"
#include "lists/addvideos.h"
#include "lists/sourcelistview.h"
#include "runner/fileops.h"
#include "ui/convertpage.h"
#include "ui/jobthread.h"
#include "ui/progressarea.h"
#include "ui/queuedjobview.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// These are the start button's texts for its three states.
const QString kStartWord = QStringLiteral("开始转换");
const QString kStopWord = QStringLiteral("停止转换");
const QString kStoppingWord = QStringLiteral("正在停止");
} // namespace

ConvertTab::ConvertTab(MainWindow* window, ConvertPage* page)
    : QObject(page), m_window(window), m_page(page)
{
    connect(page->startButton(), &QPushButton::clicked, this, &ConvertTab::startOrStop);
    // Buttons without accessors on the page are looked up by their object names.
    connect(page->findChild<QPushButton*>(QStringLiteral("超级按钮11")), &QPushButton::clicked,
            this, &ConvertTab::chooseSaveFolder);
    connect(page->findChild<QPushButton*>(QStringLiteral("超级按钮12")), &QPushButton::clicked,
            this, &ConvertTab::openSaveFolder);
    connect(page->findChild<QPushButton*>(QStringLiteral("超级按钮5")), &QPushButton::clicked,
            this, &ConvertTab::addVideos);
}

void ConvertTab::addVideos()
{
    // The button stays disabled while the dialog is open, so a second click cannot start another
    // add.
    auto* button = m_page->findChild<QPushButton*>(QStringLiteral("超级按钮5"));
    button->setEnabled(false);
    AddVideosByDialog(m_window, m_page->list(), 1, QStringLiteral("请选择要转换的视频"),
                      m_window->settings(), m_window->lastOpenFolder(1));
    button->setEnabled(true);
}

void ConvertTab::chooseSaveFolder()
{
    // Into-folder mode is selected before the dialog opens, so it stays selected even when the
    // dialog is cancelled.
    m_page->intoFolderButton()->setChecked(true);
    const QString folder = QFileDialog::getExistingDirectory(
        m_window, QStringLiteral("新媒体保存位置"), m_page->saveFolderBox()->text());
    // A cancelled dialog leaves both the box and the stored setting unchanged.
    if (folder.isEmpty())
        return;
    m_page->saveFolderBox()->setText(folder);
    m_window->settings().WriteSetting(SettingKeys::ConvertSection, SettingKeys::SaveFolder, folder);
}

void ConvertTab::openSaveFolder()
{
    OpenWithDesktop(m_page->saveFolderBox()->text());
}

void ConvertTab::startOrStop()
{
    SourceListView* list = m_page->list();
    const int rows = list->topLevelItemCount();
    // With an empty list, a press neither starts nor stops a run.
    if (rows == 0)
        return;
    QPushButton* button = m_page->startButton();
    // A press during a run disables the button and shows the stopping text. The job ends after its
    // current entry, and finished then re-enables the button.
    if (m_worker) {
        button->setText(kStoppingWord);
        button->setEnabled(false);
        m_stopRequested = true;
        return;
    }
    // The flag is cleared before each new run; otherwise the previous stop request would end the
    // new run after its first entry.
    m_stopRequested = false;
    button->setText(kStopWord);

    SettingsFile& settings = m_window->settings();
    ConvertOptions options;
    options.targetFormat = m_page->targetFormat();
    options.saveFolder = m_page->saveFolderBox()->text();
    // The save mode is stored as "b" or "a". The folder is created and remembered only in
    // into-folder mode.
    if (m_page->intoFolderButton()->isChecked()) {
        options.savePlace = SavePlace::IntoFolder;
        EnsureFolder(options.saveFolder);
        settings.WriteSetting(SettingKeys::ConvertSection, SettingKeys::SaveFolder,
                              options.saveFolder);
        settings.WriteSetting(SettingKeys::ConvertSection, SettingKeys::SaveMode, QStringLiteral("b"));
    } else {
        options.savePlace = SavePlace::BesideSource;
        settings.WriteSetting(SettingKeys::ConvertSection, SettingKeys::SaveMode, QStringLiteral("a"));
    }
    options.deleteSource = m_page->deleteSourceBox()->isChecked();
    options.globalToolOptions = m_window->globalToolOptions();
    options.toolFolder = ToolFolder();
    // The stream rewrite settings are read anew for each run.
    options.rewrite.hostSuffix =
        settings.ReadSetting(SettingKeys::ConvertSection, SettingKeys::StreamHostSuffix);
    options.rewrite.replacementLabel =
        settings.ReadSetting(SettingKeys::ConvertSection, SettingKeys::StreamReplacementHost);

    ProgressArea* progress = m_window->progressArea();
    progress->start(rows);
    for (QWidget* control : m_page->inputControls())
        control->setEnabled(false);
    m_window->setJobRunning(0, true);

    // The view is parented to the tab and deleted after the thread finishes. Its signals drive the
    // progress bars and column 2 of the list.
    auto* view = new QueuedJobView(this);
    connect(view, &QueuedJobView::batchChanged, progress, &ProgressArea::setBatch);
    connect(view, &QueuedJobView::runPercentChanged, progress, &ProgressArea::setRunPercent);
    connect(view, &QueuedJobView::rowStatusChanged, list,
            [list](int row, const QString& status) { list->setCell(row, 2, status); });

    // Paths and the tool path are copied on this thread, so the worker never reads widgets.
    const QStringList sources = list->paths();
    const QString toolPath = ToolPath();
    // The runner and the job live only inside the worker's function. The job reads m_stopRequested
    // by reference, which is how a later press reaches it.
    m_worker = new JobThread([view, sources, options, toolPath, this] {
        ProcessToolRunner runner(toolPath, options.toolFolder);
        ConvertJob job(runner, *view, m_stopRequested);
        job.Run(sources, options);
    });
    // Because the tab is the context object, this lambda runs on the tab's thread.
    connect(m_worker, &QThread::finished, this, [this, view] {
        view->deleteLater();
        finished();
    });
    m_window->keepWorker(m_worker);
    m_worker->start();
}

void ConvertTab::finished()
{
    m_window->progressArea()->finish();
    QPushButton* button = m_page->startButton();
    button->setText(kStartWord);
    button->setEnabled(true);
    for (QWidget* control : m_page->inputControls())
        control->setEnabled(true);
    m_window->setJobRunning(0, false);
    // deleteLater is used because this runs from the thread's own finished signal. Clearing
    // m_worker makes isRunning false.
    m_worker->deleteLater();
    m_worker = nullptr;
}
