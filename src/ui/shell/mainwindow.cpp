#include "mainwindow.h"

#include "addvideos.h"
#include "convert/convertpage.h"
#include "convert/converttab.h"
#include "edit/editoptionscontroller.h"
#include "edit/editpage.h"
#include "edit/edittab.h"
#include "edit/presets.h"
#include "initwindow.h"
#include "jobtab.h"
#include "lists/liststore.h"
#include "lists/videofiles.h"
#include "merge/mergepage.h"
#include "merge/mergetab.h"
#include "openplace.h"
#include "output/outputsettings.h"
#include "outputchoices.h"
#include "progressarea.h"
#include "settings/rundirectory.h"
#include "settings/settingkeys.h"
#include "sourcelistview.h"
#include "text/fontcatalogue.h"
#include "tool/fileops.h"
#include "tool/mediaprobe.h"
#include "tool/toolrunner.h"
#include "widgetnames.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QIcon ProgramIcon()
{
    QPixmap picture(64, 64);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x1e, 0x6f, 0xd9));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(picture.rect(), 12, 12);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(40);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter,
                     QCoreApplication::translate("MainWindow", "澜"));
    return QIcon(picture);
}

// There is no maker web site: the links and the tray menu open the user guide shipped beside
// the program, and nothing is fetched from the network.
void OpenUserGuide(QWidget* parent, const QString& section = QString())
{
    OpenOrSay(section.isEmpty() ? UserGuidePath() : UserGuidePath() + u'#' + section, parent);
}

