#include "progressarea.h"

#include "widgetnames.h"

#include "tool/runprogress.h"
#include "tool/textops.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

ProgressArea::ProgressArea(QWidget* parent) : QWidget(parent)
{
    m_batchBar = Named(new QProgressBar(this), QStringLiteral("进度条2"));
    m_batchLabel = Named(new QLabel(QStringLiteral("0 / 0"), this), QStringLiteral("透明标签5"));
    m_runBar = Named(new QProgressBar(this), QStringLiteral("进度条1"));
    m_runLabel = Named(new QLabel(QStringLiteral("0 %"), this), QStringLiteral("透明标签4"));
    m_timeLabel = Named(new QLabel(this), QStringLiteral("剩余时间"));
    for (QProgressBar* bar : {m_batchBar, m_runBar}) {
        bar->setTextVisible(false);
        bar->setRange(0, 100);
        bar->setValue(0);
    }
    // The area keeps its room while hidden, so the window does not change size when a job starts.
    for (QWidget* part : parts()) {
        QSizePolicy policy = part->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        part->setSizePolicy(policy);
    }
    m_batchLabel->setMinimumWidth(80);
    m_runLabel->setMinimumWidth(60);
    // Room for "0.7× 剩余 00:00:02（全部 00:00:16）" from the start, so the bars keep their
    // widths when the timing appears and goes.
    m_timeLabel->setMinimumWidth(m_timeLabel->fontMetrics().horizontalAdvance(
        QCoreApplication::translate("ProgressArea", "10.0× 剩余 00:00:00（全部 00:00:00）")));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_batchBar, 1);
    layout->addWidget(m_batchLabel);
    layout->addSpacing(20);
    layout->addWidget(m_runBar, 1);
    layout->addWidget(m_runLabel);
    layout->addWidget(m_timeLabel);
    setPartsVisible(false);
}

void ProgressArea::start(int entryCount)
{
    m_runLabel->setText(QStringLiteral("0 %"));
    m_runBar->setValue(0);
    m_batchBar->setRange(0, qMax(entryCount, 1));
    m_batchBar->setValue(0);
    m_batchLabel->setText(QStringLiteral("1 / ") + QString::number(entryCount));
    m_timeLabel->clear();
    m_entry = 1;
    m_entryCount = entryCount;
    m_batchClock.start();
    setPartsVisible(true);
}

void ProgressArea::setBatch(int entry, int entryCount)
{
    m_entry = entry;
    m_entryCount = entryCount;
    // The bar shows the entries finished: the one in work counts once it is done.
    m_batchBar->setRange(0, qMax(entryCount, 1));
    m_batchBar->setValue(entry - 1);
    // The last entry's speed is no guide to the next one's.
    m_timeLabel->clear();
    m_batchLabel->setText(QString::number(entry) + QStringLiteral(" / ") +
                          QString::number(entryCount));
}

void ProgressArea::setRunPercent(int percent)
{
    // A run that starts (the entry's next pass, or the next entry) has no speed yet: the last
    // run's would stand beside its 0 %.
    if (percent == 0)
        m_timeLabel->clear();
    m_runBar->setValue(percent);
    m_runLabel->setText(QString::number(percent) + QStringLiteral(" %"));
}

void ProgressArea::setRunTiming(double speed, int secondsLeft)
{
    // Nothing left at 0 %: the last word of the run before, come late.
    if (m_runBar->value() == 0 && secondsLeft == 0)
        return;

    const int batchLeft =
        BatchSecondsLeft(m_batchClock.elapsed(), m_entry - 1, m_entryCount, secondsLeft);
    m_timeLabel->setText(SpeedText(speed) + QStringLiteral("  ") + TimeLeftText(secondsLeft) +
                         QCoreApplication::translate("ProgressArea", "（全部 ") +
                         SecondsToClock(batchLeft) +
                         QCoreApplication::translate("ProgressArea", "）"));
}

void ProgressArea::finish()
{
    setPartsVisible(false);
}

void ProgressArea::setPartsVisible(bool visible)
{
    for (QWidget* part : parts())
        part->setVisible(visible);
}

QList<QWidget*> ProgressArea::parts() const
{
    return {m_batchBar, m_batchLabel, m_runBar, m_runLabel, m_timeLabel};
}
