/*
 * Merges each unit of a first list with each unit of a second list into one new video. A unit is
 * one row or, when its list is joined whole, all of its rows in order. buildUnit re-encodes each
 * row of a unit to H.264/AAC Matroska at a common picture size and concatenates the parts by
 * stream copy. Run then joins the two units, plainly or with a cross-fade, and saves the result to
 * its planned path. Second-list units are built once per picture size and reused. Output index
 * (i−1)·unitsB + (j−1) ties Run's results to the order of PlanMergeOutputs.
 */
#include "mergejob.h"

#include "jobs/joblogbook.h"
#include "tool/consoleparser.h"
#include "tool/fileops.h"
#include "tool/mediaprobe.h"
#include "tool/textops.h"
#include "tool/workspace.h"
#include "transitiontable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>

// Builds a list for the tool's concat reader, one quoted line per part with CRLF endings. For
// example, it's becomes 'it'\''s'.
QString ConcatList(const QStringList& paths)
{
    QString text;
    for (QString path : paths) {
        // Inside single quotes a quote is closed, escaped and opened again.
        path.replace(u'\'', QStringLiteral("'\\''"));
        text += QStringLiteral("file '") + path + QStringLiteral("'\r\n");
    }
    return text;
}

// Chops the title one UTF-16 unit at a time until the whole name fits in 250 UTF-8 bytes, and
// drops a left-over high surrogate so that a pair is never split. For example, with prefix "1_2_"
// and suffix ".mp4" (4 bytes each), 242 bytes remain for the title, which keeps 80 CJK characters
// of 3 bytes each. If the prefix and suffix alone are too long, the title becomes empty and the
// name stays over the limit.
QString FitFileName(const QString& prefix, const QString& title, const QString& suffix)
{
    // 255 bytes is the longest name most file systems take; room is left for " (99)".
    constexpr qsizetype kMostBytes = 255 - 5;
    QString fitted = title;
    while (!fitted.isEmpty() && (prefix + fitted + suffix).toUtf8().size() > kMostBytes) {
        fitted.chop(1);
        if (!fitted.isEmpty() && fitted.back().isHighSurrogate())
            fitted.chop(1);
    }
    return prefix + fitted + suffix;
}

namespace {
int UnitCount(bool joinAll, qsizetype rows)
{
    // A joined list is one unit, or none when it is empty; otherwise each row is its own unit.
    return joinAll ? (rows == 0 ? 0 : 1) : static_cast<int>(rows);
}

// The unit number starts at 1. A joined list returns all of its rows whatever the unit number is.
QList<int> RowsOfUnit(bool joinAll, qsizetype rows, int unit)
{
    QList<int> result;
    if (joinAll) {
        for (int row = 0; row < rows; ++row)
            result << row;
    } else {
        result << unit - 1;
    }
    return result;
}
} // namespace

PlannedOutputs PlanMergeOutputs(const QStringList& first, const QStringList& second,
                                const MergeSettings& settings)
{
    QString folder = settings.saveFolder;
    if (folder.endsWith(u'/'))
        folder.chop(1);
    // Names are planned in the same i-major order in which Run computes its output index, so
    // planned.paths[index] belongs to output (i, j). For example, 2 rows in the first list and 3
    // joined rows in the second give "1_1_<row 1 title>" and "2_1_<row 2 title>".
    OutputNames names(first + second, settings.existing);
    PlannedOutputs planned;
    const int unitsA = UnitCount(settings.joinAllFirst, first.size());
    const int unitsB = UnitCount(settings.joinAllSecond, second.size());
    for (int i = 1; i <= unitsA; ++i) {
        for (int j = 1; j <= unitsB; ++j) {
            const QString source =
                settings.titleFrom == MergeSettings::TitleFrom::First
                    ? first[RowsOfUnit(settings.joinAllFirst, first.size(), i).first()]
                    : second[RowsOfUnit(settings.joinAllSecond, second.size(), j).first()];
            names.plan(planned, folder + u'/' +
                                    FitFileName(QStringLiteral("%1_%2_").arg(i).arg(j),
                                                FileNameOf(source, WithExtension::No),
                                                u'.' + settings.targetFormat));
        }
    }
    return planned;
}

MergeJob::MergeJob(ToolRunner& runner, MergeView& view, StopToken stop)
    : m_runner(runner), m_view(view), m_stop(std::move(stop)), m_runs(runner)
{
}

ToolCommand MergeJob::command(const QString& pattern) const
{
    ToolCommand made(pattern);
    made.setOptions(QStringLiteral("opts"), m_settings.globalToolOptions);
    return made;
}

