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
    const double pace = SpeedFactorOf(options);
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

PreviewPiece RenderPreview(ToolRunner& runner, const PreviewRequest& request, const StopToken& end)
{
    PreviewPiece piece;
    if (request.folder.isEmpty() || QDir::isRelativePath(request.folder)) {
        // Its work files are removed afterwards: only ever below a whole path.
        piece.status = EditStatus::TranscodeFailed;
        piece.log.reason = QStringLiteral("预览片段没有可以保存的位置");
        return piece;
    }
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
    const double sourceSeconds = std::max(0.0, facts.durationSeconds) > 0
                                     ? facts.durationSeconds
                                     : TimeTextToSeconds(duration);
    const PreviewSpan span = PreviewSpanOf(options, sourceSeconds, rate, request.start,
                                           request.seconds, request.startShare);
    piece.outputStart = span.outputStart;
    piece.seconds = span.seconds;
    piece.sourceStart = span.sourceStart;
    piece.sourcePace = 1.0 / SpeedFactorOf(options);

    const QString folder = QDir::cleanPath(request.folder) + u'/';
    const QString work = request.workFolder.isEmpty() ? folder + QStringLiteral("work/")
                                                      : QDir::cleanPath(request.workFolder) + u'/';
    EditSettings settings = request.settings;
    // The piece is the job's own trim of the source (in the single encode, the input's seek):
    // the part of the whole output the piece shows, and no extra encode to cut it out.
    settings.options.setTicked(kTrimHeadBox, span.sourceStart > 0);
    settings.options.setValue(kTrimHeadSeconds, NumberText(span.sourceStart));
    const double tail = sourceSeconds - span.sourceStart - span.sourceSeconds;
    settings.options.setTicked(kTrimTailBox, tail > 0);
    settings.options.setValue(kTrimTailSeconds, NumberText(std::max(0.0, tail)));
    if (settings.options.isTicked(kRandomTransitionBox)) {
        settings.options.setTicked(kRandomTransitionBox, false);
        piece.notes << QStringLiteral("随机转场的位置每次都不同，预览里不显示");
    }
    settings.outputOffset = span.outputStart;
    settings.singlePass = true;
    settings.quickEncode = true;
    // Into the folder itself (a rename there is one step); a file of that name already there
    // is never replaced, the piece then gets a free name before its own.
    settings.saveFolder = folder;
    settings.workFolder = work + QStringLiteral("passes/");
    settings.logsFolder.clear();
    settings.scanRoots.clear();
    settings.keepTree = false;
    settings.existing = ExistingFiles::Rename;
    PieceView view;
    EditJob job(runner, view, end);
    const EditEntryResult result = job.Run({request.source}, settings).value(0);
    piece.status = result.status;
    piece.log = result.log;
    // Named for what it is, beside any earlier piece of the same source (replaced).
    const QString named = folder + FileNameOf(request.source, WithExtension::No) +
                          QStringLiteral(".preview.") + settings.targetFormat;
    piece.ok = result.succeeded && FileExists(result.output) && ReplaceFile(result.output, named);
    RemoveFolderTree(work);
    if (piece.ok)
        piece.path = named;
    else if (result.succeeded)
        piece.log.reason = QStringLiteral("无法把预览片段放到 ") + folder;
    if (piece.ok)
        piece.outputSize = PictureSizeOfFile(runner, globalOptions, piece.path);
    return piece;
}
