#include "jobtab.h"

#include "edit/optionline.h"
#include "jobs/entryqueue.h"
#include "jobtabhost.h"
#include "jobthread.h"
#include "openplace.h"
#include "progressarea.h"
#include "queuedjobview.h"
#include "settings/settingkeys.h"
#include "settings/settingsfile.h"
#include "sourcelistview.h"
#include "watch/folderwatch.h"

#include "settings/rundirectory.h"

#include "tool/consoleparser.h"
#include "tool/toolrunner.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

JobTab::JobTab(JobTabHost* host, int tabIndex, QPushButton* startButton, Words words,
               QObject* parent)
    : QObject(parent), m_host(host), m_tabIndex(tabIndex), m_startButton(startButton),
      m_words(std::move(words))
{
}

void JobTab::chooseSaveFolder(QLineEdit* box, const QString& title, const QString& section)
{
    const QString folder =
        QFileDialog::getExistingDirectory(m_host->dialogParent(), title, box->text());
    if (folder.isEmpty())
        return;
    box->setText(folder);
    m_host->settings().WriteSetting(section, SettingKeys::SaveFolder, folder);
}

bool JobTab::takeSaveFolder(QLineEdit* box, QString* folder)
{
    QString chosen = box->text().trimmed();
    if (chosen.isEmpty()) {
        chosen = DefaultSaveFolder();
        box->setText(chosen);
    }
    if (QDir::isRelativePath(chosen)) {
        QMessageBox::information(
            m_host->dialogParent(), QCoreApplication::translate("JobTab", "友情提示："),
            QCoreApplication::translate(
                "JobTab", "保存位置“%1”不是完整的文件夹路径，请点击“浏览”选择一个文件夹。")
                .arg(chosen));
        box->setFocus();
        return false;
    }
    *folder = QDir::cleanPath(chosen);
    return true;
}

