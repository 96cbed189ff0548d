#pragma once

#include "toolrunner.h"

#include <QElapsedTimer>

#include <QString>
#include <functional>

// Where the percent of the current run is shown (the run half of the progress area).
class RunProgressView
{
public:
    virtual ~RunProgressView() = default;
    virtual void setRunPercent(int percent) = 0;
    // How fast the run goes (media seconds per second) and how long it has left; told about
    // once a second.
    virtual void setRunTiming(double speed, int secondsLeft)
    {
        Q_UNUSED(speed);
        Q_UNUSED(secondsLeft);
    }
};

// The standard progress callback of a run: turns the tool's elapsed time into the percent of
// TotalDurationText and keeps the last status word. The view hears only of changed percents.
class RunProgress
{
public:
    // wallClock: milliseconds since the run began (a test's own clock); the real one when empty.
    RunProgress(RunProgressView* view, QString totalDurationText,
                std::function<qint64()> wallClock = {});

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
    QElapsedTimer m_clock;
    std::function<qint64()> m_wallClock;
    qint64 m_lastTimingMs = -1000;
};

// The time left as the progress area shows it: "剩余 00:03:12".
QString TimeLeftText(int seconds);
// The speed as the progress area shows it: "2.3×".
QString SpeedText(double speed);
// What the rest of a batch takes, from how long its finished entries took on average and what
// the running one has left.
int BatchSecondsLeft(qint64 batchElapsedMs, int finishedEntries, int entryCount,
                     int runSecondsLeft);
