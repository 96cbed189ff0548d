/*
 * Connects the merge page to the merge job. The constructor wires the page's buttons and restores
 * the orientation choice. startOrStop reads the page into MergeSettings, settles the save folder
 * and the replacing question, and runs MergeJob on a worker thread through launchWith. Progress
 * comes back through a QueuedMergeView, whose signals update the two source lists' rows and the
 * results view. commandLine builds the same settings for copying, without running anything.
 */
#include "mergetab.h"

#include "edit/editcontrols.h"
#include "lists/videofiles.h"
#include "mergepage.h"
#include "mergeresultsview.h"
#include "settings/rundirectory.h"
#include "settings/settingkeys.h"
#include "settings/settingsfile.h"
#include "shell/choices.h"
#include "shell/jobtabhost.h"
#include "shell/openplace.h"
#include "shell/outputchoices.h"
#include "shell/sourcelistview.h"
#include "tool/toolrunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <numeric>

using namespace EditControl;

MergeTab::MergeTab(JobTabHost* host, MergePage* page)
    : JobTab(host, 1, page->startButton(),
             {QCoreApplication::translate("MergeTab", "开始合并"),
              QCoreApplication::translate("MergeTab", "停止合并")},
             page),
      m_page(page)
{
    connect(page->startButton(), &QPushButton::clicked, this, &JobTab::start);
    connect(page->outputChoices()->copyCommandButton(), &QPushButton::clicked, this,
            &JobTab::copyCommand);
    // These two buttons are found by their object names rather than through page accessors.
    connect(page->findChild<QPushButton*>(QStringLiteral("超级按钮27")), &QPushButton::clicked,
            this, &MergeTab::chooseSaveFolder);
    connect(page->findChild<QPushButton*>(QStringLiteral("超级按钮28")), &QPushButton::clicked,
            this, &MergeTab::openSaveFolder);
    QComboBox* orientation = page->orientationBox();
    // The stored word is restored only when the box has a matching item. The setting is written on
    // activated, which fires only on a user's choice, so restoring it here does not write it back.
    ChooseWord(orientation, host->settings().ReadSetting(SettingKeys::MergeSection,
                                                         SettingKeys::MergeOrientation));
    connect(orientation, &QComboBox::activated, this, [this, orientation] {
        m_host->settings().WriteSetting(SettingKeys::MergeSection, SettingKeys::MergeOrientation,
                                        ChosenWord(orientation));
    });
}

void MergeTab::chooseSaveFolder()
{
    JobTab::chooseSaveFolder(m_page->saveFolderBox(),
                             QCoreApplication::translate("MergeTab", "新视频保存位置"),
                             SettingKeys::MergeSection);
}

void MergeTab::openSaveFolder()
{
    OpenOrSay(m_page->saveFolderBox()->text(), m_page);
}

