/*
 * Shows one list of source videos for the convert, merge or edit job as a flat tree whose columns
 * depend on its kind, and keeps each row's extra data in item roles: a lazily given key, a scan id
 * and root, the stored status word, the outcome, and the log with its reason. Rows come in through
 * appendPaths, appendScanned, drops and restoreRows, and each path goes through NewRow, which
 * numbers it. Deleting, clearing, moving and dragging are checked against the job guard given by
 * setJobGuard; while a job runs they are refused unless the list is queueing, and then deletions
 * go through m_queue. Changes are announced by rowsAppended, rowsMoved or rowsChanged, and
 * storedRows and restoreRows carry the rows out and back in.
 */
#include "sourcelistview.h"

#include "logwindow.h"
#include "openplace.h"
#include "tool/consoleparser.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSet>
#include <QUrl>

#include "lists/videofiles.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QUrl>

SourceListView::SourceListView(Kind kind, QWidget* parent) : QTreeWidget(parent), m_kind(kind)
{
    QStringList titles;
    QList<int> widths;
    switch (kind) {
    case Kind::Convert:
        titles = {QCoreApplication::translate("SourceListView", "序号"),
                  QCoreApplication::translate("SourceListView", "原视频地址"),
                  QCoreApplication::translate("SourceListView", "状态")};
        widths = {60, 805, 100};
        break;
    case Kind::MergeA:
        titles = {QCoreApplication::translate("SourceListView", "序号"),
                  QCoreApplication::translate("SourceListView", "原视频１的地址"),
                  QCoreApplication::translate("SourceListView", "视频时长")};
        widths = {60, 805, 100};
        break;
    case Kind::MergeB:
        titles = {QCoreApplication::translate("SourceListView", "序号"),
                  QCoreApplication::translate("SourceListView", "原视频２的地址"),
                  QCoreApplication::translate("SourceListView", "视频时长")};
        widths = {60, 805, 100};
        break;
    case Kind::Edit:
        titles = {QCoreApplication::translate("SourceListView", "序号"),
                  QCoreApplication::translate("SourceListView", "原视频地址"),
                  QCoreApplication::translate("SourceListView", "时长"),
                  QCoreApplication::translate("SourceListView", "状态")};
        widths = {60, 703, 100, 100};
        break;
    }
    // The column count follows the titles of the chosen kind: three columns, or four for the edit
    // list.
    setColumnCount(static_cast<int>(titles.size()));
    setHeaderLabels(titles);
    // A long path keeps its start and its file name; the tooltip holds all of it.
    setTextElideMode(Qt::ElideMiddle);
    for (int column = 0; column < widths.size(); ++column)
        setColumnWidth(column, widths[column]);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // A row dragged within the list sets the order of the job (of the merge's pairs); the
    // marker shows where it will land.
    setDropIndicatorShown(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // The invisible root accepts drops while NewRow takes drop acceptance off every row, so a
    // moved row can only land between top-level rows.
    invisibleRootItem()->setFlags(invisibleRootItem()->flags() | Qt::ItemIsDropEnabled);
    // The path column takes what the number, status and duration columns leave.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Columns from 2 onward are duration or status; the number column keeps its set width of 60.
    for (int column = 2; column < columnCount(); ++column)
        header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    header()->setMinimumSectionSize(60);
}

namespace {
// Per-row data roles: kIdRole holds the scan id, kRootRole the scanned folder, kKeyRole the row
// key from rowKey, and kOutcomeRole the outcome word.
constexpr int kIdRole = Qt::UserRole + 2;
constexpr int kRootRole = Qt::UserRole + 3;
constexpr int kKeyRole = Qt::UserRole + 4;
constexpr int kOutcomeRole = Qt::UserRole + 5;
// The status word as stored (the row shows it in the interface's language).
constexpr int kWordRole = Qt::UserRole + 6;

// Rows take no drop onto themselves: a dragged row lands between rows, never inside one.
// The row's number and path are set before it is inserted: whoever watches the list's rows
// coming finds them there.
QTreeWidgetItem* NewRow(QTreeWidget* list, const QString& path)
{
    // The number is the count before the insert plus one; a list with 3 rows gives the new row
    // "4".
    auto* item =
        new QTreeWidgetItem(QStringList{QString::number(list->topLevelItemCount() + 1), path});
    item->setToolTip(1, path); // the whole path, where the column shows part of it
    item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
    list->addTopLevelItem(item);
    return item;
}
} // namespace

// Returns false only when refuseChange refuses; an empty list of paths returns true and emits
// nothing.
bool SourceListView::appendPaths(const QStringList& paths)
{
    if (refuseChange())
        return false;
    const int first = topLevelItemCount();
    for (const QString& path : paths) {
        NewRow(this, path);
    }
    // The signal gives the first new row and the count; 3 rows plus 2 paths give (3, 2).
    if (!paths.isEmpty())
        emit rowsAppended(first, static_cast<int>(paths.size()));
    return true;
}

// Column 0 shows each row's position counted from 1; called after every removal or move so the
// numbers stay in order.
void SourceListView::renumber()
{
    for (int row = 0; row < topLevelItemCount(); ++row)
        topLevelItem(row)->setText(0, QString::number(row + 1));
}

// Ascending order, which moveSelected relies on when it walks the rows up or down.
QList<int> SourceListView::selectedRows() const
{
    QList<int> rows;
    for (QTreeWidgetItem* item : selectedItems())
        rows << indexOfTopLevelItem(item);
    std::sort(rows.begin(), rows.end());
    return rows;
}

void SourceListView::moveSelected(Move move)
{
    // While a job runs, moves are allowed only when the list is queueing.
    if (jobRunning() && !queueing()) {
        refuseChange();
        return;
    }
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // One unmovable row in the selection stops the whole move, so the selected rows never split.
    for (const int row : rows) {
        if (!movable(row)) {
            emit said(
                QCoreApplication::translate("SourceListView", "正在处理和已处理的视频不能移动"));
            return;
        }
    }
    QList<QTreeWidgetItem*> chosen;
    for (const int row : rows)
        chosen << topLevelItem(row);
    // A row can be swapped with a selected one only if it is inside the list, movable and not
    // selected itself.
    const auto free = [&](int row) {
        return row >= 0 && row < topLevelItemCount() && movable(row) &&
               !topLevelItem(row)->isSelected();
    };
    switch (move) {
    case Move::Up:
        // Walked top-down so a selected block moves as one: with rows 2 and 3 selected and row 1
        // free, row 2 goes to 1, then the unselected row now at 2 lets row 3 go to 2; a block
        // already at the top stays.
        for (const int row : rows) {
            if (free(row - 1))
                insertTopLevelItem(row - 1, takeTopLevelItem(row));
        }
        break;
    case Move::Down:
        // Walked bottom-up for the same reason, mirroring the upward move.
        for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
            if (free(*row + 1))
                insertTopLevelItem(*row + 1, takeTopLevelItem(*row));
        }
        break;
    case Move::ToFront: {
        // Before every row that may move: while the job runs, right after those it has begun.
        int front = 0;
        while (front < topLevelItemCount() && !movable(front))
            ++front;
        // All chosen items are taken out before any is put back, so they keep their order and land
        // together starting at front.
        for (QTreeWidgetItem* item : std::as_const(chosen))
            takeTopLevelItem(indexOfTopLevelItem(item));
        for (QTreeWidgetItem* item : std::as_const(chosen))
            insertTopLevelItem(front++, item);
        break;
    }
    }
    // take and insert drop the items' selection, so the moved items are selected again and the
    // first one is scrolled into view.
    clearSelection();
    for (QTreeWidgetItem* item : std::as_const(chosen))
        item->setSelected(true);
    scrollToItem(chosen.first());
    renumber();
    emit rowsMoved();
}