// Each tutorial link opens the guide at its own section.
QLabel* TutorialLink(const QString& formName, const QString& title, const QString& section,
                     QWidget* parent)
{
    auto* link = Named(new QLabel(parent), formName);
    link->setText(QStringLiteral("<a href=\"readme\">") + title.toHtmlEscaped() +
                  QStringLiteral("</a>"));
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    QObject::connect(link, &QLabel::linkActivated, link,
                     [link, section] { OpenUserGuide(link->window(), section); });
    return link;
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), m_settings(SettingsPath())
{
    setObjectName(QStringLiteral("MainWindow"));
    // A choice that cannot be saved is said once, on the status line, from whatever wrote it.
    SettingsFile::SetWriteFailureReporter(
        [window = QPointer<MainWindow>(this)](const QString& path) {
            QMetaObject::invokeMethod(qApp, [window, path] {
                if (window)
                    window->reportSaveFailure(
                        QCoreApplication::translate("MainWindow", "无法保存设置到 ") + path +
                        QCoreApplication::translate("MainWindow", "，下次启动时会丢失这次的选择"));
            });
        });
    setWindowIcon(ProgramIcon());
    resize(1020, 700);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* top = new QHBoxLayout;
    m_tabs = Named(new QTabWidget(central), QStringLiteral("选择夹1"));
    const QStringList tabButtons{QT_TRANSLATE_NOOP("MainWindow", "批量转换视频"),
                                 QT_TRANSLATE_NOOP("MainWindow", "批量合并视频"),
                                 QT_TRANSLATE_NOOP("MainWindow", "批量剪辑视频")};
    for (int i = 0; i < tabButtons.size(); ++i) {
        auto* button =
            Named(new QPushButton(QCoreApplication::translate("MainWindow", tabButtons[i].toUtf8()),
                                  central),
                  QStringLiteral("超级按钮") + QString::number(i + 1));
        button->setMinimumSize(130, 36);
        connect(button, &QPushButton::clicked, m_tabs, [this, i] { m_tabs->setCurrentIndex(i); });
        m_tabButtons << button;
        top->addWidget(button);
    }
    top->addStretch(1);
    // How every run of the tool works: options of every job, kept with the edit options.
    m_toolChoices = new QWidget(central);
    auto* tool = new QHBoxLayout(m_toolChoices);
    tool->setContentsMargins(0, 0, 0, 0);
    auto* multiThread =
        Named(new QCheckBox(QCoreApplication::translate("MainWindow", "多线程"), m_toolChoices),
              QStringLiteral("选择框31"));
    auto* threadCount =
        Named(new QLineEdit(QStringLiteral("2"), m_toolChoices), QStringLiteral("编辑框34"));
    threadCount->setFixedWidth(40);
    auto* hardwareDecoding =
        Named(new QCheckBox(QCoreApplication::translate("MainWindow", "GPU加速（用显卡解码）"),
                            m_toolChoices),
              QStringLiteral("选择框32"));
    tool->addWidget(multiThread);
    tool->addWidget(threadCount);
    tool->addWidget(
        Named(new QLabel(QCoreApplication::translate("MainWindow", "个线程"), m_toolChoices),
              QStringLiteral("透明标签99")));
    tool->addSpacing(12);
    tool->addWidget(hardwareDecoding);
    top->addWidget(m_toolChoices);
    top->addSpacing(12);
    top->addWidget(languageChoice(central));
    layout->addLayout(top);

    m_convertPage = new ConvertPage(m_tabs);
    m_mergePage = new MergePage(m_tabs);
    m_editPage = new EditPage(m_tabs);
    m_tabs->addTab(m_convertPage, QCoreApplication::translate("MainWindow", "视频转换"));
    m_tabs->addTab(m_mergePage, QCoreApplication::translate("MainWindow", "合并视频"));
    m_tabs->addTab(m_editPage, QCoreApplication::translate("MainWindow", "剪辑视频"));
    layout->addWidget(m_tabs, 1);

    m_progress = new ProgressArea(central);
    layout->addWidget(m_progress);

    auto* links = new QHBoxLayout;
    links->addWidget(
        TutorialLink(QStringLiteral("超级链接框1"),
                     QCoreApplication::translate("MainWindow", "怎么给MV去掉原声换上新的背景音乐"),
                     QStringLiteral("mv-music"), central));
    links->addSpacing(30);
    links->addWidget(TutorialLink(
        QStringLiteral("超级链接框2"),
        QCoreApplication::translate("MainWindow", "手把手教你把低于720p的视频剪辑成720p的"),
        QStringLiteral("to-720p"), central));
    links->addStretch(1);
    layout->addLayout(links);
    setCentralWidget(central);

    buildTray();
    restoreChoices();
    Presets::InstallReadySets(RunDirectory());
    m_convertTab = new ConvertTab(this, m_convertPage);
    m_jobTabs << m_convertTab;
    m_editOptions = new EditOptionsController(
        this, {m_editPage, m_mergePage->titleAndTransition(), m_toolChoices}, m_editPage,
        m_settings, m_choices.subtitleFontName);
    m_editOptions->RestoreEditOptions();
    connect(this, &MainWindow::closing, m_editOptions, &EditOptionsController::SaveEditOptions);
    m_editTab = new EditTab(this, m_editPage, m_editOptions);
    m_jobTabs << new MergeTab(this, m_mergePage) << m_editTab;
    loadFontCatalogue();
    probeHardwareEncoders();
    // The conversion encodes as the output group of the edit tab says: it shows what that is.
    const auto showOutput = [this] {
        m_convertPage->setOutputSummary(OutputSummary(OutputSettingsOf(m_editOptions->options())));
    };
    connect(m_editOptions, &EditOptionsController::optionsChanged, this, showOutput);
    showOutput();
    wireSourceLists();
    restoreLists();
    // Once the window is up: the question about a job that did not end, then the watches of
    // the last session (which must not start a batch while that question waits).
    QTimer::singleShot(0, this, [this] {
        if (m_unfinishedTab >= 0)
            askToContinue(std::exchange(m_unfinishedTab, -1));
        for (JobTab* tab : std::as_const(m_jobTabs))
            tab->resumeWatch();
    });
    setWindowTitle(QCoreApplication::translate("MainWindow", "澜影工坊 V9.0"));
    // Without the tool nothing can run: say how to get it, until it is there.
    QTimer::singleShot(0, this, [this] {
        if (!InitWindow::ToolFound()) {
            auto* init = new InitWindow(this);
            init->setAttribute(Qt::WA_DeleteOnClose);
            init->open();
        }
    });
}

MainWindow::~MainWindow()
{
    SettingsFile::SetWriteFailureReporter({});
    shutDown();
    // The workers have ended; those the tabs own go with them, after this window's own members,
    // and must not reach back into the list that kept them.
    for (QThread* worker : std::as_const(m_workers))
        disconnect(worker, nullptr, this, nullptr);
    m_workers.clear();
    // The lists' models say they were emptied as the lists go, after this window's own part
    // is gone: nothing is to be saved then.
    for (SourceListView* list : sourceLists())
        disconnect(list->model(), nullptr, this, nullptr);
}