// An empty size means the unit keeps the size of its own first encoded part. A size is returned
// only when an orientation is forced and the first source's displayed shape disagrees with it.
QSize MergeJob::canvasOf(const QString& firstSource)
{
    using Orientation = MergeSettings::Orientation;
    if (m_settings.orientation == Orientation::FollowFirst)
        return {};
    QString console;
    ProbeDuration(m_runner, m_settings.globalToolOptions, firstSource, &console);
    const StreamFacts* video = InputFactsOf(console).firstVideo();
    const QSize shown = video ? video->displaySize() : QSize();
    if (shown.isEmpty())
        return {}; // its own size, as the encode finds it (or its failure)
    const bool portrait = shown.height() > shown.width();
    const bool turn =
        (m_settings.orientation == Orientation::Landscape && portrait) ||
        (m_settings.orientation == Orientation::Portrait && shown.width() > shown.height());
    if (!turn)
        return {};
    // Width and height are swapped and rounded down to even numbers. For example, a 1081×1921
    // source under Landscape gives 1920×1080.
    return QSize(shown.height() / 2 * 2, shown.width() / 2 * 2);
}

bool MergeJob::encode(MediaFacts* facts, const QString& source, const QString& target, QSize size)
{
    QString console;
    // This is kept so that buildUnit can show the row's duration even when the encode fails.
    m_probedDuration = ProbeDuration(m_runner, m_settings.globalToolOptions, source, &console);
    *facts = InputFactsOf(console);
    if (!facts->hasVideo()) {
        m_runs.failReading(console,
                           QCoreApplication::translate("MergeJob", "没有视频画面：") + source);
        return false;
    }
    // Every unit is the first one's size with square pixels; the first one keeps its own,
    // upright (the tool turns a phone's picture by its flag), made even for H.264. A unit of
    // another shape is fitted inside that size and padded, never stretched.
    const QString scale =
        size.isEmpty()
            ? QStringLiteral("scale=trunc(iw/2)*2:trunc(ih/2)*2,setsar=1:1")
            : QStringLiteral("scale=%1:%2:force_original_aspect_ratio=decrease:force_divisible_"
                             "by=2,pad=%1:%2:(ow-iw)/2:(oh-ih)/2,setsar=1:1")
                  .arg(size.width())
                  .arg(size.height());
    // The sound is made exactly as long as the picture (padded with silence or cut), so that
    // every later join keeps the two together.
    // The tool counts every stream from the earliest start: the picture ends at its end there.
    const double picture =
        ProbeStreamEnds(m_runner.proberPath(), source, m_runner.stopToken()).video;
    // The sound is padded with silence and trimmed at the end of the picture. When that end is
    // unknown, -shortest stops the output at the picture instead.
    const QString fit = picture > 0 ? QStringLiteral("-af apad,atrim=end=") + FilterSeconds(picture)
                                    : QStringLiteral("-af apad -shortest");
    // "0:V:0" picks the first video stream that is not an attached picture. A source without sound
    // gets a silent stereo 44.1 kHz track as its second input.
    ToolCommand made = command(
        facts->hasAudio()
            ? QStringLiteral(
                  R"({opts} -i "{src}" -map 0:V:0 -map 0:a:0 -vf {scale} -vcodec h264 -pix_fmt yuv420p {fit} -c:a aac -ar 44100 -ac 2 -y "{out}")")
            : QStringLiteral(
                  R"({opts} -i "{src}" -f lavfi -i anullsrc=r=44100:cl=stereo -map 0:V:0 -map 1:a -shortest -vf {scale} -vcodec h264 -pix_fmt yuv420p -c:a aac -y "{out}")"));
    made.set(QStringLiteral("src"), source)
        .set(QStringLiteral("out"), target)
        .set(QStringLiteral("scale"), scale)
        .setOptions(QStringLiteral("fit"), fit);
    // The expected length is the picture's end, or else the container duration clamped at 0.
    return m_runs.run(
        made, target,
        OutputExpectation{true, true,
                          picture > 0 ? picture : std::max(0.0, facts->durationSeconds)});
}

