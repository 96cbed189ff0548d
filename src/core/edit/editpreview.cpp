#include "editpreview.h"

#include "editcontrols.h"
#include "filtergraphs.h"
#include "picturepasses.h"
#include "picturesizeparse.h"
#include "tool/fileops.h"
#include "tool/mediafacts.h"
#include "tool/mediaprobe.h"
#include "tool/outputcheck.h"
#include "tool/textops.h"
#include "tool/toolrunner.h"

#include <QCoreApplication>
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

// How long the whole output of a video of this length is with these options.
double OutputSecondsOf(const EditOptions& options, double sourceSeconds)
{
    const Trim trim = TrimOf(options, sourceSeconds);
    return (trim.applies ? trim.kept : sourceSeconds) * SpeedFactorOf(options);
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
    // On a picture of the source, so the piece's pictures are the whole output's pictures; and,
    // where the speed changes the times, on a picture of the output too (a piece that starts
    // between two of them shows each of its pictures a picture off).
    const double perSecond = PicturesPerSecond(rate);
    const double outputPerSecond = PicturesPerSecond(OutputRateOf(options, rate));
    const auto offOutputPicture = [&](qint64 picture) {
        const double outputPictures = (picture / perSecond - skipped) * pace * outputPerSecond;
        return std::abs(outputPictures - std::round(outputPictures));
    };
    const qint64 wantedPicture = std::llround((skipped + wanted / pace) * perSecond);
    qint64 picture = wantedPicture;
    const double latest = skipped + std::max(0.0, outputLength - span.seconds) / pace;
    // A speed such as 1.1 meets both every ten pictures; a rate change may never meet both, and
    // then the nearest within a second will do.
    const qint64 searched = std::max<qint64>(1, std::llround(perSecond));
    for (qint64 next = wantedPicture;
         next < wantedPicture + searched && next / perSecond <= latest &&
         offOutputPicture(picture) > 1e-6;
         ++next) {
        if (offOutputPicture(next) < offOutputPicture(picture))
            picture = next;
    }
    span.sourceStart = std::max(skipped, picture / perSecond);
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
        piece.log.reason = QCoreApplication::translate("EditPreview", "预览片段没有可以保存的位置");
        return piece;
    }
    const EditOptions& options = request.settings.options;
    const QString globalOptions = options.GlobalToolOptions();
    QString console;
    const QString duration = ProbeDuration(runner, globalOptions, request.source, &console);
    const MediaFacts facts = InputFactsOf(console);
    if (duration.isEmpty() || !facts.hasVideo()) {
        // Nothing was transcoded: the source itself is the reason.
        piece.log.reason = duration.isEmpty()
                               ? QCoreApplication::translate("EditPreview", "无法读取源文件")
                               : QCoreApplication::translate("EditPreview", "只能预览有画面的视频");
        piece.log.console = console;
        return piece;
    }
    piece.sourceSize = PictureSizeParse(console);
    const QString rate = facts.firstVideo()->exactFrameRate();
    const double sourceSeconds = std::max(0.0, facts.durationSeconds) > 0
                                     ? facts.durationSeconds
                                     : TimeTextToSeconds(duration);
    PreviewSpan span = PreviewSpanOf(options, sourceSeconds, rate, request.start, request.seconds,
                                     request.startShare);
    const Trim trim = TrimOf(options, sourceSeconds);
    const double skipped = trim.applies ? trim.start : 0;
    const double wholePicture = trim.applies ? trim.kept : sourceSeconds;
    if (options.isTicked(kRandomTransitionBox)) {
        // A piece shows the transition whole or not at all: one that would start or end
        // inside it starts where it starts instead.
        const TransitionPlace place = RandomTransitionPlace(
            request.source, span.sourceSeconds, wholePicture, span.sourceStart - skipped);
        if (!place.why.isEmpty()) {
            const double perSecond = PicturesPerSecond(rate);
            const double pace = SpeedFactorOf(options);
            const double fadeStart =
                std::floor((place.fade.offset + span.sourceStart - skipped) * perSecond) /
                perSecond;
            // Long enough for the whole of it, from a picture before it starts.
            const double window = place.split - place.fade.offset + 2 / perSecond;
            span = PreviewSpanOf(options, sourceSeconds, rate,
                                 std::max(0.0, fadeStart - 1 / perSecond) * pace,
                                 std::max(request.seconds, window * pace));
            if (span.sourceStart - skipped > fadeStart)
                span =
                    PreviewSpanOf(options, sourceSeconds, rate, std::max(0.0, fadeStart - 1) * pace,
                                  std::max(request.seconds, (window + 1) * pace));
            piece.notes << QCoreApplication::translate("EditPreview",
                                                       "预览片段从转场开始处（新视频第 %1 秒）开始")
                               .arg(NumberText(span.outputStart));
        } else if (TransitionSplit(wholePicture) < 1) {
            piece.notes << QCoreApplication::translate("EditPreview", "视频太短，无法添加随机转场");
        }
    }
    if (request.exact) {
        const double outputSeconds = OutputSecondsOf(options, sourceSeconds);
        const double picture = 1.0 / PicturesPerSecond(rate);
        // The start as the piece has it (on a picture of the source and of the output).
        const double start = std::max(span.outputStart, request.start);
        QString problem;
        if (start >= outputSeconds)
            problem = QCoreApplication::translate(
                "EditPreview", "预览的开始时间 %1 秒已超出新视频的长度（%2 秒）");
        else if (start + request.seconds > outputSeconds + picture)
            problem = QCoreApplication::translate(
                "EditPreview", "从 %1 秒起的预览片段超出了新视频的长度（%2 秒）");
        if (!problem.isEmpty()) {
            piece.log.reason = problem.arg(NumberText(start), NumberText(outputSeconds));
            return piece;
        }
    }
    piece.outputStart = span.outputStart;
    piece.seconds = span.seconds;
    piece.sourceStart = span.sourceStart;
    piece.sourcePace = 1.0 / SpeedFactorOf(options);
    piece.wholeSeconds = OutputSecondsOf(options, sourceSeconds);
    piece.wholeSourceSeconds = sourceSeconds;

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
    settings.outputOffset = span.outputStart;
    settings.wholePictureSeconds = wholePicture;
    settings.singlePass = true;
    settings.quickEncode = true;
    // Into a hidden folder of the folder itself: a rename from there is one step, and no name
    // but the piece's own ever appears beside the user's files.
    const QString made = folder + QStringLiteral(".lanying-preview-") +
                         QString::number(QCoreApplication::applicationPid()) + u'/';
    settings.saveFolder = made;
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
    RemoveFolderTree(made);
    if (piece.ok)
        piece.path = named;
    else if (result.succeeded)
        piece.log.reason =
            QCoreApplication::translate("EditPreview", "无法把预览片段放到 ") + folder;
    if (piece.ok)
        piece.outputSize = PictureSizeOfFile(runner, globalOptions, piece.path);
    return piece;
}
