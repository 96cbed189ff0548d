/*
 * Keeps one row per new merge video in a tree view, driven by the merge job's signals. showStarted
 * marks a row as in work and remembers its index, showPercent updates only that remembered row,
 * and showFinished writes the shown status while storing the raw status word under Qt::UserRole
 * for statusOf to read back. Rows are made on demand by lineOf, so an index beyond the current
 * count first adds numbered rows up to it.
 */
#include "mergeresultsview.h"

#include "tool/consoleparser.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>

namespace {
enum Column { Number, Output, Status };
}

MergeResultsView::MergeResultsView(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("mergeResults"));
    setHeaderLabels({QCoreApplication::translate("MergeResultsView", "序号"),
                     QCoreApplication::translate("MergeResultsView", "新视频"),
                     QCoreApplication::translate("MergeResultsView", "状态")});
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(Number, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(Output, QHeaderView::Stretch);
    header()->setSectionResizeMode(Status, QHeaderView::ResizeToContents);
    // A long name keeps its start and its end ("1_2_…旅行.mp4").
    setTextElideMode(Qt::ElideMiddle);
    setMinimumWidth(260);
    setMinimumHeight(40);
}

// Grows the list up to index. Each new row takes the count after its insertion as its number, so
// numbers start at 1: asking for index 3 with one row present adds rows numbered 2, 3 and 4. An
// empty output leaves the row's name and tooltip as they were.
QTreeWidgetItem* MergeResultsView::lineOf(int index, const QString& output)
{
    while (topLevelItemCount() <= index) {
        auto* line = new QTreeWidgetItem(this);
        line->setText(Number, QString::number(topLevelItemCount()));
    }
    QTreeWidgetItem* line = topLevelItem(index);
    if (!output.isEmpty()) {
        line->setText(Output, QFileInfo(output).fileName());
        line->setToolTip(Output, output);
    }
    return line;
}

QString MergeResultsView::statusOf(int index) const
{
    const QTreeWidgetItem* line = topLevelItem(index);
    if (!line)
        return {};
    const QVariant word = line->data(Status, Qt::UserRole);
    // With no stored word, as for a row only started, the shown text is returned instead.
    return word.isValid() ? word.toString() : line->text(Status);
}

void MergeResultsView::showStarted(int index, const QString& output)
{
    m_running = index;
    QTreeWidgetItem* line = lineOf(index, output);
    line->setText(Status, QCoreApplication::translate("MergeResultsView", "正在合并"));
    line->setData(Status, Qt::UserRole, QVariant()); // a word of an earlier run no longer stands
    scrollToItem(line);
}

void MergeResultsView::showPercent(int percent)
{
    // Zero and negative percents are ignored, and with no output running (m_running is -1)
    // topLevelItem gives no item, so nothing changes.
    if (QTreeWidgetItem* line = topLevelItem(m_running); line && percent > 0)
        line->setText(Status,
                      QCoreApplication::translate("MergeResultsView", "正在合并 %1%").arg(percent));
}

void MergeResultsView::showFinished(int index, const QString& output, const QString& status,
                                    const QString& why)
{
    // Only the running row's own finish clears m_running, so a late finish of another row does not
    // stop percents from reaching the current one.
    if (index == m_running)
        m_running = -1;
    QTreeWidgetItem* line = lineOf(index, output);
    // Shown in the interface's language; the word itself is what the tab reads back.
    line->setText(Status, RunStatus::ShownStatus(status));
    line->setData(Status, Qt::UserRole, status);
    line->setToolTip(Status, why);
}
