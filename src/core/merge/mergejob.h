#pragma once

#include "jobs/checkedruns.h"
#include "jobs/jobview.h"
#include "tool/consoleparser.h"
#include "tool/mediafacts.h"
#include "tool/outputcheck.h"
#include "tool/toolcommand.h"
#include "tool/toolrunner.h"
#include "tool/workspace.h"

#include <QList>
#include <QString>
#include <QStringList>

class EditOptions;

namespace MergeStatus {
inline const QString Failed = QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "合并失败"));
inline const QString Skipped = RunStatus::Skipped;
} // namespace MergeStatus

struct MergeOutputResult
{
    int first = 0; // the unit numbers, from 1
    int second = 0;
    int index = 0; // in the order of the outputs, from 0
    QString output;
    QString status;
    bool succeeded = false;
    EntryLog log;
    QString note; // what the user should know of an output that succeeded
    EntryOutcome outcome = EntryOutcome::Failed;
};

// What a running merge tells the user beyond the batch progress: the durations of both lists'
// rows, and which rows an output that failed was made of.
class MergeView : public JobView
{
public:
    enum class List { First, Second };
    virtual void setDuration(List list, int row, const QString& duration) = 0;
    // An output failed: its status and log go to the rows of its two units.
    virtual void setOutputFailed(List list, int row, const QString& status, const EntryLog& log)
    {
        Q_UNUSED(list);
        Q_UNUSED(row);
        Q_UNUSED(status);
        Q_UNUSED(log);
    }
    // Work on an output begins (index from 0, in the order of the outputs).
    virtual void outputStarted(int index, const QString& output)
    {
        Q_UNUSED(index);
        Q_UNUSED(output);
    }
    // An output is done with; its status is final.
    virtual void outputFinished(const MergeOutputResult& result) { Q_UNUSED(result); }
    void setRowStatus(int, const QString&) override {}
};

struct MergeSettings
{
    bool joinAllFirst = false;
    bool joinAllSecond = false;
    enum class TitleFrom { First, Second } titleFrom = TitleFrom::First;
    QString targetFormat = QStringLiteral("mp4");
    QString saveFolder;
    bool transition = false;
    int transitionIndex = 0; // 0: a random one for every pair; 1 … 31: that entry of the table
    QString globalToolOptions;
    QString runDirectory; // the work folders go inside it
    QString logsFolder;
    ExistingFiles existing = ExistingFiles::Overwrite;
    // The outputs' shape: the first video's, or landscape or portrait whatever the first is
    // (its own size turned: a 720×1280 first video makes 1280×720 outputs for landscape).
    enum class Orientation {
        FollowFirst,
        Landscape,
        Portrait
    } orientation = Orientation::FollowFirst;
};

// "follow", "landscape", "portrait" (also the window's words), and back; false for another.
bool OrientationFromWord(const QString& word, MergeSettings::Orientation* orientation);
QString WordOf(MergeSettings::Orientation orientation);
// The window's words, in the order of the enum.
const QStringList& OrientationItems();

// The same merge as a command of lanying-cli; `toolChoices` holds the threads and decoding
// choices.
QStringList MergeCommandLine(const MergeSettings& settings, const EditOptions& toolChoices,
                             const QStringList& first, const QStringList& second);

// The names of all outputs, in output order, before the first run.
PlannedOutputs PlanMergeOutputs(const QStringList& first, const QStringList& second,
                                const MergeSettings& settings);

// Lines of a concat list: every path quoted as the concat demuxer reads it.
QString ConcatList(const QStringList& paths);
// "{prefix}{title}{suffix}" with the title shortened (at a character boundary) so that the
// name fits the file system.
QString FitFileName(const QString& prefix, const QString& title, const QString& suffix);

// Joins every unit of the first list with every unit of the second, one output after another.
class MergeJob
{
public:
    MergeJob(ToolRunner& runner, MergeView& view, StopToken stop);

    QList<MergeOutputResult> Run(const QStringList& first, const QStringList& second,
                                 const MergeSettings& settings);
    // Only the outputs of the given first units (from 1), with the names planned for all.
    QList<MergeOutputResult> Run(const QStringList& first, const QStringList& second,
                                 const MergeSettings& settings, const QList<int>& firstUnits,
                                 const PlannedOutputs& planned);

private:
    struct Unit
    {
        QString file;
        QString title;
        double seconds = 0; // of the picture; the sound is made as long
        bool hasSound = false;
        QSize size;
        QString frameRate;
        QList<int> rows; // the list rows it is made of, from 0
    };

    // Encodes one source to H.264 in Matroska, upright and at even sides, the sound as AAC
    // (silence where it has none), so that any two units join by copying.
    // The picture size every output takes, as the orientation asks of the first video; empty:
    // the first video's own.
    QSize canvasOf(const QString& firstSource);
    bool encode(MediaFacts* facts, const QString& source, const QString& target, QSize size);
    bool buildUnit(Unit* unit, const QStringList& sources, QList<int> rows, MergeView::List list,
                   const QString& folder, const QString& prefix, QSize size);
    bool join(const QStringList& parts, const QString& folder, const QString& name, double seconds,
              const QString& target);
    // Cross-fades the two units' pictures and sounds into `joined`; a unit too short for any
    // transition is joined plainly, and *note says so.
    bool transitionJoin(const Unit& first, const Unit& second, const QString& folder,
                        const QString& joined, double* seconds, QString* note);
    bool save(const QString& joined, double seconds, const PlannedOutput& output, bool cover,
              const QString& folder, PlacedOutput* placed);
    MergeOutputResult failed(MergeOutputResult result);
    ToolCommand command(const QString& pattern) const;

    ToolRunner& m_runner;
    MergeView& m_view;
    StopToken m_stop;
    MergeSettings m_settings;
    CheckedRuns m_runs;
    QString m_probedDuration; // HH:MM:SS of the source last encoded
};
