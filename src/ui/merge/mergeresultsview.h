#pragma once

#include <QTreeWidget>

// One line per new video of a running merge: its name, how far it is and how it ended (a
// failure's reason in the tooltip). The lists above hold the sources; this is what is made.
class MergeResultsView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit MergeResultsView(QWidget* parent = nullptr);
    QString statusOf(int index) const;

public slots:
    void showStarted(int index, const QString& output);
    void showPercent(int percent);
    void showFinished(int index, const QString& output, const QString& status, const QString& why);

private:
    QTreeWidgetItem* lineOf(int index, const QString& output);
    int m_running = -1;
};