QList<qint64> SourceListView::rowKeys()
{
    QList<qint64> keys;
    for (int row = 0; row < topLevelItemCount(); ++row)
        keys << rowKey(row);
    return keys;
}

// Each row gets a key the first time one is asked for, from one counter shared by every list, so a
// key is never 0 and is unique among the lists; the key stays with the item when the row moves.
qint64 SourceListView::rowKey(int row)
{
    static qint64 lastKey = 0;
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item)
        return -1;
    // Keys start at 1, so rowKey returns -1 only for a row that does not exist.
    if (!item->data(0, kKeyRole).isValid())
        item->setData(0, kKeyRole, ++lastKey);
    return item->data(0, kKeyRole).toLongLong();
}

int SourceListView::rowOfKey(qint64 key, int hint) const
{
    // Rows seldom move while a job runs: the row it started at is looked at first.
    const auto has = [&](int row) {
        const QTreeWidgetItem* item = topLevelItem(row);
        return item && item->data(0, kKeyRole).toLongLong() == key;
    };
    // A hint out of range gives a null item and falls through to the full search; an unknown key
    // gives -1.
    if (has(hint))
        return hint;
    for (int row = 0; row < topLevelItemCount(); ++row) {
        if (has(row))
            return row;
    }
    return -1;
}