void MainWindow::restoreChoices()
{
    m_choices = ReadStartupChoices(m_settings, DefaultSaveFolder());
    m_convertPage->saveFolderBox()->setText(m_choices.convertSaveFolder);
    if (m_choices.convertSaveBesideSource)
        m_convertPage->besideSourceButton()->setChecked(true);
    else
        m_convertPage->intoFolderButton()->setChecked(true);
    m_mergePage->saveFolderBox()->setText(m_choices.mergeSaveFolder);
    m_editPage->saveFolderBox()->setText(m_choices.editSaveFolder);
    m_convertPage->outputChoices()->remember(m_settings, SettingKeys::ConvertSection);
    m_mergePage->outputChoices()->remember(m_settings, SettingKeys::MergeSection);
    m_editPage->outputChoices()->remember(m_settings, SettingKeys::EditSection);
    // The convert format and the tab last open are as the user left them.
    const QString format =
        m_settings.ReadSetting(SettingKeys::ConvertSection, SettingKeys::ConvertFormat);
    if (!format.isEmpty())
        m_convertPage->setTargetFormat(format);
    for (QRadioButton* button : m_convertPage->formatButtons()) {
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                m_settings.WriteSetting(SettingKeys::ConvertSection, SettingKeys::ConvertFormat,
                                        m_convertPage->targetFormat());
        });
    }
    const int lastTab =
        m_settings.ReadSetting(SettingKeys::SourceSection, SettingKeys::LastTab).toInt();
    if (lastTab > 0 && lastTab < m_tabs->count())
        m_tabs->setCurrentIndex(lastTab);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        m_settings.WriteSetting(SettingKeys::SourceSection, SettingKeys::LastTab,
                                QString::number(tab));
    });
    QCheckBox* singlePass = m_editPage->singlePassBox();
    singlePass->setChecked(
        m_settings.ReadSetting(SettingKeys::EditSection, SettingKeys::SinglePass) == u"y");
    connect(singlePass, &QCheckBox::toggled, this, [this](bool on) {
        m_settings.WriteSetting(SettingKeys::EditSection, SettingKeys::SinglePass,
                                on ? QStringLiteral("y") : QStringLiteral("n"));
    });
    // The border between the edit list and its options stays where the user put it.
    const QString sizes =
        m_settings.ReadSetting(SettingKeys::EditSection, QStringLiteral("列表高度"));
    if (!sizes.isEmpty()) {
        QList<int> heights;
        for (const QString& part : sizes.split(u','))
            heights << part.toInt();
        if (heights.size() == 2 && heights[0] > 0 && heights[1] > 0)
            m_editPage->splitter()->setSizes(heights);
    }
    connect(m_editPage->splitter(), &QSplitter::splitterMoved, this, [this] {
        const QList<int> heights = m_editPage->splitter()->sizes();
        m_settings.WriteSetting(
            SettingKeys::EditSection, QStringLiteral("列表高度"),
            QStringLiteral("%1,%2").arg(heights.value(0)).arg(heights.value(1)));
    });
}

void MainWindow::buildTray()
{
    m_trayMenu = Named(new QMenu(this), QStringLiteral("菜单二"));
    m_trayMenu->addAction(QCoreApplication::translate("MainWindow", "显示|隐藏"), this,
                          &MainWindow::toggleVisible);
    m_trayMenu->addAction(QCoreApplication::translate("MainWindow", "软件官网"), this,
                          [this] { OpenUserGuide(this); });
    m_trayMenu->addAction(QCoreApplication::translate("MainWindow", "使用教程"), this,
                          [this] { OpenUserGuide(this); });
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(QCoreApplication::translate("MainWindow", "退出软件"), this,
                          &MainWindow::quitWithoutAsking);

    m_tray = new QSystemTrayIcon(windowIcon(), this);
    m_tray->setToolTip(QCoreApplication::translate("MainWindow", "澜影工坊"));
    m_tray->setContextMenu(m_trayMenu);
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    toggleVisible();
            });
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_tray->show();
}

QString MainWindow::globalToolOptions() const
{
    return m_editOptions->globalToolOptions();
}

