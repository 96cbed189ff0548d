/*
 * Connects the conversion page to the shared job handling in JobTab: the start button, command
 * copying, folder watching, the save-folder buttons and the m3u8 window. startOrStop checks the
 * output settings and whether the container fits the codecs, stores the save place in the
 * settings, plans output names and confirms any replacing. It then launches a callback that runs
 * ConvertJob with copies of the sources, options and rows. pageOptions gathers the page's and the
 * host's settings into ConvertOptions, and commandLine builds the tool command from the same
 * options without running it.
 */
#include "converttab.h"

#include "convert/convertjob.h"
#include "convertpage.h"
#include "m3u8window.h"
#include "settings/rundirectory.h"
#include "settings/settingkeys.h"
#include "settings/settingsfile.h"
#include "shell/jobtabhost.h"
#include "shell/openplace.h"
#include "shell/outputchoices.h"
#include "shell/sourcelistview.h"
#include "tool/fileops.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

ConvertTab::ConvertTab(JobTabHost* host, ConvertPage* page)
    : JobTab(host, 0, page->startButton(),
             {QCoreApplication::translate("ConvertTab", "开始转换"),
              QCoreApplication::translate("ConvertTab", "停止转换")},
             page),
      m_page(page)
{
    connect(page->startButton(), &QPushButton::clicked, this, &JobTab::start);
    connect(page->outputChoices()->copyCommandButton(), &QPushButton::clicked, this,
            &JobTab::copyCommand);
    takeRowsAsTheyCome(page->list());
    setUpWatch(page->watchBox(), page->list(), SettingKeys::ConvertSection,
               [page]() -> std::optional<QString> {
                   if (!page->intoFolderButton()->isChecked())
                       return std::nullopt;
                   return page->saveFolderBox()->text();
               });
    connect(page->findChild<QPushButton*>(QStringLiteral("超级按钮11")), &QPushButton::clicked,
            this, &ConvertTab::chooseSaveFolder);
    connect(page->findChild<QPushButton*>(QStringLiteral("超级按钮12")), &QPushButton::clicked,
            this, &ConvertTab::openSaveFolder);
    // The m3u8 window runs modally over the host's dialog parent and is handed the source list.
    connect(page->findChild<QPushButton*>(QStringLiteral("超级按钮55")), &QPushButton::clicked,
            this, [this] {
                M3u8Window window(m_page->list(), m_host->dialogParent());
                window.exec();
            });
}

void ConvertTab::chooseSaveFolder()
{
    // Browsing for a folder also switches the save place to a chosen folder, so the folder picked
    // is the one the job uses.
    m_page->intoFolderButton()->setChecked(true);
    JobTab::chooseSaveFolder(m_page->saveFolderBox(),
                             QCoreApplication::translate("ConvertTab", "新媒体保存位置"),
                             SettingKeys::ConvertSection);
}

void ConvertTab::openSaveFolder()
{
    OpenOrSay(m_page->saveFolderBox()->text(), m_page);
}

void ConvertTab::startOrStop()
{
    SourceListView* list = m_page->list();
    // Nothing starts on an empty list, and nothing below is checked or written when stopIfRunning
    // returns true.
    if (list->topLevelItemCount() == 0 || stopIfRunning())
        return;

    SettingsFile& settings = m_host->settings();
    // The output settings are kept on the edit tab: a value there that cannot be used says so.
    if (const QString problem = m_host->toolChoices().OutputProblem(); !problem.isEmpty()) {
        QMessageBox::information(
            m_host->dialogParent(), QCoreApplication::translate("ConvertTab", "友情提示："),
            problem + QCoreApplication::translate("ConvertTab", "（在“剪辑视频”页的输出设置中）"));
        return;
    }
    ConvertOptions options = pageOptions();
    if (const QString problem = ContainerCodecProblem(m_host->toolChoices(), options.targetFormat);
        !problem.isEmpty()) {
        QMessageBox::information(m_host->dialogParent(),
                                 QCoreApplication::translate("ConvertTab", "友情提示："), problem);
        return;
    }
    // Only saving into a chosen folder validates, creates and stores the folder with mode "b";
    // saving beside the source stores mode "a" and no folder.
    if (m_page->intoFolderButton()->isChecked()) {
        if (!takeSaveFolder(m_page->saveFolderBox(), &options.saveFolder))
            return;
        EnsureFolder(options.saveFolder);
        settings.WriteSetting(SettingKeys::ConvertSection, SettingKeys::SaveFolder,
                              options.saveFolder);
        settings.WriteSetting(SettingKeys::ConvertSection, SettingKeys::SaveMode,
                              QStringLiteral("b"));
    } else {
        settings.WriteSetting(SettingKeys::ConvertSection, SettingKeys::SaveMode,
                              QStringLiteral("a"));
    }

    const QStringList sources = list->paths();
    // When rowsToRun gives no value, the start ends; confirmReplacing may also change
    // options.existing, and the job copies that changed value.
    const std::optional<QList<int>> chosenRows = rowsToRun(list);
    if (!chosenRows || !confirmReplacing(PlanOutputs(sources, options, *chosenRows), *chosenRows,
                                         &options.existing))
        return;
    // The folder kept for later is the save folder, or, when saving beside sources, the folder of
    // the first listed source.
    m_outputFolder = options.savePlace == SavePlace::IntoFolder
                         ? options.saveFolder
                         : QFileInfo(sources.value(0)).absolutePath();
    const QString toolPath = ToolPath();
    // The list stays open: rows added while the job runs join it.
    launch(
        list, {},
        [sources, options, toolPath, rows = *chosenRows](JobView& view, EntryQueue& queue,
                                                         const StopToken& stop) {
            // The runner and job are built inside the callback from copies taken when the job
            // began, so later edits on the page do not reach this run.
            ProcessToolRunner runner(toolPath, options.toolFolder, stop);
            // The outputs of the rows it begins with are named as the window planned them a
            // moment ago, against the files there now.
            ConvertJob(runner, view, stop).Run(queue, options, PlanOutputs(sources, options, rows));
        });
}

ConvertOptions ConvertTab::pageOptions() const
{
    SettingsFile& settings = m_host->settings();
    ConvertOptions options;
    options.targetFormat = m_page->targetFormat();
    options.savePlace =
        m_page->intoFolderButton()->isChecked() ? SavePlace::IntoFolder : SavePlace::BesideSource;
    options.deleteSource = m_page->deleteSourceBox()->isChecked();
    options.globalToolOptions = m_host->globalToolOptions();
    options.output = OutputSettingsOf(m_host->toolChoices());
    options.toolFolder = ToolFolder();
    options.logsFolder = LogsFolder();
    options.scanRoots = m_page->list()->scanRoots();
    options.keepTree = m_page->outputChoices()->keepTree();
    options.existing = m_page->outputChoices()->existing();
    // The stream-host rewrite values come from the settings file, not from controls on the page.
    options.rewrite.hostSuffix =
        settings.ReadSetting(SettingKeys::ConvertSection, SettingKeys::StreamHostSuffix);
    options.rewrite.replacementLabel =
        settings.ReadSetting(SettingKeys::ConvertSection, SettingKeys::StreamReplacementHost);
    return options;
}

QStringList ConvertTab::commandLine()
{
    ConvertOptions options = pageOptions();
    // The command line needs the save folder only when saving into it; if takeSaveFolder refuses,
    // an empty list is returned.
    if (options.savePlace == SavePlace::IntoFolder &&
        !takeSaveFolder(m_page->saveFolderBox(), &options.saveFolder))
        return {};
    return ConvertCommandLine(options, m_host->toolChoices(), m_page->list()->paths());
}
