#pragma once

#include "jobs/edit/editoptions.h"
#include "jobs/jobview.h"
#include "runner/toolcommand.h"
#include "runner/toolrunner.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace EditStatus {
inline const QString Transcoding = QStringLiteral("正在转码");
inline const QString Transcoded = QStringLiteral("转码成功");
inline const QString TranscodeFailed = QStringLiteral("转码失败");
inline const QString Saving = QStringLiteral("正在保存");
inline const QString CompressingAndSaving = QStringLiteral("压缩并保存中");
inline const QString Done = QStringLiteral(">任务完成<");
inline const QString SaveFailed = QStringLiteral("保存失败");
} // namespace EditStatus

// True when a file exists at the path and holds at least 10 bytes.
bool ValidOutput(const QString& path);

// The state of one entry while its passes run: two work files handed back and forth.
struct EditEntry
{
    int number = 1; // counted from 1
    QString source;
    QString sourceExtension; // lower case, with its dot
    qint64 sourceSeconds = 0;
    QString slotA;
    QString slotB;
    int currentSlot = 1; // 1 = SlotA holds the latest good result, 2 = SlotB
    int pictureWidth = 0;
    int pictureHeight = 0;
    qint64 keptSeconds = 0;
    QString trimStartText = QStringLiteral("00:00:00");
    bool turnedLandscape = false; // the portrait change runs only when this did not

    const QString& current() const { return currentSlot == 1 ? slotA : slotB; }
    const QString& other() const { return currentSlot == 1 ? slotB : slotA; }
    void switchSlot() { currentSlot = currentSlot == 1 ? 2 : 1; }
};

struct EditSettings
{
    EditOptions options;
    QString targetFormat = QStringLiteral("mp4");
    QString saveFolder;
    QString workFolder; // <run dir>/v_tempx/
};

struct EditEntryResult
{
    QString source;
    QString output;
    QString status;
    bool succeeded = false;
};

class EditJob;

// One step of the fixed order: when it runs, what it runs, what the row says meanwhile and after.
struct EditStep
{
    QString number; // "1" .. "29", "8a", "8b"
    QString box;    // the option that switches it on; empty for the final save
    QString during;
    QString done;
    // Whether it runs for this entry (the option is ticked and the further condition holds).
    std::function<bool(const EditJob&, const EditEntry&)> applies;
    // Its runs; returns a failure text to show instead of the done-text, or empty. Not set for
    // steps whose passes are not part of this program yet.
    std::function<QString(EditJob&, EditEntry&)> run;
};

// The order of the steps, as one table.
const QList<EditStep>& EditSteps();

// The checks made before a job starts; the message of the first that fails, or empty. Fixes
// what the job would otherwise trip over (a font size below 1 becomes 35).
QString EditStartProblem(EditOptions& options, QString* focusControl = nullptr);

// Turns every entry into a new video through the ticked options, one entry after the other.
class EditJob
{
public:
    EditJob(ToolRunner& runner, JobView& view, const StopFlag& stopRequested);

    QList<EditEntryResult> Run(const QStringList& sources, const EditSettings& settings);

    // The hand-off every pass obeys: it reads the current slot and writes the other one.
    void GuardedPass(EditEntry& entry, const ToolCommand& command);
    void FallbackPass(EditEntry& entry, const ToolCommand& primary, const ToolCommand& fallback);
    // A command with the entry's input and output and the options put in.
    ToolCommand Pass(const EditEntry& entry, const QString& pattern) const;

    const EditOptions& options() const { return m_settings.options; }
    ToolRunner& runner() { return m_runner; }

private:
    EditEntryResult editOne(int row, const QString& source);
    bool transcode(EditEntry& entry, QString* consoleText);
    QString FinalSave(EditEntry& entry, EditEntryResult& result);
    void CoverSave(const QString& input, const QString& output);
    bool run(const ToolCommand& command, const ProgressCallback& progress = {});

    ToolRunner& m_runner;
    JobView& m_view;
    const StopFlag& m_stopRequested;
    EditSettings m_settings;
    int m_row = 0;
};