void MainWindow::probeHardwareEncoders()
{
    // A second of test picture per encoder: on a worker, the choices updated after.
    auto encoders = std::make_shared<QList<HardwareEncoder>>();
    const StopToken closing = m_closingToken;
    QThread* worker = QThread::create([encoders, closing] {
        ProcessToolRunner runner(ToolPath(), ToolFolder(), closing);
        *encoders = HardwareEncoders(runner);
    });
    connect(worker, &QThread::finished, this, [this, worker, encoders] {
        m_editOptions->setHardwareEncoders(*encoders);
        worker->deleteLater();
    });
    keepWorker(worker);
    worker->start();
}

void MainWindow::loadFontCatalogue()
{
    // Reading every font file takes a while: it is done on a worker, the list filled after.
    auto fonts = std::make_shared<QList<FontEntry>>();
    QThread* worker = QThread::create([fonts] { *fonts = ScanFonts(FontFolders()); });
    connect(worker, &QThread::finished, this, [this, worker, fonts] {
        m_editOptions->setFonts(*fonts);
        worker->deleteLater();
    });
    keepWorker(worker);
    worker->start();
}

void MainWindow::wireSourceLists()
{
    const auto mergeCounts = [this] { m_mergePage->UpdateMergeCounts(); };
    // The list buttons, the folder scans and the guard of the context menu, list by list.
    struct ListControls
    {
        SourceListView* list;
        ListButtons buttons;
        int listNumber; // 1..4, for the remembered folder of its add dialog
        QString addTitle;
        QString folderTitle;
        QString job;
        std::function<void()> counted;
    };
    const QList<ListControls> lists{
        {m_convertPage->list(), m_convertPage->listButtons(), 1,
         QCoreApplication::translate("MainWindow", "请选择要转换的视频"),
         QCoreApplication::translate("MainWindow", "请选择视频所在的文件夹"),
         QCoreApplication::translate("MainWindow", "转换"), [] {}},
        {m_mergePage->listA(), m_mergePage->listButtons(0), 2,
         QCoreApplication::translate("MainWindow", "请选择要合并的原视频１"),
         QCoreApplication::translate("MainWindow", "请选择原视频１所在的文件夹"),
         QCoreApplication::translate("MainWindow", "合并"), mergeCounts},
        {m_mergePage->listB(), m_mergePage->listButtons(1), 3,
         QCoreApplication::translate("MainWindow", "请选择要合并的原视频２"),
         QCoreApplication::translate("MainWindow", "请选择原视频２所在的文件夹"),
         QCoreApplication::translate("MainWindow", "合并"), mergeCounts},
        {m_editPage->list(), m_editPage->listButtons(), 4,
         QCoreApplication::translate("MainWindow", "请选择要剪辑的原视频１"),
         QCoreApplication::translate("MainWindow", "请选择原视频所在的文件夹"),
         QCoreApplication::translate("MainWindow", "剪辑"),
         [this] { m_editOptions->UpdateEditCount(); }},
    };
    for (const ListControls& controls : lists) {
        SourceListView* list = controls.list;
        const ListButtons& buttons = controls.buttons;
        {
            QPushButton* add = buttons.add;
            const int number = controls.listNumber;
            const QString title = controls.addTitle;
            const std::function<void()> counted = controls.counted;
            connect(add, &QPushButton::clicked, this, [=, this] {
                add->setEnabled(false);
                AddVideosByDialog(this, list, number, title, m_settings, lastOpenFolder(number));
                add->setEnabled(true);
                counted();
            });
            connect(list, &SourceListView::rowsDropped, this, counted);
        }
        // A merge plans its pairs at its start: while it runs its lists refuse changes (the
        // convert and edit tabs keep theirs open as a queue). By the job of the list's own tab,
        // not a disabled button: the add button is also disabled while its dialog is open.
        if (list->kind() == SourceListView::Kind::MergeA ||
            list->kind() == SourceListView::Kind::MergeB) {
            list->setJobGuard(
                [this] { return m_runningTab == 1 || m_jobTabs.value(1)->running(); },
                QCoreApplication::translate("MainWindow", "正在%1视频，请勿删除！")
                    .arg(controls.job),
                QCoreApplication::translate("MainWindow", "正在%1视频，请勿清空！")
                    .arg(controls.job),
                QCoreApplication::translate("MainWindow", "正在%1视频，请等任务结束后再修改列表！")
                    .arg(controls.job));
        }
        connect(list, &SourceListView::rowsChanged, this, controls.counted);
        connect(buttons.remove, &QPushButton::clicked, list,
                &SourceListView::deleteSelectedUnlessRunning);
        connect(buttons.clear, &QPushButton::clicked, list, &SourceListView::clearUnlessRunning);
        connect(buttons.selectAll, &QPushButton::clicked, list, &SourceListView::selectAllRows);
        connect(buttons.invert, &QPushButton::clicked, list, &SourceListView::invertSelection);
        {
            QPushButton* folder = buttons.addFolder;
            const QString title = controls.folderTitle;
            connect(folder, &QPushButton::clicked, this, [this, folder, list, title] {
                const QString chosen = QFileDialog::getExistingDirectory(this, title);
                if (!chosen.isEmpty())
                    scanFolder(chosen, list, folder);
            });
            connect(list, &SourceListView::folderDropped, this,
                    [this, folder, list](const QString& dropped) {
                        scanFolder(dropped, list, folder);
                    });
        }
    }
}

