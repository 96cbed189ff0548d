/*
 * Shows the job inputs as a flat list whose columns depend on its kind. Drops from a file manager
 * are filtered to video files and appended as numbered rows. Jobs write status or duration text
 * into cells by row. A failed row keeps its reason as tooltips and its full log under a private
 * item role, which a right-click menu opens in a read-only window.
 */
#include "sourcelistview.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "videofiles.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QUrl>

SourceListView::SourceListView(Kind kind, QWidget* parent) : QTreeWidget(parent), m_kind(kind)
{
    QStringList titles;
    QList<int> widths;
    // Titles and widths are picked per kind; Edit adds a fourth column and narrows the path column
    // from 805 to 703 pixels.
    switch (kind) {
    case Kind::Convert:
        titles = {"序号", "原视频地址", "状态"};
        widths = {60, 805, 100};
        break;
    case Kind::MergeA:
        titles = {"序号", "原视频１的地址", "视频时长"};
        widths = {60, 805, 100};
        break;
    case Kind::MergeB:
        titles = {"序号", "原视频２的地址", "视频时长"};
        widths = {60, 805, 100};
        break;
    case Kind::Edit:
        titles = {"序号", "原视频地址", "时长", "状态"};
        widths = {60, 703, 100, 100};
        break;
    }
    setColumnCount(static_cast<int>(titles.size()));
    setHeaderLabels(titles);
    // Widths are applied by index, so each kind lists one width per title.
    for (int column = 0; column < widths.size(); ++column)
        setColumnWidth(column, widths[column]);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAcceptDrops(true);
    // Drops land on the scroll area's viewport, so it must accept them as well as the widget.
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
}

void SourceListView::appendPaths(const QStringList& paths)
{
    for (const QString& path : paths) {
        auto* item = new QTreeWidgetItem(this);
        // The item is already in the tree when numbered, so it counts itself: the first row gets
        // 1, and appending to three rows gives 4.
        item->setText(0, QString::number(topLevelItemCount()));
        item->setText(1, path);
    }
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
    // A row out of range has no item, and the call does nothing.
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        item->setText(column, text);
        // Writing a status scrolls its row into view. statusColumn is -1 for both merge lists, so
        // no column matches there.
        if (column == statusColumn())
            scrollToItem(item);
    }
}

QString SourceListView::cell(int row, int column) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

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

int SourceListView::durationColumn() const
{
    // Convert has no duration column; MergeA, MergeB and Edit keep it in column 2.
    return m_kind == Kind::Convert ? -1 : 2;
}

void SourceListView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags carrying URLs are accepted, here and again on each move over the rows.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void SourceListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void SourceListView::dropEvent(QDropEvent* event)
{
    QStringList paths;
    // A URL that is not a local file gives an empty path, which addDropped skips.
    for (const QUrl& url : event->mimeData()->urls())
        paths << url.toLocalFile();
    event->acceptProposedAction();
    addDropped(paths);
}

void SourceListView::addDropped(const QStringList& paths)
{
    QStringList videos;
    for (const QString& path : paths) {
        // Judged by extension only; the file is not opened.
        if (!path.isEmpty() && IsVideoFile(path))
            videos << path;
    }
    // With no video among the drops, no rows are added and rowsDropped is not sent.
    if (videos.isEmpty())
        return;
    appendPaths(videos);
    emit rowsDropped();
}

namespace {
// Logs sit on column 0 under a role past UserRole, apart from the displayed text.
constexpr int kLogRole = Qt::UserRole + 1;
}

void SourceListView::setRowLog(int row, const QString& reason, const QString& text)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item)
        return;
    // The reason goes on every column, so hovering anywhere on the row shows it.
    for (int column = 0; column < columnCount(); ++column)
        item->setToolTip(column, reason);
    item->setData(0, kLogRole, text);
}

QString SourceListView::rowLog(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->data(0, kLogRole).toString() : QString();
}

void SourceListView::clearRowLogs()
{
    for (int row = 0; row < topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = topLevelItem(row);
        // An empty QVariant reads back through rowLog as an empty string, which leaves the menu
        // entry disabled.
        item->setData(0, kLogRole, QVariant());
        for (int column = 0; column < columnCount(); ++column)
            item->setToolTip(column, QString());
    }
}

void SourceListView::showRowLog(int row)
{
    // Parented to the view, deleted when closed, and shown without blocking, so several log
    // windows can be open at once.
    auto* window = new QDialog(this);
    window->setObjectName(QStringLiteral("日志窗口"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("日志 - ") + cell(row, 1));
    auto* text = new QPlainTextEdit(window);
    text->setReadOnly(true);
    text->setPlainText(rowLog(row));
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(text);
    window->resize(760, 480);
    window->show();
}

void SourceListView::contextMenuEvent(QContextMenuEvent* event)
{
    // The event's global position is mapped into the viewport, where the items are; a click on
    // empty space shows no menu.
    QTreeWidgetItem* item = itemAt(viewport()->mapFromGlobal(event->globalPos()));
    if (!item)
        return;
    const int row = indexOfTopLevelItem(item);
    QMenu menu(this);
    QAction* log = menu.addAction(QStringLiteral("查看日志"));
    // The entry stays in the menu but is disabled when the row has no log.
    log->setEnabled(!rowLog(row).isEmpty());
    if (menu.exec(event->globalPos()) == log)
        showRowLog(row);
}
