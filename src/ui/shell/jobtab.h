#pragma once

#include "jobs/jobview.h"
#include "tool/workspace.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class EntryQueue;
class FolderWatch;
class JobThread;
class QCheckBox;
class QueuedProgress;
class JobTabHost;
class QLineEdit;
class QPushButton;
class QWidget;
class SourceListView;

// What the three job tabs share: the start button that turns into a stop button, the worker
// thread, the progress area and the list rows the job writes, the controls locked meanwhile.
class JobTab : public QObject
{
    Q_OBJECT
public:
    ~JobTab() override;
    struct Words
    {
        QString start; // "开始转换"
        QString stop;  // "停止转换"
    };

    JobTab(JobTabHost* host, int tabIndex, QPushButton* startButton, Words words, QObject* parent);

    // The start button's click (and every other start): the tab's startOrStop, never inside a
    // start that is still asking its questions.
    void start();
    // Takes up a job that did not end (the program was killed or closed during it): only the
    // entries not yet done run, those done stay as they are.
    void continueUnfinished();
    // Whether a row's entry is done with, by its outcome (or, without one, its word).
    static bool IsFinishedRow(const SourceListView* list, int row);
    // The folder under watch; empty when none.
    QString watchedFolder() const;
    // Watches a folder (empty: stops): new complete videos below it join the list and run as
    // they come; a job running when the watch stops finishes its entry as usual.
    void watchFolder(const QString& folder);
    // Watches again the folder watched when the program last closed; says so when it is gone.
    void resumeWatch();
    bool running() const { return m_worker != nullptr; }
    // The job runs for the watch, beside whatever the user does (no progress area, no other
    // tab waits for it).
    bool runningInBackground() const { return m_worker && m_background; }

signals:
    // The tab's job began or ended (in the background too).
    void runningChanged(bool running);

public slots:
    // An entry (an output of a merge) is done with: counted for the end-of-batch summary.
    void countEntry(EntryOutcome outcome, const QString& note);
    virtual void startOrStop() = 0;
    // Puts the tab's job as a command of lanying-cli on the clipboard.
    void copyCommand();

protected:
    // The tab's job as a command of lanying-cli, as a start would run it now; none when the
    // options are not usable (a message said why).
    virtual QStringList commandLine() = 0;

protected:
    // A click while the job runs: the first asks it to stop after the entry in work (the
    // button then reads "立即停止"), a second ends the running tool at once. Returns whether
    // the click was taken that way.
    bool stopIfRunning();
    // Starts the work on a worker thread; it reports through the view, which reaches the list
    // and the progress area as queued signals. The work takes its entries from a queue that
    // rows added, deleted and moved while it runs change (see takeRowsAsTheyCome).
    void launch(SourceListView* list, QList<QWidget*> lockedControls,
                std::function<void(JobView&, EntryQueue&, const StopToken&)> work);
    // While its job runs the list stays open: added rows join the batch, rows not yet begun
    // can be deleted and moved.
    void takeRowsAsTheyCome(SourceListView* list);
    // The same for a job with a view of its own; the view is deleted when the worker has ended.
    void launchWith(QueuedProgress* view, int entryCount, QList<QWidget*> lockedControls,
                    std::function<void(const StopToken&)> work);
    // The "浏览" button of a save folder: a chosen folder goes into the box and the settings.
    void chooseSaveFolder(QLineEdit* box, const QString& title, const QString& section);
    // The save folder of the box for a job: an empty box means the default folder (written
    // back into the box); a relative one is refused with a message, as it names no place.
    bool takeSaveFolder(QLineEdit* box, QString* folder);
    // Called on the window thread once the worker has ended and the tab is idle again.
    virtual void afterJob() {}
    // The rows a start runs: all; when taking up a job, those not yet done; after a batch the
    // user stopped, as the user answers (the unfinished ones, or all again); none when the
    // user cancels.
    std::optional<QList<int>> rowsToRun(SourceListView* list);
    // Before a start that would replace files already in the save place ("覆盖"): asks whether
    // to replace them, give the new files free names, or keep the old ones and skip those
    // entries (unless the user said not to ask again); false when the user cancels.
    bool confirmReplacing(const PlannedOutputs& planned, const QList<int>& rows,
                          ExistingFiles* existing);
    // The "监视文件夹" box of the tab's list: ticked, it asks for a folder and watches it.
    // saveFolder: where the outputs go (never taken as sources); none when they would go
    // beside the sources, which a watch refuses (each output would come back as a source).
    // section: where the watched folder is kept for the next start.
    void setUpWatch(QCheckBox* box, SourceListView* list, const QString& section,
                    std::function<std::optional<QString>()> saveFolder);
    bool continuing() const { return m_continuing; }

public:
    // The list row whose entry is in work, -1 between entries.
    int rowInWork() const;

protected:
    JobTabHost* m_host;
    // Where the outputs of the job go, for the summary's "打开输出文件夹".
    QString m_outputFolder;

private:
    // Ends the watch's probe and thread, and the watch with them.
    void stopWatching();

