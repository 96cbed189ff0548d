/*
 * Turns each progress report of a tool run into a percent from 0 to 100 and passes it to the view
 * only when it changes. The done and input-output-error statuses jump straight to 100, and
 * showComplete forces 100 at the end of the work.
 */
#include "runprogress.h"

#include "consoleparser.h"
#include "textops.h"

#include <algorithm>

RunProgress::RunProgress(RunProgressView* view, QString totalDurationText)
    : m_view(view), m_totalDurationText(std::move(totalDurationText))
{
}

void RunProgress::show(int percent)
{
    percent = std::clamp(percent, 0, 100);
    // m_shownPercent starts at -1, so the first report, even one of 0, still reaches the view.
    if (percent == m_shownPercent)
        return;
    m_shownPercent = percent;
    if (m_view)
        m_view->setRunPercent(percent);
}

void RunProgress::ShowRunProgress(const QString& status, const QString& elapsed)
{
    const int percent = RunPercent(ClockToSeconds(elapsed), ClockToSeconds(m_totalDurationText));
    m_lastRunStatus = status;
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