void MainWindow::scanFolder(const QString& folder, SourceListView* list, QPushButton* button)
{
    button->setEnabled(false);
    const bool probes = list->durationColumn() >= 0;
    const QString options = globalToolOptions();
    const QString toolPath = ToolPath();
    static std::atomic<qint64> nextId{1};
    const StopToken stop = m_closingToken;
    QThread* worker = QThread::create([=] {
        const QStringList videos = ScanFolderForVideos(folder, stop);
        QList<qint64> ids;
        for (qsizetype i = 0; i < videos.size(); ++i)
            ids << nextId++;
        const QString root = QDir(folder).absolutePath();
        // The count follows at once, not after the last duration.
        QMetaObject::invokeMethod(list, [list, videos, ids, root] {
            if (list->appendScanned(videos, ids, root))
                emit list->rowsChanged();
        });
        if (!probes)
            return;
        // The rows are there at once; their durations follow, one tool run each.
        ProcessToolRunner runner(toolPath, ToolFolder(), stop);
        for (qsizetype i = 0; i < videos.size() && !stop.stopRequested(); ++i) {
            const QString duration = ProbeDuration(runner, options, videos[i]);
            const qint64 id = ids[i];
            QMetaObject::invokeMethod(
                list, [list, id, duration] { list->setScannedDuration(id, duration); });
        }
    });
    connect(worker, &QThread::finished, this, [list, button, worker] {
        button->setEnabled(true);
        emit list->rowsChanged();
        worker->deleteLater();
    });
    keepWorker(worker);
    worker->start();
}

void MainWindow::keepWorker(QThread* worker)
{
    m_workers << worker;
    connect(worker, &QObject::destroyed, this, [this, worker] { m_workers.removeAll(worker); });
}

QList<SourceListView*> MainWindow::sourceLists() const
{
    return {m_convertPage->list(), m_mergePage->listA(), m_mergePage->listB(), m_editPage->list()};
}

namespace {
// The list a job tab runs, among the source lists (the merge's first list for the merge).
int ListOfTab(int tab)
{
    return tab == 0 ? 0 : tab == 2 ? 3 : 1;
}

QString ListsPath()
{
    return QDir(DataFolder()).filePath(QStringLiteral("lists.json"));
}
} // namespace

void MainWindow::saveLists()
{
    if (!m_listsRestored)
        return; // nothing of a file not read yet is written over
    m_listSave->stop();
    StoredLists stored;
    const QList<SourceListView*> lists = sourceLists();
    for (int i = 0; i < lists.size(); ++i)
        stored.lists[i] = lists[i]->storedRows();
    // A watch's batch in the background is taken up again as the user's would be.
    const int runningTab = tabWithAJob();
    stored.runningTab = runningTab;
    if (runningTab >= 0) {
        // The entry in work is not finished: a later start shows it as not done, not as
        // running.
        QList<StoredRow>& rows = stored.lists[ListOfTab(runningTab)];
        if (const int row = m_jobTabs[runningTab]->rowInWork(); row >= 0 && row < rows.size())
            rows[row].status.clear();
    }
    EnsureFolder(DataFolder());
    if (!SaveLists(ListsPath(), stored))
        reportSaveFailure(
            QCoreApplication::translate("MainWindow", "无法保存视频列表到 ") + ListsPath() +
            QCoreApplication::translate("MainWindow", "，程序意外退出后列表和进度无法恢复"));
}

EditOptions MainWindow::toolChoices() const
{
    m_editOptions->SaveEditOptions(); // what was typed since the last click counts
    return m_editOptions->options();
}

