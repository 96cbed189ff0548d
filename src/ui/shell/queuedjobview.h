#pragma once

#include "jobs/jobview.h"

#include <QObject>

// What every job's view tells the progress area, as signals Qt queues to the window thread.
class QueuedProgress : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void batchChanged(int entry, int entryCount);
    void runPercentChanged(int percent);
    void runTimingChanged(double speed, int secondsLeft);
};

// The window's side of a running job: the job calls it on its worker thread, and it passes
// everything on as signals, which Qt queues to the window thread. No widget is touched here.
class QueuedJobView : public QueuedProgress, public JobView
{
    Q_OBJECT
public:
    using QueuedProgress::QueuedProgress;

    void setBatch(int entry, int entryCount) override { emit batchChanged(entry, entryCount); }
    void setRowStatus(int row, const QString& status) override
    {
        emit rowStatusChanged(row, status);
    }
    void setRowDuration(int row, const QString& duration) override
    {
        emit rowDurationChanged(row, duration);
    }
    void setRunPercent(int percent) override { emit runPercentChanged(percent); }
    void setRunTiming(double speed, int secondsLeft) override
    {
        emit runTimingChanged(speed, secondsLeft);
    }
    void setRowLog(int row, const EntryLog& log) override
    {
        emit rowLogChanged(row, log.reason, log.text());
        if (log.isNote)
            emit noted(log.reason);
    }
    void entryFinished(int row, const EntryResult& result) override
    {
        emit rowOutcomeChanged(row, result.outcome);
        emit entryDone(result.outcome, QString());
    }

signals:
    void rowStatusChanged(int row, const QString& status);
    void rowDurationChanged(int row, const QString& duration);
    void rowLogChanged(int row, const QString& reason, const QString& text);
    void rowOutcomeChanged(int row, EntryOutcome outcome);
    void entryDone(EntryOutcome outcome, const QString& note);
    void noted(const QString& note);
};