void JobTab::copyCommand()
{
    const QStringList words = commandLine();
    if (words.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(OptionLine::ShellQuoted(words));
    m_host->showStatus(QCoreApplication::translate("JobTab", "命令已复制到剪贴板"));
}

bool JobTab::stopIfRunning()
{
    if (!m_worker)
        return false;
    if (!m_stop.stopRequested()) {
        // The entry in work is finished first, as a stop has always done; a second click
        // does not wait for it.
        m_stop.requestStop();
        m_startButton->setText(QCoreApplication::translate("JobTab", "立即停止"));
        m_startButton->setToolTip(
            QCoreApplication::translate("JobTab", "正在处理的视频完成后停止；再点一次立即停止"));
        return true;
    }
    m_startButton->setText(QCoreApplication::translate("JobTab", "正在停止"));
    m_startButton->setEnabled(false);
    m_stop.requestEnd();
    return true;
}

bool JobTab::IsFinishedRow(const SourceListView* list, int row)
{
    // The outcome when the row has one; the word for rows of a lists file written before
    // outcomes were stored.
    if (const std::optional<EntryOutcome> outcome = list->rowOutcome(row))
        return IsFinished(*outcome);
    if (list->statusColumn() < 0)
        return false;
    const QString word = list->cell(row, list->statusColumn());
    return RunStatus::IsDoneWord(word) || word == RunStatus::Skipped;
}

void JobTab::start()
{
    // A start asks its questions in dialogs of their own; what the watch finds meanwhile, or a
    // second start, waits for the answer instead of running inside it.
    if (m_starting)
        return;
    m_starting = true;
    startOrStop();
    m_starting = false;
    QMetaObject::invokeMethod(this, &JobTab::takeWatched, Qt::QueuedConnection);
}

void JobTab::continueUnfinished()
{
    m_continuing = true;
    start();
    m_continuing = false;
}

void JobTab::startRows(const QList<int>& rows, bool background, bool late)
{
    m_background = background;
    m_lateRun = late;
    m_onlyRows = rows;
    m_continuing = true;
    start();
    m_continuing = false;
    m_onlyRows.reset();
    m_lateRun = false;
    if (!m_worker)
        m_background = false;
}

int JobTab::rowInWork() const
{
    if (m_queueList && m_keyInWork >= 0)
        return m_queueList->rowOfKey(m_keyInWork, 0);
    return m_rowInWork;
}

std::optional<QList<int>> JobTab::rowsToRun(SourceListView* list)
{
    m_rowCountAtStart = list->topLevelItemCount();
    if (m_onlyRows) {
        m_rowsToRun = *m_onlyRows;
        return m_rowsToRun;
    }
    bool onlyUnfinished = m_continuing && list->statusColumn() >= 0;
    if (!m_continuing && m_lastBatchStopped && list->statusColumn() >= 0) {
        int unfinished = 0;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            unfinished += IsFinishedRow(list, row) ? 0 : 1;
        // Doing the finished rows again would make their outputs again (and, with "覆盖",
        // replace them): asked, not assumed.
        if (unfinished > 0 && unfinished < list->topLevelItemCount()) {
            QMessageBox box(
                QMessageBox::Question, QCoreApplication::translate("JobTab", "继续任务"),
                QCoreApplication::translate("JobTab", "上次的任务停止时还有 %1 个视频未完成。")
                    .arg(unfinished),
                QMessageBox::NoButton, m_host->dialogParent());
            QAbstractButton* carryOn = box.addButton(
                QCoreApplication::translate("JobTab", "继续未完成的 %1 个").arg(unfinished),
                QMessageBox::AcceptRole);
            QAbstractButton* again =
                box.addButton(QCoreApplication::translate("JobTab", "全部重新开始"),
                              QMessageBox::DestructiveRole);
            box.addButton(QMessageBox::Cancel);
            box.setDefaultButton(qobject_cast<QPushButton*>(carryOn));
            box.exec();
            if (box.clickedButton() == carryOn)
                onlyUnfinished = true;
            else if (box.clickedButton() != again)
                return std::nullopt;
        }
    }
    m_rowsToRun.clear();
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        if (!onlyUnfinished || !IsFinishedRow(list, row))
            m_rowsToRun << row;
    }
    return m_rowsToRun;
}

bool JobTab::confirmReplacing(const PlannedOutputs& planned, const QList<int>& rows,
                              ExistingFiles* existing)
{
    // Rows added as the last batch was ending are of that batch: its answer holds for them.
    if (m_lateRun && m_batchExisting) {
        *existing = *m_batchExisting;
        return true;
    }
    if (!askReplacing(planned, rows, existing))
        return false;
    m_batchExisting = *existing;
    return true;
}