void MainWindow::showStatus(const QString& text)
{
    statusBar()->showMessage(text, 5000);
}

void MainWindow::reportSaveFailure(const QString& message)
{
    // Standard error always; the status line shows the latest, without a dialog per write.
    QTextStream(stderr) << "lanying: " << message << '\n';
    statusBar()->showMessage(message);
}

void MainWindow::saveListsSoon()
{
    if (m_listSave && !m_listSave->isActive())
        m_listSave->start();
}

void MainWindow::restoreLists()
{
    m_listSave = new QTimer(this);
    m_listSave->setSingleShot(true);
    m_listSave->setInterval(1500);
    connect(m_listSave, &QTimer::timeout, this, &MainWindow::saveLists);
    StoredLists stored;
    QString aside;
    const ListLoad loaded = LoadLists(ListsPath(), &stored, &aside);
    const QList<SourceListView*> lists = sourceLists();
    if (loaded == ListLoad::Loaded) {
        for (int i = 0; i < lists.size(); ++i) {
            if (!stored.lists[i].isEmpty())
                lists[i]->restoreRows(stored.lists[i]);
        }
    }
    m_listsRestored = true;
    for (SourceListView* list : lists) {
        QAbstractItemModel* model = list->model();
        connect(model, &QAbstractItemModel::dataChanged, this, &MainWindow::saveListsSoon);
        connect(model, &QAbstractItemModel::rowsInserted, this, &MainWindow::saveListsSoon);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &MainWindow::saveListsSoon);
        connect(model, &QAbstractItemModel::rowsMoved, this, &MainWindow::saveListsSoon);
        connect(model, &QAbstractItemModel::modelReset, this, &MainWindow::saveListsSoon);
    }
    if (loaded == ListLoad::Damaged) {
        QTimer::singleShot(0, this, [this, aside] {
            QMessageBox::information(
                this, QCoreApplication::translate("MainWindow", "友情提示："),
                aside.isEmpty()
                    ? QCoreApplication::translate(
                          "MainWindow",
                          "上次保存的视频列表已损坏，无法读取，本次从空列表开始。\n"
                          "原文件无法另存，请先自行备份 %1，否则下次保存列表时会覆盖它。")
                          .arg(ListsPath())
                    : QCoreApplication::translate(
                          "MainWindow", "上次保存的视频列表已损坏，无法读取，本次从空列表开始。\n"
                                        "原文件已另存为：%1")
                          .arg(aside));
        });
    } else if (loaded == ListLoad::Loaded && stored.runningTab >= 0 &&
               stored.runningTab < m_jobTabs.size()) {
        m_unfinishedTab = stored.runningTab;
    }
}

int MainWindow::tabWithAJob() const
{
    if (m_runningTab >= 0)
        return m_runningTab;
    for (int tab = 0; tab < m_jobTabs.size(); ++tab) {
        if (m_jobTabs[tab]->running())
            return tab; // a watch's batch in the background
    }
    return -1;
}

QWidget* MainWindow::languageChoice(QWidget* parent)
{
    // In both languages: whoever cannot read the one shown finds the other.
    auto* box = Named(new QComboBox(parent), QStringLiteral("语言"));
    box->addItem(QStringLiteral("系统 / System"), QString());
    box->addItem(QStringLiteral("中文"), QStringLiteral("zh"));
    box->addItem(QStringLiteral("English"), QStringLiteral("en"));
    box->setToolTip(QStringLiteral("语言 / Language"));
    const QString chosen =
        m_settings.ReadSetting(SettingKeys::SourceSection, SettingKeys::InterfaceLanguage);
    box->setCurrentIndex(std::max(0, box->findData(chosen)));
    connect(box, &QComboBox::activated, this, [this, box] {
        m_settings.WriteSetting(SettingKeys::SourceSection, SettingKeys::InterfaceLanguage,
                                box->currentData().toString());
        statusBar()->showMessage(QStringLiteral("重新启动后生效 / Takes effect at the next start"),
                                 10000);
    });
    return box;
}

