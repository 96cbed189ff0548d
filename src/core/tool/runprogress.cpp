/*
 * Turns the tool's progress reports into what the progress area shows. ShowRunProgress turns the
 * elapsed clock text into a percent of the total and passes it through show, which clamps it and
 * drops repeats. About once a second of wall time it also reports speed and time left. callback
 * hands ShowRunProgress to the runner.
 */
#include "runprogress.h"

#include <QCoreApplication>

#include "consoleparser.h"
#include "textops.h"

#include <algorithm>

RunProgress::RunProgress(RunProgressView* view, QString totalDurationText,
                         std::function<qint64()> wallClock)
    : m_view(view), m_totalDurationText(std::move(totalDurationText)),
      m_wallClock(std::move(wallClock))
{
    m_clock.start();
}

QString TimeLeftText(int seconds)
{
    return QCoreApplication::translate("RunProgress", "剩余 ") +
           SecondsToClock(std::max(0, seconds));
}

QString SpeedText(double speed)
{
    // One decimal below 10×, none above: 2.34 gives "2.3×", 12.6 gives "13×".
    return QString::number(speed, 'f', speed < 10 ? 1 : 0) + QStringLiteral("×");
}

int BatchSecondsLeft(qint64 batchElapsedMs, int finishedEntries, int entryCount, int runSecondsLeft)
{
    const int after = std::max(0, entryCount - finishedEntries - 1);
    // Before any entry is done, the one in work tells how long an entry takes.
    const double perEntry = finishedEntries <= 0 ? batchElapsedMs / 1000.0 + runSecondsLeft
                                                 : batchElapsedMs / 1000.0 / finishedEntries;
    // Example: 2 of 5 entries finished in 120000 ms and the running one has 30 s left, so 2
    // entries come after it and this gives 30 + 60 × 2 = 150.
    return runSecondsLeft + static_cast<int>(perEntry * after);
}

void RunProgress::show(int percent)
{
    percent = std::clamp(percent, 0, 100);
    // m_shownPercent starts at -1, so the first clamped percent is never taken for a repeat.
    if (percent == m_shownPercent)
        return;
    m_shownPercent = percent;
    if (m_view)
        m_view->setRunPercent(percent);
}

void RunProgress::ShowRunProgress(const QString& status, const QString& elapsed)
{
    const int elapsedSeconds = ClockToSeconds(elapsed);
    const int totalSeconds = ClockToSeconds(m_totalDurationText);
    const int percent = RunPercent(elapsedSeconds, totalSeconds);
    m_lastRunStatus = status;
    // The speed is the media time done against the wall time taken, which any tool reports.
    const qint64 wallMs = m_wallClock ? m_wallClock() : m_clock.elapsed();
    if (m_view && elapsedSeconds > 0 && totalSeconds > 0 && wallMs - m_lastTimingMs >= 1000) {
        m_lastTimingMs = wallMs;
        // The 0.001 floor keeps a report at wall time 0 from dividing by zero. Example: 60 media
        // seconds in 20 wall seconds give speed 3, and with a 300 s total that leaves (300 − 60) /
        // 3 = 80 seconds.
        const double speed = elapsedSeconds / std::max(0.001, wallMs / 1000.0);
        m_view->setRunTiming(speed,
                             static_cast<int>(std::max(0, totalSeconds - elapsedSeconds) / speed));
    }
    if (status == RunStatus::Done || status == RunStatus::InputOutputError)
        show(100);
    else
        show(percent);
}

ProgressCallback RunProgress::callback()
{
    return
        [this](const QString& status, const QString& elapsed) { ShowRunProgress(status, elapsed); };
}

void RunProgress::showComplete()
{
    show(100);
}