bool JobTab::askReplacing(const PlannedOutputs& planned, const QList<int>& rows,
                          ExistingFiles* existing)
{
    SettingsFile& settings = m_host->settings();
    // Rows taken up again (a watch's new files, a job the program did not finish) were
    // planned when the user started them.
    if (m_continuing || *existing != ExistingFiles::Overwrite ||
        settings.ReadSetting(SettingKeys::SourceSection, SettingKeys::AskBeforeReplacing) ==
            SettingKeys::Unticked)
        return true;
    QStringList replaced;
    for (const int row : rows) {
        if (planned.replaces.value(row).isValid())
            replaced << planned.paths.value(row);
    }
    if (replaced.isEmpty())
        return true;
    QStringList names;
    for (const QString& path : replaced.mid(0, 8))
        names << QFileInfo(path).fileName();
    if (replaced.size() > names.size())
        names << QStringLiteral("……");
    QMessageBox box(
        QMessageBox::Question, QCoreApplication::translate("JobTab", "已存在的文件"),
        QCoreApplication::translate("JobTab", "保存位置已有 %1 个同名文件：").arg(replaced.size()),
        QMessageBox::NoButton, m_host->dialogParent());
    box.setInformativeText(names.join(u'\n'));
    box.setDetailedText(replaced.join(u'\n'));
    QAbstractButton* replace =
        box.addButton(QCoreApplication::translate("JobTab", "替换"), QMessageBox::DestructiveRole);
    QAbstractButton* rename =
        box.addButton(QCoreApplication::translate("JobTab", "自动改名"), QMessageBox::AcceptRole);
    QAbstractButton* skip =
        box.addButton(QCoreApplication::translate("JobTab", "跳过"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(qobject_cast<QPushButton*>(rename));
    auto* never = new QCheckBox(QCoreApplication::translate("JobTab", "以后不再询问"), &box);
    never->setToolTip(
        QCoreApplication::translate("JobTab", "以后按“已存在的文件”的选择处理，不再询问"));
    box.setCheckBox(never);
    box.exec();
    if (box.clickedButton() == replace)
        *existing = ExistingFiles::Overwrite;
    else if (box.clickedButton() == rename)
        *existing = ExistingFiles::Rename;
    else if (box.clickedButton() == skip)
        *existing = ExistingFiles::Skip;
    else
        return false;
    if (never->isChecked())
        settings.WriteSetting(SettingKeys::SourceSection, SettingKeys::AskBeforeReplacing,
                              SettingKeys::Unticked);
    return true;
}

void JobTab::countEntry(EntryOutcome outcome, const QString& note)
{
    // The entry is done with: the lists saved now keep its word.
    m_rowInWork = -1;
    m_keyInWork = -1;
    switch (outcome) {
    case EntryOutcome::Done:
    case EntryOutcome::DoneWithDamage:
        ++m_done;
        break;
    case EntryOutcome::Skipped:
        ++m_skipped;
        break;
    case EntryOutcome::Stopped:
        ++m_stopped;
        break;
    case EntryOutcome::Failed:
        ++m_failed;
        break;
    }
    if (!note.isEmpty())
        m_notes << note;
    m_host->saveLists(); // always at the end of an entry
}

void JobTab::showSummary(const EntryQueue* ended)
{
    QString text = QCoreApplication::translate("JobTab", "完成 %1 个，失败 %2 个，跳过 %3 个")
                       .arg(m_done)
                       .arg(m_failed)
                       .arg(m_skipped);
    if (m_stopped > 0)
        text += QCoreApplication::translate("JobTab", "，停止 %1 个").arg(m_stopped);
    // A stopped batch says how many it never reached.
    if (const qsizetype untouched = ended ? ended->waitingCount() : 0;
        m_lastBatchStopped && untouched > 0)
        text += QCoreApplication::translate("JobTab", "，未处理 %1 个").arg(untouched);
    m_host->notify(QCoreApplication::translate("JobTab", "任务结束"), text);
    auto* summary = new QDialog(m_host->dialogParent());
    summary->setObjectName(QStringLiteral("任务总结"));
    summary->setAttribute(Qt::WA_DeleteOnClose);
    summary->setWindowTitle(QCoreApplication::translate("JobTab", "任务结束"));
    auto* layout = new QVBoxLayout(summary);
    auto* words = new QLabel(text, summary);
    words->setObjectName(QStringLiteral("总结文字"));
    layout->addWidget(words);
    if (!m_notes.isEmpty()) {
        auto* notes = new QLabel(m_notes.mid(0, 5).join(u'\n'), summary);
        notes->setWordWrap(true);
        layout->addWidget(notes);
    }
    auto* buttons = new QHBoxLayout;
    auto* open = new QPushButton(QCoreApplication::translate("JobTab", "打开输出文件夹"), summary);
    open->setObjectName(QStringLiteral("打开输出文件夹"));
    open->setEnabled(!m_outputFolder.isEmpty());
    const QString folder = m_outputFolder;
    connect(open, &QPushButton::clicked, summary, [folder, summary] {
        OpenOrSay(folder, summary->parentWidget());
        summary->close();
    });
    auto* close = new QPushButton(QCoreApplication::translate("JobTab", "关闭"), summary);
    connect(close, &QPushButton::clicked, summary, &QDialog::close);
    buttons->addStretch(1);
    buttons->addWidget(open);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // One summary at a time: the last batch's goes when a new one ends.
    for (QDialog* earlier :
         m_host->dialogParent()->findChildren<QDialog*>(QStringLiteral("任务总结"))) {
        if (earlier != summary)
            earlier->close();
    }
    summary->show();
}

void JobTab::launch(SourceListView* list, QList<QWidget*> lockedControls,
                    std::function<void(JobView&, EntryQueue&, const StopToken&)> work)
{
    if (m_worker)
        return; // one job per tab
    // Rows that came while the start asked its questions (a folder scan ending) join it.
    for (int row = m_rowCountAtStart; row < list->topLevelItemCount(); ++row)
        m_rowsToRun << row;
    m_rowCountAtStart = list->topLevelItemCount();
    auto* view = new QueuedJobView(this);
    // Entries are numbered as the rows were when the job started (and as rows join it); each
    // result goes to its row wherever that is now.
    m_queueList = list;
    m_entryKeys = list->rowKeys();
    m_entryOfKey.clear();
    for (int entry = 0; entry < m_entryKeys.size(); ++entry)
        m_entryOfKey.insert(m_entryKeys[entry], entry);
    m_queue = std::make_shared<EntryQueue>(list->paths(), list->scanRoots(), m_rowsToRun);
    m_lateKeys.clear();
    const auto now = [this, list](int entry) {
        return list->rowOfKey(m_entryKeys.value(entry, -1), entry);
    };
    connect(view, &QueuedJobView::rowStatusChanged, list,
            [list, now](int row, const QString& status) {
                list->setCell(now(row), list->statusColumn(), status);
            });
    connect(view, &QueuedJobView::rowLogChanged, list,
            [list, now](int row, const QString& reason, const QString& text) {
                list->setRowLog(now(row), reason, text);
            });
    connect(view, &QueuedJobView::batchChanged, this, [this](int entry, int) {
        m_keyInWork = m_entryKeys.value(entry - 1, -1);
        showBatch();
    });
    connect(view, &QueuedJobView::rowOutcomeChanged, list,
            [this, list, now](int row, EntryOutcome outcome) {
                list->setRowOutcome(now(row), outcome);
                if (m_watchKeys.contains(m_entryKeys.value(row, -1)))
                    ++(IsFinished(outcome) ? m_watchDone : m_watchFailed);
            });
    connect(view, &QueuedJobView::entryDone, this, &JobTab::countEntry);
    connect(view, &QueuedJobView::noted, this, [this](const QString& note) { m_notes << note; });
    connect(view, &QueuedJobView::rowDurationChanged, list,
            [list, now](int row, const QString& duration) {
                list->setCell(now(row), list->durationColumn(), duration);
            });
    list->clearRowLogs(m_rowsToRun);
    // A new run starts from clean rows: no status of an earlier run stands beside those it
    // runs.
    if (list->statusColumn() >= 0) {
        for (const int row : std::as_const(m_rowsToRun))
            list->setCell(row, list->statusColumn(), QString());
    }
    launchWith(view, m_queue->batchSize(), std::move(lockedControls),
               [view, work, queue = m_queue](const StopToken& stop) { work(*view, *queue, stop); });
}

int JobTab::entryOfRow(SourceListView* list, int row)
{
    if (!m_queue || list != m_queueList || row < 0 || row >= list->topLevelItemCount())
        return -1;
    return m_entryOfKey.value(list->rowKey(row), -1);
}

void JobTab::takeRowsAsTheyCome(SourceListView* list)
{
    SourceListView::Queue queue;
    queue.free = [this, list](int row) {
        const int entry = entryOfRow(list, row);
        return entry < 0 || !m_queue->isBegun(entry);
    };
    queue.release = [this, list](const QList<int>& rows) {
        QList<int> entries;
        for (const int row : rows)
            entries << entryOfRow(list, row);
        const QList<int> released = m_queue ? m_queue->releaseUnbegun(entries) : QList<int>();
        QList<int> going;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (entries[i] < 0 || released.contains(entries[i]))
                going << rows[i];
        }
        return going;
    };
    list->setQueue(std::move(queue));
    // Never refused while the job runs: the queue says which rows may change.
    list->setJobGuard([this] { return running(); }, {}, {}, {});
    connect(list, &SourceListView::rowsAppended, this, [this, list](int first, int count) {
        if (!m_worker || !m_queue || list != m_queueList)
            return;
        const QStringList roots = list->scanRoots();
        for (int row = first; row < first + count; ++row) {
            const qint64 key = list->rowKey(row);
            const int entry = m_queue->add(list->cell(row, 1), roots.value(row));
            if (entry < 0) {
                m_lateKeys << key;
                continue;
            }
            // Entries are numbered as they join: the next number is the next place.
            Q_ASSERT(entry == m_entryKeys.size());
            m_entryKeys << key;
            m_entryOfKey.insert(key, entry);
            if (list->statusColumn() >= 0)
                list->setCell(row, list->statusColumn(), QString());
        }
        showBatch();
    });
    connect(list, &SourceListView::rowsMoved, this, [this, list] {
        if (!m_worker || !m_queue || list != m_queueList)
            return;
        QList<int> order;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            order << entryOfRow(list, row);
        m_queue->orderWaiting(order);
    });
    connect(list, &SourceListView::rowsChanged, this, [this] {
        if (m_worker && m_queue)
            showBatch();
    });
    connect(list, &SourceListView::said, this,
            [this](const QString& text) { m_host->showStatus(text); });
}

void JobTab::showBatch()
{
    if (!m_queue)
        return;
    if (m_background) {
        showWatchLine();
        return;
    }
    m_host->progressArea()->setBatch(std::max(m_queue->takenCount(), 1), m_queue->batchSize());
}

void JobTab::launchWith(QueuedProgress* view, int entryCount, QList<QWidget*> lockedControls,
                        std::function<void(const StopToken&)> work)
{
    if (m_worker)
        return; // one job per tab
    m_stop = m_host->closingToken().child();
    m_rowInWork = -1;
    m_keyInWork = -1;
    // The summary of an earlier run does not stand over the rows of this one (a watch's batch
    // leaves the user's summary alone); rows added as a batch ended count with it.
    if (!m_background) {
        for (QDialog* earlier :
             m_host->dialogParent()->findChildren<QDialog*>(QStringLiteral("任务总结")))
            earlier->close();
    }
    if (!m_lateRun) {
        m_done = m_failed = m_skipped = m_stopped = 0;
        m_notes.clear();
    }
    m_startButton->setText(m_words.stop);
    m_startButton->setToolTip(QString());
    m_locked = std::move(lockedControls);
    for (QWidget* control : m_locked)
        control->setEnabled(false);
    if (m_background) {
        // The watch's batch keeps to its own line: the progress area and the other tabs stay
        // with what the user does.
        connect(view, &QueuedProgress::runPercentChanged, this, [this](int percent) {
            m_watchPercent = percent;
            showWatchLine();
        });
    } else {
        m_host->setJobRunning(m_tabIndex, true);
        ProgressArea* progress = m_host->progressArea();
        progress->start(entryCount);
        // A queue's place is worked out from the queue as rows come and go.
        if (!m_queue)
            connect(view, &QueuedProgress::batchChanged, progress, &ProgressArea::setBatch);
        connect(view, &QueuedProgress::runPercentChanged, progress, &ProgressArea::setRunPercent);
        connect(view, &QueuedProgress::runTimingChanged, progress, &ProgressArea::setRunTiming);
    }
    // Owned by the tab; the window waits for every worker before the tab goes.
    m_worker = new JobThread([work, stop = m_stop] { work(stop); }, this);
    connect(m_worker, &QThread::finished, this, [this, view] {
        view->deleteLater();
        finished();
    });
    m_host->keepWorker(m_worker);
    m_worker->start();
    emit runningChanged(true);
}

QString JobTab::watchedFolder() const
{
    return m_watch ? m_watch->folders().value(0) : QString();
}

void JobTab::setUpWatch(QCheckBox* box, SourceListView* list, const QString& section,
                        std::function<std::optional<QString>()> saveFolder)
{
    m_watchBox = box;
    m_watchList = list;
    m_watchSection = section;
    m_watchSaveFolder = std::move(saveFolder);
    box->setToolTip(QCoreApplication::translate(
        "JobTab",
        "勾选后选择一个文件夹：之后放进这个文件夹（含子文件夹）的视频，一旦完整（不再变化、"
        "能够打开），就自动加入表格并在后台处理，不影响其他页面的使用。取消勾选后，正在处理的"
        "视频照常完成。下次启动时自动继续监视。"));
    connect(box, &QCheckBox::clicked, this, [this](bool on) {
        if (!on) {
            watchFolder(QString());
            return;
        }
        const QString folder = QFileDialog::getExistingDirectory(
            m_host->dialogParent(), QCoreApplication::translate("JobTab", "选择要监视的文件夹"),
            QDir::homePath());
        watchFolder(folder);
    });
}

JobTab::~JobTab()
{
    stopWatching();
}

void JobTab::stopWatching()
{
    if (!m_watch)
        return;
    m_watchEnd.requestEnd();
    // Deleted on its own thread, where its timer and folder watcher live; the probe it may be
    // waiting for ends at once by the token.
    QMetaObject::invokeMethod(
        m_watch, [watch = m_watch] { delete watch; }, Qt::BlockingQueuedConnection);
    m_watchThread->quit();
    m_watchThread->wait();
    delete m_watchThread;
    m_watch = nullptr;
    m_watchThread = nullptr;
}

void JobTab::resumeWatch()
{
    if (!m_watchBox)
        return;
    const QString folder =
        m_host->settings().ReadSetting(m_watchSection, SettingKeys::WatchedFolder);
    if (folder.isEmpty())
        return;
    if (!QFileInfo(folder).isDir()) {
        m_host->settings().WriteSetting(m_watchSection, SettingKeys::WatchedFolder, QString());
        // Said where the watch is shown, until the user ticks it again.
        m_watchBox->setText(
            QCoreApplication::translate("JobTab", "监视文件夹（已关闭：上次监视的文件夹不存在）"));
        m_watchBox->setToolTip(
            QCoreApplication::translate("JobTab", "上次监视的文件夹“%1”已不存在，监视已关闭。")
                .arg(QDir::toNativeSeparators(folder)));
        return;
    }
    watchFolder(folder);
}

void JobTab::watchFolder(const QString& folder)
{
    stopWatching();
    {
        QMutexLocker lock(&m_watchedMutex);
        m_watched.clear();
    }
    m_watchDone = m_watchFailed = 0;
    if (m_watchBox) {
        m_watchBox->setChecked(!folder.isEmpty());
        if (folder.isEmpty())
            m_watchBox->setText(QCoreApplication::translate("JobTab", "监视文件夹"));
    }
    // Remembered for the next start only once it is watched (a refused folder is not).
    if (!m_watchSection.isEmpty() && folder.isEmpty())
        m_host->settings().WriteSetting(m_watchSection, SettingKeys::WatchedFolder, folder);
    if (folder.isEmpty())
        return;
    const std::optional<QString> saveFolder =
        m_watchSaveFolder ? m_watchSaveFolder() : std::optional<QString>(QString());
    if (!saveFolder) {
        QMessageBox::information(
            m_host->dialogParent(), QCoreApplication::translate("JobTab", "友情提示"),
            QCoreApplication::translate("JobTab",
                                        "监视文件夹时，新视频要保存到指定的文件夹，"
                                        "不能保存在原视频旁边（否则新视频会被当成新的原视频）。"));
        watchFolder(QString());
        return;
    }
    FolderWatch::Settings settings;
    settings.folders = {QDir::cleanPath(folder)};
    // What the watch handed over is remembered across starts: a watch that comes back does
    // not redo the folder's videos that left the list meanwhile.
    settings.journalFolder = RunDirectory() + QStringLiteral("/data/watch-window");
    settings.skipFolders = {saveFolder->isEmpty() ? QString() : QDir::cleanPath(*saveFolder)};
    m_watchEnd = StopToken();
    settings.opens = [end = m_watchEnd](const QString& path) {
        return FolderWatch::OpensAsVideo(path, end);
    };
    // In the window the list is the record: a video is handed over once, whatever its job
    // then makes of it (its row says). This runs on the watch's thread.
    settings.run = [this](const QStringList& files) {
        {
            QMutexLocker lock(&m_watchedMutex);
            for (const QString& file : files) {
                if (!m_watched.contains(file))
                    m_watched << file;
            }
        }
        for (const QString& file : files)
            m_watch->finished(file, QString(), QString());
        QMetaObject::invokeMethod(this, &JobTab::takeWatched, Qt::QueuedConnection);
    };
    // What the watch passes over (links, names it cannot read) and a journal it cannot write
    // reach the user where the watch is shown.
    settings.note = [this](const QString& text) {
        QMetaObject::invokeMethod(
            this,
            [this, text] {
                if (m_watchBox)
                    m_watchBox->setToolTip((m_watchBox->toolTip().isEmpty()
                                                ? QString()
                                                : m_watchBox->toolTip() + u'\n') +
                                           text);
            },
            Qt::QueuedConnection);
    };
    settings.broken = [this](const QString& reason) {
        QMetaObject::invokeMethod(
            this,
            [this, reason] {
                watchFolder(QString());
                if (m_watchBox) {
                    m_watchBox->setText(QCoreApplication::translate(
                        "JobTab", "监视文件夹（已停止：无法写入监视记录）"));
                    m_watchBox->setToolTip(reason);
                }
            },
            Qt::QueuedConnection);
    };
    m_watch = new FolderWatch(settings);
    // One watch per folder, whichever window or command line asks: two would do every video
    // twice.
    if (const QString taken = m_watch->claimFolders(); !taken.isEmpty()) {
        delete m_watch;
        m_watch = nullptr;
        QMessageBox::information(
            m_host->dialogParent(), QCoreApplication::translate("JobTab", "友情提示"),
            QCoreApplication::translate(
                "JobTab", "这个文件夹已经有别的监视在监视（另一个窗口、另一个选项卡或 "
                          "lanying-cli watch），同一个文件夹不能同时监视两次。\n%1")
                .arg(taken));
        watchFolder(QString());
        return;
    }
    if (!m_watchSection.isEmpty())
        m_host->settings().WriteSetting(m_watchSection, SettingKeys::WatchedFolder, folder);
    m_watchThread = new QThread;
    m_watchThread->setObjectName(QStringLiteral("folder watch"));
    m_watch->moveToThread(m_watchThread);
    m_watchThread->start();
    QMetaObject::invokeMethod(m_watch, &FolderWatch::look, Qt::QueuedConnection);
    showWatchLine();
}

void JobTab::showWatchLine()
{
    if (!m_watchBox || !m_watch)
        return;
    const QString folder = watchedFolder();
    QString line = QCoreApplication::translate("JobTab", "正在监视：") +
                   QDir::toNativeSeparators(folder) +
                   QCoreApplication::translate("JobTab", "　已完成 %1 个").arg(m_watchDone);
    if (m_watchFailed > 0)
        line += QCoreApplication::translate("JobTab", "，失败 %1 个").arg(m_watchFailed);
    if (m_background && m_queue && m_worker) {
        const int left = m_queue->waitingCount();
        line += QCoreApplication::translate("JobTab", "，正在处理（%1 %）").arg(m_watchPercent);
        if (left > 0)
            line += QCoreApplication::translate("JobTab", "，还有 %1 个").arg(left);
    }
    m_watchBox->setText(line);
}

void JobTab::takeWatched()
{
    QStringList watched;
    {
        QMutexLocker lock(&m_watchedMutex);
        watched = m_watched;
    }
    if (watched.isEmpty() || !m_watchList || m_starting)
        return; // taken once the start in question has been answered
    if (m_watchSaveFolder && !m_watchSaveFolder()) {
        // The save place was changed to beside the sources meanwhile.
        watchFolder(watchedFolder()); // says why, and stops
        return;
    }
    if (m_worker && !m_queue)
        return; // taken when the running job has ended
    const QStringList listed = m_watchList->paths();
    QStringList fresh;
    for (const QString& file : std::as_const(watched)) {
        if (!listed.contains(file))
            fresh << file;
    }
    {
        QMutexLocker lock(&m_watchedMutex);
        for (const QString& file : std::as_const(watched))
            m_watched.removeAll(file);
    }
    const int first = m_watchList->topLevelItemCount();
    // While a batch runs the new rows join it (through the list's queue).
    if (fresh.isEmpty() || !m_watchList->appendPaths(fresh))
        return;
    QList<int> rows;
    for (int row = first; row < m_watchList->topLevelItemCount(); ++row) {
        m_watchKeys.insert(m_watchList->rowKey(row));
        rows << row;
    }
    emit m_watchList->rowsChanged();
    if (m_worker) {
        showWatchLine();
        return;
    }
    // A batch of their own, beside whatever the user does.
    startRows(rows, true, false);
    showWatchLine();
}

bool JobTab::runLateRows(SourceListView* list, bool background)
{
    const QList<qint64> late = std::exchange(m_lateKeys, {});
    if (late.isEmpty() || !list || m_lastBatchStopped)
        return false;
    QList<int> rows;
    for (const qint64 key : late) {
        if (const int row = list->rowOfKey(key, 0); row >= 0)
            rows << row;
    }
    if (rows.isEmpty())
        return false;
    // Added while the batch ran: they run with its answers, as if they had joined it.
    startRows(rows, background, true);
    return m_worker != nullptr;
}

void JobTab::finished()
{
    m_lastBatchStopped = m_stop.stopRequested() || m_stop.endRequested();
    m_startButton->setText(m_words.start);
    m_startButton->setEnabled(true);
    for (QWidget* control : std::as_const(m_locked))
        control->setEnabled(true);
    const bool background = m_background;
    // No job of this tab runs any more when the window hears of it (and stores the lists).
    m_worker->deleteLater();
    m_worker = nullptr;
    m_background = false;
    m_keyInWork = -1;
    if (!background) {
        m_host->progressArea()->finish();
        m_host->setJobRunning(m_tabIndex, false);
    } else {
        m_host->saveLists(); // the record says no job runs, for a start after a crash
    }
    afterJob();
    SourceListView* list = m_queueList;
    const std::shared_ptr<EntryQueue> ended = std::exchange(m_queue, nullptr);
    m_queueList = nullptr;
    emit runningChanged(false);
    showWatchLine();
    // Rows added as the batch ended go on in a batch that sums up with this one.
    if (runLateRows(list, background))
        return;
    // The watch's batches come every few files: no summary to dismiss each time.
    if (!background)
        showSummary(ended.get());
    takeWatched();
}