bool MergeJob::join(const QStringList& parts, const QString& folder, const QString& name,
                    double seconds, const QString& target)
{
    const QString list = folder + name;
    QFile file(list);
    // Truncate replaces any list left by an earlier join in the same folder. Stream copy works
    // only because every part was encoded with the same settings.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(ConcatList(parts).toUtf8()) < 0) {
        m_runs.fail(OutputFault::NoFile,
                    QCoreApplication::translate("MergeJob", "无法写入 ") + list);
        return false;
    }
    file.close();
    ToolCommand made =
        command(QStringLiteral(R"({opts} -f concat -safe 0 -i "{list}" -c copy -y "{out}")"));
    made.set(QStringLiteral("list"), list).set(QStringLiteral("out"), target);
    return m_runs.run(made, target, OutputExpectation{true, true, seconds});
}

// Each row is encoded to folder + prefix + (row+1) + ".mkv", and each part's length is added to
// unit->seconds. When no size is given, the first part fixes it for the rest.
bool MergeJob::buildUnit(Unit* unit, const QStringList& sources, QList<int> rows,
                         MergeView::List list, const QString& folder, const QString& prefix,
                         QSize size)
{
    unit->rows = rows;
    unit->seconds = 0;
    QStringList parts;
    for (const int row : rows) {
        const QString part = folder + prefix + QString::number(row + 1) + QStringLiteral(".mkv");
        MediaFacts facts;
        const bool ok = encode(&facts, sources[row], part, size);
        // The probed duration is shown even when the encode failed.
        m_view.setDuration(list, row, m_probedDuration);
        if (!ok) {
            // The reason names the source that caused it.
            if (const QString reason = m_runs.lastVerdict().reason; !reason.contains(sources[row]))
                m_runs.setReason(QFileInfo(sources[row]).fileName() +
                                 QCoreApplication::translate("MergeJob", "：") + reason);
            return false;
        }
        const MediaFacts made = OutputFactsOf(m_runs.lastRun().outputText);
        // The first part's coded size becomes the unit's size, which later parts and the second
        // list's unit are then fitted to.
        if (size.isEmpty() && made.hasVideo()) {
            size = made.firstVideo()->codedSize;
            unit->size = size;
        }
        // The first part's rate times the transition, whatever size the unit was made at.
        if (unit->frameRate.isEmpty() && made.hasVideo())
            unit->frameRate = made.firstVideo()->exactFrameRate();
        // A cross-fade is timed by the picture, which the tool's last time does not tell apart
        // from the sound.
        const double picture =
            ProbeStreamEnds(m_runner.proberPath(), part, m_runner.stopToken()).videoLength;
        // The tool's last reported time is the fallback when the probe finds no picture length.
        unit->seconds +=
            picture > 0 ? picture : std::max(0.0, LastTimeSecondsOf(m_runs.lastRun().outputText));
        parts << part;
    }
    unit->size = size;
    // A single part is used as it is, with no concat run.
    if (parts.size() == 1) {
        unit->file = parts.first();
        return true;
    }
    unit->file = folder + prefix + QStringLiteral("output.mkv");
    return join(parts, folder, prefix + QStringLiteral("filelist.txt"), unit->seconds, unit->file);
}

bool MergeJob::transitionJoin(const Unit& first, const Unit& second, const QString& folder,
                              const QString& joined, double* seconds, QString* note)
{
    // When the fade is plain, the units are too short to overlap. They are then joined without a
    // fade, and a note names the shorter one.
    const CrossFade fade = CrossFadeOf(first.seconds, second.seconds, 1.0);
    if (fade.isPlain()) {
        *note = QCoreApplication::translate("MergeJob", "视频太短，无法添加转场，已直接合并：") +
                (first.seconds < second.seconds ? first.title : second.title);
        *seconds = first.seconds + second.seconds;
        return join({first.file, second.file}, folder, QStringLiteral("list.txt"), *seconds,
                    joined);
    }
    // Both pictures at one rate and time base, as the cross-fade requires; the sound is
    // cross-faded over the same overlap, so the second video is heard as it is seen.
    const QString rate = first.frameRate.isEmpty() ? QStringLiteral("25") : first.frameRate;
    const QString graph =
        QStringLiteral("[0:v]fps=%1,setpts=PTS-STARTPTS,settb=AVTB[a];[1:v]fps=%1,setpts=PTS-"
                       "STARTPTS,settb=AVTB[b];")
            .arg(rate) +
        CrossFadeGraph(QStringLiteral("a"), QStringLiteral("b"),
                       TransitionName(m_settings.transitionIndex), fade, QStringLiteral("[v]")) +
        QStringLiteral(";[0:a][1:a]acrossfade=d=%1[s]").arg(FilterSeconds(fade.duration));
    ToolCommand fadeRun = command(QStringLiteral(
        R"({opts} -i "{a}" -i "{b}" -filter_complex "{graph}" -map [v] -map [s] -c:v libx264 -pix_fmt yuv420p -c:a aac -y "{out}")"));
    fadeRun.set(QStringLiteral("a"), first.file)
        .set(QStringLiteral("b"), second.file)
        .set(QStringLiteral("graph"), graph)
        .set(QStringLiteral("out"), joined);
    *seconds = fade.offset + second.seconds;
    // The longest run of an output: the row and the bar follow it.
    RunProgress progress(&m_view, SecondsToClock(static_cast<qint64>(*seconds)));
    return m_runs.run(fadeRun, joined, OutputExpectation{true, true, *seconds},
                      progress.callback());
}