void MainWindow::askToContinue(int tab)
{
    // The rows of the job's own list: those done, of all.
    SourceListView* list = sourceLists()[ListOfTab(tab)];
    int done = 0;
    const int total = list->topLevelItemCount();
    for (int row = 0; row < total && list->statusColumn() >= 0; ++row)
        done += JobTab::IsFinishedRow(list, row) ? 1 : 0;
    QMessageBox question(QMessageBox::Question,
                         QCoreApplication::translate("MainWindow", "友情提示："),
                         QCoreApplication::translate(
                             "MainWindow", "上次的任务没有完成（已完成 %1 / %2）。是否继续？")
                             .arg(done)
                             .arg(total),
                         QMessageBox::NoButton, this);
    question.setObjectName(QStringLiteral("继续任务"));
    QPushButton* goOn = question.addButton(QCoreApplication::translate("MainWindow", "继续"),
                                           QMessageBox::AcceptRole);
    question.addButton(QCoreApplication::translate("MainWindow", "放弃"), QMessageBox::RejectRole);
    question.exec();
    if (question.clickedButton() == goOn) {
        m_tabs->setCurrentIndex(tab);
        m_jobTabs[tab]->continueUnfinished();
        return;
    }
    // Given up: what did not finish has no status any more.
    for (int row = 0; row < total && list->statusColumn() >= 0; ++row) {
        if (!JobTab::IsFinishedRow(list, row))
            list->setCell(row, list->statusColumn(), QString());
    }
    saveLists();
}

void MainWindow::setJobRunning(int tabIndex, bool running)
{
    m_runningTab = running ? tabIndex : -1;
    // A quit question that warned of the running job says what is no longer so: it goes, and
    // the window stays.
    if (!running && m_exitQuestion && m_exitQuestionAboutJob)
        m_exitQuestion->done(QMessageBox::No);
    saveLists();
    for (int i = 0; i < m_tabButtons.size(); ++i) {
        if (i != tabIndex) {
            m_tabButtons[i]->setEnabled(!running);
            m_tabs->setTabEnabled(i, !running);
        }
    }
}

void MainWindow::toggleVisible()
{
    setVisible(!isVisible());
}

void MainWindow::shutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    // The lists and a running job's place are kept for the next start.
    saveLists();
    // Tools end cleanly (their output file is closed properly); the workers then finish the
    // step they are in instead of being killed mid-write.
    m_closingToken.requestEnd();
    for (QThread* worker : std::as_const(m_workers))
        worker->wait();
    emit closing();
}

void MainWindow::notify(const QString& title, const QString& text)
{
    if (m_tray && m_tray->isVisible() && !isActiveWindow())
        m_tray->showMessage(title, text);
}

void MainWindow::quitWithoutAsking()
{
    // The exit question is open: quitting is its answer. The close it belongs to goes on.
    if (m_exitQuestion) {
        m_exitQuestion->done(QMessageBox::Yes);
        return;
    }
    // Ending a batch half-way is asked about, from the tray too (a watch's batch as well).
    if (tabWithAJob() >= 0) {
        close();
        return;
    }
    m_quitting = true;
    close();
    m_quitting = false; // a close that did not happen leaves the next one asking
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!m_quitting) {
        if (m_exitQuestion) { // asked already; the answer is awaited
            event->ignore();
            return;
        }
        QString text =
            jobRunning()
                ? QCoreApplication::translate(
                      "MainWindow", "任务正在进行，还有 %1 个没有完成；退出会中止当前任务。\n")
                      .arg(m_progress->entriesLeft())
                : QString();
        for (const JobTab* tab : std::as_const(m_jobTabs)) {
            if (const QString folder = tab->watchedFolder(); !folder.isEmpty())
                text += QCoreApplication::translate("MainWindow",
                                                    "正在监视文件夹 %1；下次启动时继续监视。\n")
                            .arg(QDir::toNativeSeparators(folder));
            if (tab->runningInBackground())
                text += QCoreApplication::translate("MainWindow",
                                                    "监视文件夹的视频正在处理，退出会中止它。\n");
        }
        text += QCoreApplication::translate("MainWindow", "是否要退出软件？");
        QMessageBox question(QMessageBox::Question,
                             QCoreApplication::translate("MainWindow", "友情提示："), text,
                             QMessageBox::Yes | QMessageBox::No, this);
        m_exitQuestion = &question;
        m_exitQuestionAboutJob = jobRunning();
        const int answer = question.exec();
        m_exitQuestion = nullptr;
        if (answer != QMessageBox::Yes) {
            event->ignore();
            return;
        }
    }
    shutDown();
    event->accept();
    if (m_tray)
        m_tray->hide();
    QCoreApplication::quit();
}
