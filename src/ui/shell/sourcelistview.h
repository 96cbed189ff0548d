#pragma once

#include "jobs/jobview.h"
#include "lists/liststore.h"

#include <QStringList>
#include <QTreeWidget>

#include <functional>
#include <optional>

// One of the four source lists. Rows are the job inputs: column 0 the number given when the row
// was added, column 1 the path, later columns status or duration written by the jobs.
class SourceListView : public QTreeWidget
{
    Q_OBJECT
public:
    enum class Kind { Convert, MergeA, MergeB, Edit };

    SourceListView(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    // Appends rows numbered by the row count after each append; refused (false) while the
    // list's job runs.
    bool appendPaths(const QStringList& paths);
    QStringList paths() const;
    // Files dropped from the file manager, in drop order: videos are taken, folders are
    // handed on to be scanned, other files are left out.
    void addDropped(const QStringList& paths);
    void setCell(int row, int column, const QString& text);
    // How the row's entry ended (set after its last word); none while it runs or when unknown
    // (a new status word clears it).
    void setRowOutcome(int row, EntryOutcome outcome);
    std::optional<EntryOutcome> rowOutcome(int row) const;
    QString cell(int row, int column) const;
    int statusColumn() const;
    int durationColumn() const; // -1 where there is none
    // Why a row's entry failed: the reason as the row's tooltip, the whole log for "查看日志".
    void setRowLog(int row, const QString& reason, const QString& text);
    QString rowLog(int row) const;
    void clearRowLogs(const QList<int>& rows);
    void clearRowLogs();
    // Shows the log of a row in a read-only window.
    void showRowLog(int row);

    // Rows added by a folder scan carry an id, so that a duration probed later finds its row
    // wherever deletions or moves put it meanwhile.
    bool appendScanned(const QStringList& paths, const QList<qint64>& ids,
                       const QString& scanRoot = {});
    // For each row, the folder a scan found it in; empty for rows added otherwise.
    QStringList scanRoots() const;
    void setScannedDuration(qint64 id, const QString& duration);

    // What the job of this list says while it runs: nothing then changes the rows (delete,
    // clear, add, drop, drag), so that every result lands on the row it was made for.
    void setJobGuard(std::function<bool()> jobRunning, QString deleteRefusal, QString clearRefusal,
                     QString changeRefusal);
    bool jobRunning() const { return m_jobRunning && m_jobRunning(); }
    // While the job runs: says that the list cannot be changed now, and returns true.
    bool refuseChange() { return refused(m_changeRefusal); }

    // A list whose job takes rows as they come: while it runs, rows can still be added, and
    // those whose entry has not begun can be deleted and moved; the others stay as they are.
    struct Queue
    {
        // The row's entry has not begun (it waits, or is not of the running batch).
        std::function<bool(int row)> free;
        // Takes the rows that may go out of the job; those it took.
        std::function<QList<int>(const QList<int>& rows)> release;
    };
    void setQueue(Queue queue) { m_queue = std::move(queue); }
    bool queueing() const { return m_queue.free && jobRunning(); }
    // "上移", "下移", "移到最前": the selected rows, over rows that may move.
    enum class Move { Up, Down, ToFront };
    void moveSelected(Move move);

    // The rows as they are kept between starts, and back.
    QList<StoredRow> storedRows() const;
    void restoreRows(const QList<StoredRow>& rows);

    // A key for each row as it is now, to find the row again wherever later changes (a drag,
    // a deletion) put it: rowOfKey gives its row then, or -1 once it is gone.
    QList<qint64> rowKeys();
    qint64 rowKey(int row);
    int rowOfKey(qint64 key, int hint) const;

public slots:
    void selectAllRows();
    void invertSelection();
    // Deletes the selected rows; the others keep their numbers.
    void deleteSelected();
    void clearRows();
    // "播放原视频": the selected row in the desktop's player (an address in its handler).
    void playSelected();
    // "打开原视频文件夹".
    void openSelectedFolder();
    // The menu's "删除已选择" and "清空表格": refused while the list's job runs.
    void deleteSelectedUnlessRunning();
    void clearUnlessRunning();

signals:
    // Files were dropped and added (only videos are taken).
    void rowsDropped();
    // Rows were deleted or cleared.
    void rowsChanged();
    // A folder was dropped: its videos are to be scanned in.
    void folderDropped(const QString& folder);
    // Rows were added at the end (`count` of them from `first`).
    void rowsAppended(int first, int count);
    // Rows changed places (dragged or moved by the menu).
    void rowsMoved();
    // A short word for the status line (what could not be done, and why).
    void said(const QString& text);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    bool refused(const QString& message);
    // Rows take the numbers of their places, after deletions and moves.
    void renumber();
    // Whether the row may be moved or deleted now.
    bool movable(int row) const { return !queueing() || m_queue.free(row); }
    // Deletes the rows of the list that may go now; says so when some may not.
    void deleteRows(QList<int> rows);
    QList<int> selectedRows() const;

    Kind m_kind;
    std::function<bool()> m_jobRunning;
    QString m_deleteRefusal;
    QString m_clearRefusal;
    QString m_changeRefusal;
    Queue m_queue;
};