void MergeTab::startOrStop()
{
    // A click while the job runs is a stop request, handled entirely by stopIfRunning.
    if (stopIfRunning())
        return;
    SourceListView* first = m_page->listA();
    SourceListView* second = m_page->listB();
    MergeSettings settings = pageSettings();
    if (!takeSaveFolder(m_page->saveFolderBox(), &settings.saveFolder))
        return;
    m_host->settings().WriteSetting(SettingKeys::MergeSection, SettingKeys::SaveFolder,
                                    settings.saveFolder);
    // Taken up after the program ended mid-job: the outputs made then are complete files.
    if (continuing())
        settings.existing = ExistingFiles::Skip;
    const QStringList firstSources = first->paths();
    const QStringList secondSources = second->paths();
    // When no new video would come of the two lists and their join-all boxes, the start ends
    // quietly.
    const int outputs =
        MergeOutputCount(static_cast<int>(firstSources.size()), settings.joinAllFirst,
                         static_cast<int>(secondSources.size()), settings.joinAllSecond);
    if (outputs == 0)
        return;
    // A merge made before (its random transitions among it) is replaced only at the user's
    // word, as the other jobs ask.
    QList<int> everyOutput(outputs);
    // Every output index from 0 to outputs-1 is listed, so 3 outputs give {0, 1, 2}, and the
    // replace question covers each planned output.
    std::iota(everyOutput.begin(), everyOutput.end(), 0);
    if (!continuing() && !confirmReplacing(PlanMergeOutputs(firstSources, secondSources, settings),
                                           everyOutput, &settings.existing))
        return;

    // Parented to the tab; launchWith deletes it later, once the worker thread has finished.
    auto* view = new QueuedMergeView(this);
    SourceListView* lists[] = {first, second};
    for (SourceListView* list : lists)
        list->clearRowLogs();
    // Results go to the rows the job started with, wherever they are now.
    const QList<qint64> keys[] = {first->rowKeys(), second->rowKeys()};
    const auto now = [lists, keys](int list, int row) {
        return lists[list]->rowOfKey(keys[list].value(row, -1), row);
    };
    connect(view, &QueuedMergeView::durationChanged, this,
            [lists, now](int list, int row, const QString& duration) {
                lists[list]->setCell(now(list, row), lists[list]->durationColumn(), duration);
            });
    // A failure shows its status in the duration column and keeps the reason and log text on the
    // row.
    connect(view, &QueuedMergeView::outputFailed, this,
            [lists, now](int list, int row, const QString& status, const QString& reason,
                         const QString& text) {
                lists[list]->setCell(now(list, row), lists[list]->durationColumn(), status);
                lists[list]->setRowLog(now(list, row), reason, text);
            });
    connect(view, &QueuedMergeView::entryDone, this, &JobTab::countEntry);
    // Each new video's own line: which one is being made, how far, and how it ended.
    MergeResultsView* results = m_page->results();
    // Cleared so that lines of an earlier merge do not mix with this run's indexes.
    results->clear();
    connect(view, &QueuedMergeView::started, results, &MergeResultsView::showStarted);
    connect(view, &QueuedMergeView::runPercentChanged, results, &MergeResultsView::showPercent);
    connect(view, &QueuedMergeView::finished, results, &MergeResultsView::showFinished);
    // Kept for the summary dialog's button that opens the output folder.
    m_outputFolder = settings.saveFolder;
    const QString toolPath = ToolPath();
    // The worker lambda captures the source lists, the settings and the tool path by value, so
    // edits to the page afterwards do not reach the running job. The runner is built inside the
    // lambda, on the worker thread.
    launchWith(view, outputs, m_page->inputControls(),
               [view, firstSources, secondSources, settings, toolPath](const StopToken& stop) {
                   ProcessToolRunner runner(toolPath, ToolFolder(), stop);
                   MergeJob(runner, *view, stop).Run(firstSources, secondSources, settings);
               });
}

MergeSettings MergeTab::pageSettings() const
{
    MergeSettings settings;
    settings.joinAllFirst = m_page->findChild<QCheckBox*>(QStringLiteral("选择框2"))->isChecked();
    settings.joinAllSecond = m_page->findChild<QCheckBox*>(QStringLiteral("选择框3"))->isChecked();
    // The title comes from the second list only when its radio button is checked, and from the
    // first otherwise.
    settings.titleFrom = m_page->findChild<QRadioButton*>(kMergeTitleFromSecondButton)->isChecked()
                             ? MergeSettings::TitleFrom::Second
                             : MergeSettings::TitleFrom::First;
    settings.targetFormat = m_page->targetFormat();
    settings.transition = m_page->findChild<QCheckBox*>(kMergeTransitionBox)->isChecked();
    // currentIndex is -1 when there is no current item; std::max turns that into transition 0.
    settings.transitionIndex =
        std::max(0, m_page->findChild<QComboBox*>(kMergeTransition)->currentIndex());
    settings.globalToolOptions = m_host->globalToolOptions();
    settings.runDirectory = RunDirectory();
    settings.logsFolder = LogsFolder();
    settings.existing = m_page->outputChoices()->existing();
    OrientationFromWord(ChosenWord(m_page->orientationBox()), &settings.orientation);
    return settings;
}

// Builds the same settings as a start, without the continuation and replacing steps. A save folder
// that is refused gives an empty list, which copyCommand treats as nothing to copy.
QStringList MergeTab::commandLine()
{
    MergeSettings settings = pageSettings();
    if (!takeSaveFolder(m_page->saveFolderBox(), &settings.saveFolder))
        return {};
    return MergeCommandLine(settings, m_host->toolChoices(), m_page->listA()->paths(),
                            m_page->listB()->paths());
}