    void finished();
    // ended: the batch's queue, for what it never reached.
    void showSummary(const EntryQueue* ended);
    bool askReplacing(const PlannedOutputs& planned, const QList<int>& rows,
                      ExistingFiles* existing);
    // Starts the rows given, without the questions of a user's start: a watch's batch in the
    // background, or rows added as a batch ended (late: with that batch's answers and counts).
    void startRows(const QList<int>& rows, bool background, bool late);
    // Videos the watch found join the list: the running batch, or a batch of their own.
    void takeWatched();
    // Rows added as the last batch was ending run in a batch of their own (not after a stop);
    // whether it began.
    bool runLateRows(SourceListView* list, bool background);
    // "正在监视：… 已完成 N 个".
    void showWatchLine();
    // The batch's place in the progress area: entries begun of all, as rows come and go.
    void showBatch();
    int entryOfRow(SourceListView* list, int row);

    int m_tabIndex;
    QPushButton* m_startButton;
    Words m_words;
    QList<QWidget*> m_locked;
    JobThread* m_worker = nullptr;
    StopToken m_stop; // of the job in work
    int m_rowInWork = -1;
    // The folder watch lives on a thread of its own: its looks through the tree and its probes
    // of new files never hold up the window.
    FolderWatch* m_watch = nullptr;
    class QThread* m_watchThread = nullptr;
    StopToken m_watchEnd; // of the watch's probes
    QCheckBox* m_watchBox = nullptr;
    SourceListView* m_watchList = nullptr;
    std::function<std::optional<QString>()> m_watchSaveFolder;
    QStringList m_watched; // found, not yet in the list (written by the watch's thread)
    QMutex m_watchedMutex;
    QString m_watchSection;
    QSet<qint64> m_watchKeys; // rows the watch added
    int m_watchDone = 0;
    int m_watchFailed = 0;
    int m_watchPercent = 0;
    // The entries of the batch in work, and the row each was made for (by the row's key).
    std::shared_ptr<EntryQueue> m_queue;
    SourceListView* m_queueList = nullptr;
    QList<qint64> m_entryKeys;
    QHash<qint64, int> m_entryOfKey;
    bool m_background = false;
    std::optional<QList<int>> m_onlyRows; // the rows a watch's batch runs
    // Rows added as the job was ending, too late to join it: a batch of their own follows.
    QList<qint64> m_lateKeys;
    bool m_continuing = false;
    bool m_starting = false;
    bool m_lateRun = false;
    int m_rowCountAtStart = 0;
    qint64 m_keyInWork = -1;
    // What to do with earlier files, as the user's last start settled it.
    std::optional<ExistingFiles> m_batchExisting;
    bool m_lastBatchStopped = false; // the user stopped the last batch before its end
    QList<int> m_rowsToRun;
    int m_done = 0;
    int m_failed = 0;
    int m_skipped = 0;
    int m_stopped = 0;
    QStringList m_notes;
};