bool MergeJob::save(const QString& joined, double seconds, const PlannedOutput& output, bool cover,
                    const QString& folder, PlacedOutput* placed)
{
    // saveThrough hands the lambda a work path for the planned output and reports where the file
    // finally went through `placed`.
    const OutputExpectation expected{true, true, seconds};
    return m_runs.saveThrough(
        output, m_settings.targetFormat,
        [&](const QString& work) {
            // An MP4 with a transition carries the picture at one second as its cover.
            if (cover) {
                return m_runs.coverSave(joined, seconds, folder + QStringLiteral("cover.jpg"), work,
                                        expected, m_view);
            }
            RunProgress progress(&m_view, SecondsToClock(static_cast<qint64>(seconds)));
            // The joins made AAC sound once; every target but wmv holds it as it is.
            ToolCommand final =
                command(m_settings.targetFormat == u"wmv"
                            ? QStringLiteral(R"({opts} -i "{in}" -vcodec copy -y "{out}")")
                            : QStringLiteral(R"({opts} -i "{in}" -c copy -y "{out}")"));
            final.set(QStringLiteral("in"), joined).set(QStringLiteral("out"), work);
            if (!m_runs.run(final, work, expected, progress.callback()))
                return false;
            m_view.setRunPercent(100);
            return true;
        },
        placed);
}

MergeOutputResult MergeJob::failed(MergeOutputResult result)
{
    // A stop request turns the result into Stopped rather than Failed. The log is the failure log
    // of the last run in m_runs.
    result.status = m_stop.endRequested() ? RunStatus::Stopped : MergeStatus::Failed;
    result.outcome = m_stop.endRequested() ? EntryOutcome::Stopped : EntryOutcome::Failed;
    result.log = m_runs.failureLog();
    return result;
}

QList<MergeOutputResult> MergeJob::Run(const QStringList& first, const QStringList& second,
                                       const MergeSettings& settings)
{
    // Every first-list unit is run, with names planned for the full set of outputs.
    QList<int> units;
    for (int i = 1; i <= UnitCount(settings.joinAllFirst, first.size()); ++i)
        units << i;
    return Run(first, second, settings, units, PlanMergeOutputs(first, second, settings));
}

