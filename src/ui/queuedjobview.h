#pragma once

#include "jobs/jobview.h"

#include <QObject>

// The window's side of a running job: the job calls it on its worker thread, and it passes
// everything on as signals, which Qt queues to the window thread. No widget is touched here.
class QueuedJobView : public QObject, public JobView
{
    Q_OBJECT
public:
    using QObject::QObject;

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
    void entryFinished(int row, const QString& status) override
    {
        Q_UNUSED(row);
        emit entryDone(status, QString());
    }

signals:
    void batchChanged(int entry, int entryCount);
    void rowStatusChanged(int row, const QString& status);
    void rowDurationChanged(int row, const QString& duration);
    void runPercentChanged(int percent);
    void runTimingChanged(double speed, int secondsLeft);
    void rowLogChanged(int row, const QString& reason, const QString& text);
    void entryDone(const QString& status, const QString& note);
    void noted(const QString& note);
};
