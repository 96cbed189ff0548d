#include "editpreview.h"

#include "jobs/edit/editcontrols.h"
#include "jobs/edit/overlaypasses.h"
#include "jobs/edit/picturepasses.h"
#include "jobs/edit/picturesizeparse.h"
#include "runner/fileops.h"
#include "runner/mediafacts.h"
#include "runner/mediaprobe.h"
#include "runner/outputcheck.h"
#include "runner/textops.h"
#include "runner/toolrunner.h"

#include <QDir>

#include <algorithm>
#include <cmath>

using namespace EditControl;

namespace {

// A view that only keeps what the one entry of a preview says.
struct PieceView : JobView
{
    void setBatch(int, int) override {}
    void setRowStatus(int, const QString&) override {}
    void setRunPercent(int) override {}
};

double SpeedOf(const EditOptions& options)
{
    const double factor =
        options.isTicked(kSpeedBox) ? ParseNumber(options.value(kSpeedFactor)) : 1.0;
    return factor > 0 ? factor : 1.0;
}

QSize PictureSizeOfFile(ToolRunner& runner, const QString& globalOptions, const QString& path)
{
    QString console;
    ProbeDuration(runner, globalOptions, path, &console);
    return PictureSizeParse(console);
}

} // namespace

PreviewSpan PreviewSpanOf(const EditOptions& options, double sourceSeconds, const QString& rate,
                          double start, double seconds, double startShare)
{
    const Trim trim = TrimOf(options, sourceSeconds);
    const double skipped = trim.applies ? trim.start : 0;
    const double kept = trim.applies ? trim.kept : sourceSeconds;
    const double pace = SpeedOf(options);
    const double outputLength = kept * pace;
    PreviewSpan span;
    span.seconds = std::max(0.0, std::min(seconds, outputLength));
    const double share = startShare < 0 ? 1.0 / 3 : std::min(startShare, 1.0);
    double wanted = start < 0 ? outputLength * share : start;
    wanted = std::clamp(wanted, 0.0, std::max(0.0, outputLength - span.seconds));
    // On a picture of the source, so the piece's pictures are the whole output's pictures.
    const double perSecond = PicturesPerSecond(rate);
    const double sourceStart = std::round((skipped + wanted / pace) * perSecond) / perSecond;
    span.sourceStart = std::max(skipped, sourceStart);
    span.outputStart = (span.sourceStart - skipped) * pace;
    span.sourceSeconds = span.seconds / pace;
    return span;
}

PreviewPiece RenderPreview(ToolRunner& runner, const PreviewRequest& request, const StopFlag& end)
{
    PreviewPiece piece;
    const EditOptions& options = request.settings.options;
    const QString globalOptions = options.GlobalToolOptions();
    QString console;
    const QString duration = ProbeDuration(runner, globalOptions, request.source, &console);
    const MediaFacts facts = InputFactsOf(console);
    if (duration.isEmpty() || !facts.hasVideo()) {
        piece.status = EditStatus::TranscodeFailed;
        piece.log.reason = duration.isEmpty() ? QStringLiteral("无法读取源文件")
                                              : QStringLiteral("只能预览有画面的视频");
        piece.log.console = console;
        return piece;
    }
    piece.sourceSize = PictureSizeParse(console);
    const QString rate = facts.firstVideo()->exactFrameRate();
    const PreviewSpan span = PreviewSpanOf(options, TimeTextToSeconds(duration), rate,
                                           request.start, request.seconds, request.startShare);
    piece.outputStart = span.outputStart;
    piece.seconds = span.seconds;
    piece.sourceStart = span.sourceStart;
    piece.sourcePace = 1.0 / SpeedOf(options);

    const QString folder = QDir::cleanPath(request.folder) + u'/';
    const QString work = request.workFolder.isEmpty()
                             ? folder + QStringLiteral("work/")
                             : QDir::cleanPath(request.workFolder) + u'/';
    EnsureFolder(work);
    // The piece of the source, cut losslessly (every picture as the source has it, upright)
    // and named as the source, so the edited piece gets the source's name.
    const QString cut = work + FileNameOf(request.source, WithExtension::No) +
                        QStringLiteral(".preview.mkv");
    QStringList arguments = globalOptions.split(u' ', Qt::SkipEmptyParts);
    arguments << QStringLiteral("-ss") << NumberText(span.sourceStart) << QStringLiteral("-i")
              << ToolInputPath(request.source) << QStringLiteral("-t")
              << NumberText(span.sourceSeconds) << QStringLiteral("-map") << QStringLiteral("0:v:0")
              << QStringLiteral("-map") << QStringLiteral("0:a:0?") << QStringLiteral("-c:v")
              << QStringLiteral("libx264") << QStringLiteral("-qp") << QStringLiteral("0")
              << QStringLiteral("-preset") << QStringLiteral("ultrafast") << QStringLiteral("-c:a")
              << QStringLiteral("flac") << QStringLiteral("-y") << cut;
    const RunResult cutRun = runner.RunTool(arguments);
    if (!cutRun.succeeded() || !FileExists(cut)) {
        piece.status = EditStatus::TranscodeFailed;
        piece.log = EntryLog::Of(cutRun, QStringLiteral("没能截取预览片段"));
        RemoveFolderTree(work);
        return piece;
    }

    EditSettings settings = request.settings;
    // The cut is the part of the whole output the piece shows: the trims are in it already.
    settings.options.setTicked(kTrimHeadBox, false);
    settings.options.setTicked(kTrimTailBox, false);
    if (settings.options.isTicked(kRandomTransitionBox)) {
        settings.options.setTicked(kRandomTransitionBox, false);
        piece.notes << QStringLiteral("随机转场的位置每次都不同，预览里不显示");
    }
    settings.outputOffset = span.outputStart;
    settings.singlePass = true;
    settings.saveFolder = folder;
    settings.workFolder = work + QStringLiteral("passes/");
    settings.logsFolder.clear();
    settings.scanRoots.clear();
    settings.keepTree = false;
    settings.existing = ExistingFiles::Overwrite;
    PieceView view;
    EditJob job(runner, view, end);
    const QList<EditEntryResult> results = job.Run({cut}, settings);
    RemoveFolderTree(work);
    const EditEntryResult result = results.value(0);
    piece.status = result.status;
    piece.log = result.log;
    piece.path = result.output;
    piece.ok = result.succeeded && FileExists(result.output);
    if (piece.ok)
        piece.outputSize = PictureSizeOfFile(runner, globalOptions, piece.path);
    return piece;
}