// firstUnits may name only some first units, while the output index and batch total still count
// every output, so the planned paths stay aligned.
QList<MergeOutputResult> MergeJob::Run(const QStringList& first, const QStringList& second,
                                       const MergeSettings& settings, const QList<int>& firstUnits,
                                       const PlannedOutputs& planned)
{
    m_settings = settings;
    QList<MergeOutputResult> results;
    const int unitsB = UnitCount(settings.joinAllSecond, second.size());
    const int outputs = UnitCount(settings.joinAllFirst, first.size()) * unitsB;
    if (outputs == 0)
        return results;
    // If this folder cannot be made, every output not marked as skipped fails.
    const WorkFolder unitFolder(settings.runDirectory, QStringLiteral("v_temp1"));
    JobLogBook logs(settings.logsFolder, QStringLiteral("merge"));
    struct BuiltUnit
    {
        Unit unit;
        bool ok = false;
        RunResult run;
        OutputVerdict verdict;
    };
    // Keyed by second-unit number and picture size, for example "2_1920x1080" for unit 2 at
    // 1920×1080.
    QHash<QString, BuiltUnit> secondUnits;
    const auto rowsOf = [](bool all, qsizetype count, int unit) {
        return RowsOfUnit(all, count, unit);
    };
    const auto report = [&](const MergeOutputResult& result, const Unit& a, const Unit& b) {
        results << result;
        if (!result.succeeded) {
            // The log names the sources the output was to be made of.
            QStringList sources;
            for (const int row : a.rows)
                sources << first.value(row);
            for (const int row : b.rows)
                sources << second.value(row);
            logs.write(static_cast<int>(results.size()) - 1,
                       sources.join(QStringLiteral(" + ")) +
                           QCoreApplication::translate("MergeJob", "（新视频：") + result.output +
                           QCoreApplication::translate("MergeJob", "）"),
                       result.log);
            for (const int row : b.rows)
                m_view.setOutputFailed(MergeView::List::Second, row, result.status, result.log);
            for (const int row : a.rows)
                m_view.setOutputFailed(MergeView::List::First, row, result.status, result.log);
        }
        m_view.outputFinished(result);
    };

    for (const int i : firstUnits) {
        Unit a;
        const QList<int> rowsA = rowsOf(settings.joinAllFirst, first.size(), i);
        a.title = FileNameOf(first[rowsA.first()], WithExtension::No);
        // The first unit is built once per i; if it fails, each of its j outputs is reported as
        // failed.
        const bool firstOk = unitFolder.isValid() &&
                             buildUnit(&a, first, rowsA, MergeView::List::First, unitFolder.path(),
                                       QStringLiteral("a"), canvasOf(first[rowsA.first()]));
        for (int j = 1; j <= unitsB; ++j) {
            const int index = (i - 1) * unitsB + (j - 1);
            m_view.setBatch(index + 1, outputs);
            m_view.setRunPercent(0);
            const QList<int> rowsB = rowsOf(settings.joinAllSecond, second.size(), j);
            Unit b;
            b.rows = rowsB;
            b.title = FileNameOf(second[rowsB.first()], WithExtension::No);
            MergeOutputResult result;
            result.first = i;
            result.second = j;
            result.index = index;
            result.output = planned.paths.value(index);
            m_view.outputStarted(index, result.output);
            // Skipped outputs are reported as successes, so their rows are not marked as failed.
            if (planned.skipped.value(index)) {
                // An output from before the job, which the user asked to keep.
                result.succeeded = true;
                result.status = MergeStatus::Skipped;
                result.outcome = EntryOutcome::Skipped;
                report(result, a, b);
                continue;
            }
            if (!firstOk) {
                report(failed(result), a, b);
                continue;
            }
            // A second video is made once for each picture size it is needed at, and every
            // output that uses it takes the same unit.
            const QString key =
                QStringLiteral("%1_%2x%3").arg(j).arg(a.size.width()).arg(a.size.height());
            if (!secondUnits.contains(key)) {
                BuiltUnit built;
                built.ok = buildUnit(&built.unit, second, rowsB, MergeView::List::Second,
                                     unitFolder.path(), QStringLiteral("b") + key + u'_', a.size);
                built.run = m_runs.lastRun();
                built.verdict = m_runs.lastVerdict();
                secondUnits.insert(key, built);
            }
            const BuiltUnit& builtB = secondUnits[key];
            // Rows and title are set again after copying the cached unit.
            b = builtB.unit;
            b.rows = rowsB;
            b.title = FileNameOf(second[rowsB.first()], WithExtension::No);
            if (!builtB.ok) {
                // This brings back the cached build's run and verdict, so failed() takes the log
                // of that build rather than of a later run.
                m_runs.restore(builtB.run, builtB.verdict);
                report(failed(result), a, b);
                continue;
            }
            // Each output gets its own pair folder, so its list, cover and joined file start
            // fresh.
            const WorkFolder pairFolder(settings.runDirectory, QStringLiteral("v_temp2"));
            const QString pair = pairFolder.path();
            const QString joined = pair + QStringLiteral("joined.mkv");
            double seconds = a.seconds + b.seconds;
            QString note;
            bool ok = pairFolder.isValid();
            if (ok && settings.transition)
                ok = transitionJoin(a, b, pair, joined, &seconds, &note);
            else if (ok)
                ok = join({a.file, b.file}, pair, QStringLiteral("list.txt"), seconds, joined);
            PlacedOutput placed;
            if (ok)
                ok = save(joined, seconds, planned.at(index),
                          settings.transition && settings.targetFormat == u"mp4", pair, &placed);
            if (ok) {
                result.output = placed.path;
                result.note = JoinedNotes(note, placed.note);
                result.succeeded = true;
                result.status = RunStatus::Done;
                result.outcome = EntryOutcome::Done;
                report(result, a, b);
            } else {
                report(failed(result), a, b);
            }
            // A stop request ends the run after the output in progress; the outputs already made
            // are kept in results.
            if (m_stop.stopRequested())
                return results;
        }
        if (m_stop.stopRequested())
            break;
    }
    return results;
}
