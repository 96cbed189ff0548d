#pragma once

#include <QStringList>
#include <QTreeWidget>

// One of the four source lists. Rows are the job inputs: column 0 the number given when the row
// was added, column 1 the path, later columns status or duration written by the jobs.
class SourceListView : public QTreeWidget
{
    Q_OBJECT
public:
    enum class Kind { Convert, MergeA, MergeB, Edit };

    SourceListView(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    // Appends rows numbered by the row count after each append.
    void appendPaths(const QStringList& paths);
    QStringList paths() const;
    // Files dropped from the file manager, in drop order: only videos are taken (folders and
    // other files are left out).
    void addDropped(const QStringList& paths);
    void setCell(int row, int column, const QString& text);
    QString cell(int row, int column) const;
    int statusColumn() const;
    int durationColumn() const; // -1 where there is none
    // Why a row's entry failed: the reason as the row's tooltip, the whole log for "查看日志".
    void setRowLog(int row, const QString& reason, const QString& text);
    QString rowLog(int row) const;
    void clearRowLogs();
    // Shows the log of a row in a read-only window.
    void showRowLog(int row);

signals:
    // Files were dropped and added (only videos are taken).
    void rowsDropped();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    Kind m_kind;
};