QStringList SourceListView::scanRoots() const
{
    QStringList roots;
    // Rows not added by a folder scan give an empty root.
    for (int row = 0; row < topLevelItemCount(); ++row)
        roots << topLevelItem(row)->data(0, kRootRole).toString();
    return roots;
}

// Returns false when refuseChange refuses; otherwise paths are compared with the rows listed
// before the call, and each new row gets the id at the same index (0 if ids is shorter) and the
// scanned folder.
bool SourceListView::appendScanned(const QStringList& paths, const QList<qint64>& ids,
                                   const QString& scanRoot)
{
    if (refuseChange())
        return false;
    // A folder added again adds only what is new in it.
    const QStringList listed = this->paths();
    const QSet<QString> already(listed.begin(), listed.end());
    int skipped = 0;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (already.contains(paths[i])) {
            ++skipped;
            continue;
        }
        QTreeWidgetItem* item = NewRow(this, paths[i]);
        item->setData(0, kIdRole, ids.value(i));
        item->setData(0, kRootRole, scanRoot);
    }
    // Only the rows really added are announced; if 5 paths come and 2 are already listed, the
    // signal says (count - 3, 3).
    if (const int added = static_cast<int>(paths.size()) - skipped; added > 0)
        emit rowsAppended(topLevelItemCount() - added, added);
    if (QTreeWidgetItem* last = topLevelItem(topLevelItemCount() - 1))
        scrollToItem(last);
    if (skipped > 0) {
        // The note is opened window-modal and deleted on close, so this function does not wait for
        // it.
        auto* note = new QMessageBox(
            QMessageBox::Information, QCoreApplication::translate("SourceListView", "友情提示"),
            QCoreApplication::translate("SourceListView", "跳过了 %1 个已在列表中的视频。")
                .arg(skipped),
            QMessageBox::Ok, this);
        note->setAttribute(Qt::WA_DeleteOnClose);
        note->open();
    }
    return true;
}

void SourceListView::setScannedDuration(qint64 id, const QString& duration)
{
    // The convert list has no duration column, so nothing is written there.
    if (durationColumn() < 0)
        return;
    // Searched from the last row up; the first row carrying the id gets the text and the search
    // ends.
    for (int row = topLevelItemCount() - 1; row >= 0; --row) {
        QTreeWidgetItem* item = topLevelItem(row);
        if (item->data(0, kIdRole).toLongLong() == id) {
            item->setText(durationColumn(), duration);
            return;
        }
    }
}

// The guard is given once by the owner: the function tells whether a job runs, and the three texts
// are what the user is shown when a delete, a clear or another change is refused.
void SourceListView::setJobGuard(std::function<bool()> jobRunning, QString deleteRefusal,
                                 QString clearRefusal, QString changeRefusal)
{
    m_jobRunning = std::move(jobRunning);
    m_deleteRefusal = std::move(deleteRefusal);
    m_clearRefusal = std::move(clearRefusal);
    m_changeRefusal = std::move(changeRefusal);
}

bool SourceListView::refused(const QString& message)
{
    // No box and no refusal when no job runs, or when the list is queueing.
    if (!jobRunning() || queueing())
        return false;
    QMessageBox::information(this, QCoreApplication::translate("SourceListView", "友情提示"),
                             message);
    return true;
}

void SourceListView::deleteSelectedUnlessRunning()
{
    // While queueing, deletion goes through deleteRows, which keeps rows whose entry has already
    // begun.
    if (queueing())
        deleteRows(selectedRows());
    else if (!refused(m_deleteRefusal))
        deleteSelected();
}

