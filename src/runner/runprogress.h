#pragma once

#include "toolrunner.h"

#include <QString>

// Where the percent of the current run is shown (the run half of the progress area).
class RunProgressView
{
public:
    virtual ~RunProgressView() = default;
    virtual void setRunPercent(int percent) = 0;
};

// The standard progress callback of a run: turns the tool's elapsed time into the percent of
// TotalDurationText and keeps the last status word. The view hears only of changed percents.
class RunProgress
{
public:
    RunProgress(RunProgressView* view, QString totalDurationText);

    void ShowRunProgress(const QString& status, const QString& elapsed);
    ProgressCallback callback();

    const QString& lastRunStatus() const { return m_lastRunStatus; }
    int shownPercent() const { return m_shownPercent; }
    // The work is complete: "100 %" whatever the last time said.
    void showComplete();

private:
    void show(int percent);

    RunProgressView* m_view;
    QString m_totalDurationText;
    QString m_lastRunStatus;
    int m_shownPercent = -1;
};
