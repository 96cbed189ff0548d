/*
 * Implements CheckedRuns. Each run, fail or restore overwrites the single kept last run and
 * verdict, so a failed entry reports the step that set them last. run leaves the output judging to
 * RunAndCheck and adds only passing runs' console text to the damage record. saveThrough writes
 * into a reserved temporary file and places it over the planned output. coverSave chains two runs:
 * a frame grab, then a stream copy that attaches the frame as the cover.
 */
#include "checkedruns.h"

#include "tool/fileops.h"
#include "tool/mediafacts.h"

#include <QCoreApplication>
#include <QFileInfo>

bool CheckedRuns::run(const ToolCommand& command, const QString& output,
                      const OutputExpectation& expected, const ProgressCallback& progress)
{
    // RunAndCheck fills m_lastRun through the pointer.
    m_lastVerdict =
        RunAndCheck(m_runner, command.arguments(), output, expected, progress, &m_lastRun);
    // A failed run's console is left out of the damage record.
    if (m_lastVerdict.ok())
        m_damage.add(m_lastRun.outputText);
    return m_lastVerdict.ok();
}

void CheckedRuns::fail(OutputFault fault, const QString& reason)
{
    // Clearing the run keeps a failure that happens before any run from showing the previous
    // command's console.
    m_lastRun = {};
    m_lastVerdict = {fault, reason};
}

void CheckedRuns::failReading(const QString& console, const QString& otherwise)
{
    const QStringList errors = ErrorLinesOf(console);
    fail(OutputFault::NoFile, errors.isEmpty() ? otherwise : ExplainedErrors(errors));
    // The look's console is what the log shows.
    m_lastRun.outputText = console;
}

void CheckedRuns::restore(const RunResult& run, const OutputVerdict& verdict)
{
    m_lastRun = run;
    m_lastVerdict = verdict;
}

bool CheckedRuns::saveThrough(const PlannedOutput& output, const QString& extension,
                              const std::function<bool(const QString& work)>& write,
                              PlacedOutput* placed)
{
    const QString folder = QFileInfo(output.path).absolutePath();
    EnsureFolder(folder);
    const QString work = ReserveTemporaryFile(folder, extension);
    // An empty path means no file could be reserved. The reason names the folder.
    if (work.isEmpty()) {
        fail(OutputFault::NoFile, QCoreApplication::translate("EditJob", "无法在 ") + folder +
                                      QCoreApplication::translate("EditJob", " 中写入文件"));
        return false;
    }
    bool saved = write(work);
    if (saved) {
        *placed = PlaceOutput(work, output);
        // The verdict is set directly rather than through fail, so the write's last run stays in
        // place for the log.
        if (!placed->ok) {
            m_lastVerdict = {OutputFault::WriteError,
                             QCoreApplication::translate("EditJob", "无法把结果改名为 ") +
                                 placed->path};
            saved = false;
        }
    }
    // A failed write or placement leaves no temporary file behind.
    if (!saved)
        DeleteFileAt(work);
    return saved;
}

bool CheckedRuns::coverSave(const QString& input, double seconds, const QString& picture,
                            const QString& output, const OutputExpectation& expected, JobView& view)
{
    // A picture left from an earlier entry must not be taken for this one.
    DeleteFileAt(picture);
    view.setRunPercent(20);
    ToolCommand grab(QStringLiteral(R"( -ss {at} -i "{in}" -frames:v 1 -f image2 -y "{jpg}")"));
    // Seeks to 1 s only when the clip is longer than 1.5 s, otherwise takes the first frame.
    grab.set(QStringLiteral("at"), seconds > 1.5 ? QStringLiteral("1") : QStringLiteral("0"))
        .set(QStringLiteral("in"), input)
        .set(QStringLiteral("jpg"), picture);
    if (!run(grab, picture, {}))
        return false;
    view.setRunPercent(30);
    // -map 1 -map 0 puts the picture first, -c copy avoids re-encoding, and the disposition marks
    // stream 0 as the attached cover.
    ToolCommand withCover(QStringLiteral(
        R"( -i "{in}" -i "{jpg}" -map 1 -map 0 -c copy -disposition:0 attached_pic -y "{out}")"));
    withCover.set(QStringLiteral("in"), input)
        .set(QStringLiteral("jpg"), picture)
        .set(QStringLiteral("out"), output);
    if (!run(withCover, output, expected))
        return false;
    view.setRunPercent(100);
    return true;
}