void SourceListView::clearUnlessRunning()
{
    // Clearing while queueing deletes every row through deleteRows, so started rows stay and the
    // rest go.
    if (queueing()) {
        QList<int> rows;
        for (int row = 0; row < topLevelItemCount(); ++row)
            rows << row;
        deleteRows(rows);
    } else if (!refused(m_clearRefusal)) {
        clearRows();
    }
}

void SourceListView::deleteRows(QList<int> rows)
{
    if (rows.isEmpty())
        return;
    // Out of the job first: a row whose entry began meanwhile stays.
    QList<int> going = m_queue.release(rows);
    // Rows are taken from the bottom up, so each removal leaves the indices still to be taken
    // unchanged; rows 2 and 5 go as 5, then 2.
    std::sort(going.begin(), going.end(), std::greater<int>());
    for (const int row : std::as_const(going))
        delete takeTopLevelItem(row);
    if (going.size() < rows.size())
        emit said(QCoreApplication::translate("SourceListView", "正在处理和已处理的视频不能删除"));
    // When every row was kept, nothing changed: no renumbering and no signal.
    if (going.isEmpty())
        return;
    renumber();
    emit rowsChanged();
}

void SourceListView::selectAllRows()
{
    // Focus is given to the list so the keys that follow, such as Delete, reach keyPressEvent
    // here.
    selectAll();
    setFocus();
}

void SourceListView::invertSelection()
{
    for (int row = 0; row < topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = topLevelItem(row);
        item->setSelected(!item->isSelected());
    }
    setFocus();
}

void SourceListView::deleteSelected()
{
    // One pass from the end keeps the indices valid; thousands of rows take milliseconds.
    QList<int> rows;
    for (QTreeWidgetItem* item : selectedItems())
        rows << indexOfTopLevelItem(item);
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (const int row : std::as_const(rows))
        delete takeTopLevelItem(row);
    renumber();
    emit rowsChanged();
}

// clear leaves no row, so there is nothing to renumber.
void SourceListView::clearRows()
{
    clear();
    emit rowsChanged();
}

void SourceListView::playSelected()
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    // The first item selectedItems returns is played; an empty path or no selection does nothing.
    const QString path = selected.isEmpty() ? QString() : selected.first()->text(1);
    if (path.isEmpty())
        return;
    // An address (a playlist among them) goes to the desktop's handler for it; what cannot be
    // opened is said.
    OpenOrSay(path, this);
}

void SourceListView::openSelectedFolder()
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    const QString path = selected.isEmpty() ? QString() : selected.first()->text(1);
    // An address has no folder to open, so only local paths go on; the folder is the file's
    // absolute directory.
    if (path.isEmpty() || path.contains(QStringLiteral("://")))
        return;
    OpenOrSay(QFileInfo(path).absolutePath(), this);
}

void SourceListView::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+A is handled here only for the convert list; other kinds leave it to QTreeWidget.
    if (m_kind == Kind::Convert && event->key() == Qt::Key_A &&
        event->modifiers() == Qt::ControlModifier) {
        selectAllRows();
        return;
    }
    // Delete takes the same guarded path as the menu's "删除已选择".
    if (event->key() == Qt::Key_Delete) {
        deleteSelectedUnlessRunning();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void SourceListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base handler runs first so the clicked row is selected before it is played.
    QTreeWidget::mouseDoubleClickEvent(event);
    playSelected();
}

QStringList SourceListView::paths() const
{
    QStringList result;
    for (int row = 0; row < topLevelItemCount(); ++row)
        result << topLevelItem(row)->text(1);
    return result;
}

void SourceListView::setCell(int row, int column, const QString& text)
{
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        // The status column shows the translated word, the raw word goes into kWordRole, and any
        // earlier outcome is cleared; other columns take the text as given.
        item->setText(column, column == statusColumn() ? RunStatus::ShownStatus(text) : text);
        if (column == statusColumn()) {
            item->setData(column, kWordRole, text);
            // A word of a run in progress: the outcome of an earlier run no longer stands.
            item->setData(0, kOutcomeRole, QVariant());
            scrollToItem(item);
        }
    }
}

void SourceListView::setRowOutcome(int row, EntryOutcome outcome)
{
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setData(0, kOutcomeRole, OutcomeWord(outcome));
}

