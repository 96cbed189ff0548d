#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;

// The shared progress area: entries of the batch ("{n} / {m}") and percent of the current run.
class ProgressArea : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressArea(QWidget* parent = nullptr);
    // The entries of the running batch not yet finished, the one in work included.
    int entriesLeft() const { return m_entryCount == 0 ? 0 : m_entryCount - m_entry + 1; }

public slots:
    void start(int entryCount);
    void setBatch(int entry, int entryCount);
    void setRunPercent(int percent);
    // The run's speed and the time left for it and for the whole batch.
    void setRunTiming(double speed, int secondsLeft);
    void finish();

private:
    void setPartsVisible(bool visible);
    QList<QWidget*> parts() const;

    QProgressBar* m_batchBar;
    QLabel* m_batchLabel;
    QProgressBar* m_runBar;
    QLabel* m_runLabel;
    QLabel* m_timeLabel;
    QElapsedTimer m_batchClock;
    int m_entry = 0;
    int m_entryCount = 0;
};
