/*
 * Declares the merge tab's Qt side. QueuedMergeView turns each call the merge job makes into a
 * signal, and MergeTab, a JobTab, starts the job with that view and routes its signals to the
 * page.
 */
#pragma once

#include "merge/mergejob.h"
#include "shell/jobtab.h"
#include "shell/queuedjobview.h"

class MergePage;

// The window's side of a running merge: everything the job reports goes out as queued signals.
class QueuedMergeView : public QueuedProgress, public MergeView
{
    Q_OBJECT
public:
    using QueuedProgress::QueuedProgress;

    void setBatch(int entry, int entryCount) override { emit batchChanged(entry, entryCount); }
    void setRunPercent(int percent) override { emit runPercentChanged(percent); }
    void setRunTiming(double speed, int secondsLeft) override
    {
        emit runTimingChanged(speed, secondsLeft);
    }
    void setDuration(List list, int row, const QString& duration) override
    {
        // List::First maps to 0 and any other list to 1, the index the tab uses to pick its two
        // lists.
        emit durationChanged(list == List::First ? 0 : 1, row, duration);
    }
    void setOutputFailed(List list, int row, const QString& status, const EntryLog& log) override
    {
        emit outputFailed(list == List::First ? 0 : 1, row, status, log.reason, log.text());
    }
    void outputStarted(int index, const QString& output) override { emit started(index, output); }
    // The results line gets the log's reason, or the note when there is no reason. The entry count
    // gets a note only when one exists, prefixed by the output path and a full-width colon.
    void outputFinished(const MergeOutputResult& result) override
    {
        emit finished(result.index, result.output, result.status,
                      result.log.reason.isEmpty() ? result.note : result.log.reason);
        emit entryDone(result.outcome, result.note.isEmpty()
                                           ? QString()
                                           : result.output + QStringLiteral("：") + result.note);
    }

signals:
    void durationChanged(int list, int row, const QString& duration);
    void outputFailed(int list, int row, const QString& status, const QString& reason,
                      const QString& text);
    void entryDone(EntryOutcome outcome, const QString& note);
    void started(int index, const QString& output);
    void finished(int index, const QString& output, const QString& status, const QString& why);
};

// Wires the merge tab to the merge job: start and stop, the save place.
class MergeTab : public JobTab
{
    Q_OBJECT
public:
    MergeTab(JobTabHost* host, MergePage* page);

public slots:
    void startOrStop() override;
    void chooseSaveFolder();
    void openSaveFolder();

protected:
    QStringList commandLine() override;

private:
    // What the page says of the merge, its save folder aside.
    MergeSettings pageSettings() const;

    // The page whose widgets the tab reads and writes; set once in the constructor.
    MergePage* m_page;
};