std::optional<EntryOutcome> SourceListView::rowOutcome(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    // A missing row or a row with no outcome word gives no outcome.
    return item ? OutcomeOfWord(item->data(0, kOutcomeRole).toString()) : std::nullopt;
}

QString SourceListView::cell(int row, int column) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    if (!item)
        return {};
    // The status column gives its stored word, whatever language the row shows it in.
    if (column == statusColumn() && item->data(column, kWordRole).isValid())
        return item->data(column, kWordRole).toString();
    return item->text(column);
}

// Status column by kind: 2 for convert, 3 for edit, -1 for the two merge lists, which have none.
int SourceListView::statusColumn() const
{
    switch (m_kind) {
    case Kind::Convert:
        return 2;
    case Kind::Edit:
        return 3;
    default:
        return -1;
    }
}

// The merge and edit lists show a duration in column 2; the convert list has none.
int SourceListView::durationColumn() const
{
    return m_kind == Kind::Convert ? -1 : 2;
}

void SourceListView::startDrag(Qt::DropActions supportedActions)
{
    // Dragging is checked like moveSelected: refused during a job, and stopped if any selected row
    // cannot move.
    if (refuseChange())
        return;
    for (const int row : selectedRows()) {
        if (!movable(row)) {
            emit said(
                QCoreApplication::translate("SourceListView", "正在处理和已处理的视频不能移动"));
            return;
        }
    }
    QTreeWidget::startDrag(supportedActions);
}

void SourceListView::dragEnterEvent(QDragEnterEvent* event)
{
    // During a job that is not queueing, no drag is taken in, neither a row move nor files.
    if (jobRunning() && !queueing()) {
        event->ignore();
        return;
    }
    // A drag from this list is a row move and is left to QTreeWidget; from outside, only drags
    // carrying URLs are accepted.
    if (event->source() == this) {
        QTreeWidget::dragEnterEvent(event);
        return;
    }
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void SourceListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->source() == this) {
        QTreeWidget::dragMoveEvent(event);
        return;
    }
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void SourceListView::dropEvent(QDropEvent* event)
{
    if (refuseChange()) {
        event->ignore();
        return;
    }
    // QTreeWidget moves the rows itself, so only the numbers and the signal are added.
    if (event->source() == this) {
        QTreeWidget::dropEvent(event);
        renumber();
        emit rowsMoved();
        return;
    }
    QStringList paths;
    // A URL that is not a local file becomes an empty string, which addDropped skips.
    for (const QUrl& url : event->mimeData()->urls())
        paths << url.toLocalFile();
    event->acceptProposedAction();
    addDropped(paths);
}

void SourceListView::addDropped(const QStringList& paths)
{
    QStringList videos;
    for (const QString& path : paths) {
        // Each dropped folder is passed on through folderDropped; only files that IsVideoFile
        // accepts are appended, all in one appendPaths call.
        if (!path.isEmpty() && QFileInfo(path).isDir())
            emit folderDropped(path); // scanned as "添加视频文件夹" does
        else if (!path.isEmpty() && IsVideoFile(path))
            videos << path;
    }
    if (videos.isEmpty())
        return;
    // rowsDropped follows only when appendPaths accepted the rows.
    if (appendPaths(videos))
        emit rowsDropped();
}

namespace {
// kLogRole holds the row's full log text, the text showRowLog and the context menu use.
constexpr int kLogRole = Qt::UserRole + 1;
// Why the row failed, kept apart from the tooltips (which other texts share: the whole path,
// the subtitle file a row will take).
constexpr int kReasonRole = Qt::UserRole + 7;
} // namespace

QList<StoredRow> SourceListView::storedRows() const
{
    QList<StoredRow> rows;
    for (int row = 0; row < topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = topLevelItem(row);
        StoredRow stored;
        stored.path = item->text(1);
        // Columns the kind lacks leave their fields empty; the status is the stored word from
        // cell, not the translated text.
        if (durationColumn() >= 0)
            stored.duration = item->text(durationColumn());
        if (statusColumn() >= 0)
            stored.status = cell(row, statusColumn());
        stored.reason = item->data(0, kReasonRole).toString();
        stored.log = item->data(0, kLogRole).toString();
        stored.scanRoot = item->data(0, kRootRole).toString();
        stored.outcome = item->data(0, kOutcomeRole).toString();
        rows << stored;
    }
    return rows;
}

void SourceListView::restoreRows(const QList<StoredRow>& rows)
{
    // All rows are rebuilt through NewRow, and rowsChanged is emitted once at the end instead of
    // rowsAppended for each.
    clear();
    for (const StoredRow& stored : rows) {
        QTreeWidgetItem* item = NewRow(this, stored.path);
        if (durationColumn() >= 0)
            item->setText(durationColumn(), stored.duration);
        if (statusColumn() >= 0) {
            item->setText(statusColumn(), RunStatus::ShownStatus(stored.status));
            item->setData(statusColumn(), kWordRole, stored.status);
        }
        if (!stored.scanRoot.isEmpty())
            item->setData(0, kRootRole, stored.scanRoot);
        // An outcome word that OutcomeOfWord cannot read is not kept.
        if (OutcomeOfWord(stored.outcome))
            item->setData(0, kOutcomeRole, stored.outcome);
        if (!stored.log.isEmpty() || !stored.reason.isEmpty())
            setRowLog(topLevelItemCount() - 1, stored.reason, stored.log);
    }
    emit rowsChanged();
}

void SourceListView::setRowLog(int row, const QString& reason, const QString& text)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item)
        return;
    // Every column's tooltip, the path's included, becomes the reason, so hovering anywhere on a
    // failed row shows why.
    for (int column = 0; column < columnCount(); ++column)
        item->setToolTip(column, reason);
    item->setData(0, kLogRole, text);
    item->setData(0, kReasonRole, reason);
}

QString SourceListView::rowLog(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->data(0, kLogRole).toString() : QString();
}

void SourceListView::clearRowLogs()
{
    QList<int> rows;
    for (int row = 0; row < topLevelItemCount(); ++row)
        rows << row;
    clearRowLogs(rows);
}

void SourceListView::clearRowLogs(const QList<int>& rows)
{
    for (const int row : rows) {
        QTreeWidgetItem* item = topLevelItem(row);
        if (!item)
            continue;
        item->setData(0, kLogRole, QVariant());
        item->setData(0, kReasonRole, QVariant());
        // All tooltips are emptied, including the full path that NewRow set on column 1.
        for (int column = 0; column < columnCount(); ++column)
            item->setToolTip(column, QString());
    }
}

void SourceListView::showRowLog(int row)
{
    ShowLogWindow(this, cell(row, 1), rowLog(row));
}

void SourceListView::contextMenuEvent(QContextMenuEvent* event)
{
    QTreeWidgetItem* item = itemAt(viewport()->mapFromGlobal(event->globalPos()));
    // A click outside any row gives -1, and the actions below still work on the selection.
    const int row = item ? indexOfTopLevelItem(item) : -1;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("菜单一"));
    menu.addAction(QCoreApplication::translate("SourceListView", "播放原视频"), this,
                   &SourceListView::playSelected);
    menu.addAction(QCoreApplication::translate("SourceListView", "打开原视频文件夹"), this,
                   &SourceListView::openSelectedFolder);
    menu.addSeparator();
    menu.addAction(QCoreApplication::translate("SourceListView", "删除已选择"), this,
                   &SourceListView::deleteSelectedUnlessRunning);
    menu.addAction(QCoreApplication::translate("SourceListView", "清空表格"), this,
                   &SourceListView::clearUnlessRunning);
    menu.addSeparator();
    menu.addAction(QCoreApplication::translate("SourceListView", "上移"), this,
                   [this] { moveSelected(Move::Up); });
    menu.addAction(QCoreApplication::translate("SourceListView", "下移"), this,
                   [this] { moveSelected(Move::Down); });
    menu.addAction(QCoreApplication::translate("SourceListView", "移到最前"), this,
                   [this] { moveSelected(Move::ToFront); });
    menu.addSeparator();
    QAction* log = menu.addAction(QCoreApplication::translate("SourceListView", "查看日志"), this,
                                  [this, row] { showRowLog(row); });
    // The log action is disabled when the clicked row has no log, which is always so for -1.
    log->setEnabled(!rowLog(row).isEmpty());
    // exec blocks until the menu closes, so the local menu lives as long as it is shown.
    menu.exec(event->globalPos());
}
