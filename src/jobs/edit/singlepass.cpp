#include "singlepass.h"

#include "jobs/edit/editcontrols.h"
#include "jobs/edit/overlaypasses.h"
#include "jobs/edit/picturepasses.h"
#include "runner/textops.h"

#include <cmath>

using namespace EditControl;

SinglePassPlan PlanSinglePass(const EditOptions& options, QSize size, double seconds, bool hasSound,
                              const FontEntry& font, const QString& subtitleTextFile)
{
    SinglePassPlan plan;
    // Options whose passes cut the video apart, mix sound or lay it on a picture of another
    // length keep the chain; the user's own lines run around the single encode.
    for (const QString& box : {kRandomTransitionBox, kAudioBox, kBackgroundBox}) {
        if (options.isTicked(box)) {
            plan.why = QStringLiteral("选项“%1”需要单独处理").arg(box);
            return plan;
        }
    }
    // The graph: runs of plain filters, joined by the steps that need more than one stream.
    QStringList video{QStringLiteral("scale=trunc(iw/2)*2:trunc(ih/2)*2")};
    QStringList graph;
    QString label = QStringLiteral("0:v");
    int labels = 0;
    int inputs = 1;
    const auto next = [&labels] { return QStringLiteral("v%1").arg(++labels); };
    const auto flush = [&] {
        if (video.isEmpty())
            return;
        const QString made = next();
        graph << u'[' + label + u']' + video.join(u',') + u'[' + made + u']';
        label = made;
        video.clear();
    };
    QStringList sound;
    QStringList output;
    size = QSize(size.width() / 2 * 2, size.height() / 2 * 2);
    double length = seconds;
    bool keepsSound = hasSound;

    // 2: the trim, as the chain cuts it.
    double start = 0;
    double kept = length;
    if (options.isTicked(kTrimHeadBox)) {
        start = std::max(0.0, options.number(kTrimHeadSeconds));
        kept = length - start;
    }
    if (options.isTicked(kTrimTailBox))
        kept -= std::max(0.0, options.number(kTrimTailSeconds));
    if ((options.isTicked(kTrimHeadBox) || options.isTicked(kTrimTailBox)) && kept > 0 &&
        kept < length) {
        // Cut from the input, before any filter, as the chain cuts first.
        plan.inputArguments << QStringLiteral("-ss") << NumberText(start) << QStringLiteral("-t")
                            << NumberText(kept);
        length = kept;
    }
    // The rate as the chain's save sets it, so the same pictures are kept.
    if (options.isTicked(kFrameRateBox))
        output << QStringLiteral("-r") << RateText(options.value(kFrameRate));
    if (options.isTicked(kSharpenBox))
        video << QStringLiteral("unsharp=luma_msize_x=7:luma_msize_y=7:luma_amount=2.5");
    if (options.isTicked(kGreyBox))
        video << QStringLiteral("lutyuv=u=(maxval+minval)/2:v=(maxval+minval)/2");
    if (options.isTicked(kMuteBox))
        keepsSound = false;
    if (options.isTicked(kFlickerBox))
        video << QStringLiteral("vignette='PI/4+random(1)*PI/50':eval=frame");
    // The changes that read the picture twice take two copies of the stream.
    const auto twice = [&](const QString& graphOfCopies) {
        flush();
        const QString made = next();
        graph << u'[' + label + QStringLiteral("]split[c1][c2];") + graphOfCopies + u'[' + made +
                     u']';
        label = made;
    };
    bool landscape = false;
    if (options.isTicked(kToLandscapeBox) && size.width() < size.height()) {
        twice(LandscapeGraph(QStringLiteral("c1"), QStringLiteral("c2")));
        size.transpose();
        landscape = true;
    }
    if (!landscape && options.isTicked(kToPortraitBox) && size.height() < size.width()) {
        twice(PortraitGraph(size, QStringLiteral("c1"), QStringLiteral("c2")));
        size.transpose();
    }
    if (options.isTicked(kFlipLeftRightBox))
        video << QStringLiteral("hflip");
    if (options.isTicked(kFlipUpDownBox))
        video << QStringLiteral("vflip");
    if (options.isTicked(kTurnRightBox)) {
        video << QStringLiteral("transpose=1");
        size.transpose();
    }
    if (options.isTicked(kTurnLeftBox)) {
        video << QStringLiteral("transpose=2");
        size.transpose();
    }
    if (options.isTicked(kFadeInBox))
        video << QStringLiteral("fade=in:0:90");
    if (options.isTicked(kHueCycleBox))
        video << QStringLiteral("hue=H=2*PI*t:s=sin(2*PI*t)+1");
    if (options.isTicked(kVignetteBox))
        video << QStringLiteral("vignette=PI/4");
    if (options.isTicked(kSpeedBox)) {
        const double factor = ParseNumber(options.value(kSpeedFactor));
        video << QStringLiteral("setpts=%1*PTS").arg(NumberText(factor));
        if (keepsSound)
            sound << QStringLiteral("atempo=") + TempoOf(NumberText(factor));
        length *= factor;
    }
    if (options.isTicked(kSampleRateBox) && keepsSound)
        output << QStringLiteral("-ac") << QStringLiteral("1") << QStringLiteral("-ar")
               << SampleRateOf(options.value(kSampleRateKilohertz));
    if (options.isTicked(kSubtitleBox))
        video << DrawTextFilter(options, font, subtitleTextFile);
    if (options.isTicked(kDelogoBox)) {
        const double x = options.number(kDelogoLeft), y = options.number(kDelogoTop);
        const double w = options.number(kDelogoWidth), h = options.number(kDelogoHeight);
        if (!RectangleInside(x, y, w, h, size)) {
            plan.why = QStringLiteral("去水印区域超出画面");
            return plan;
        }
        video << DelogoFilter(x, y, w, h, size);
    }
    if (options.isTicked(kWatermarkBox)) {
        flush();
        const QString picture = options.value(kWatermarkFile);
        const bool animated = picture.endsWith(QStringLiteral(".gif"));
        if (animated)
            plan.extraInputs << QStringLiteral("-ignore_loop") << QStringLiteral("0");
        plan.extraInputs << QStringLiteral("-i") << picture;
        const QString made = next();
        graph << QStringLiteral("[%1][%2:v]overlay=%3:%4%5[%6]")
                     .arg(label)
                     .arg(inputs++)
                     .arg(static_cast<int>(options.number(kWatermarkLeft)))
                     .arg(static_cast<int>(options.number(kWatermarkTop)))
                     .arg(animated ? QStringLiteral(":shortest=1") : QString(), made);
        label = made;
    }
    if (options.isTicked(kTopBottomBox)) {
        flush();
        plan.extraInputs << QStringLiteral("-i") << options.value(kTopPicture)
                         << QStringLiteral("-i") << options.value(kBottomPicture);
        const QString made = next();
        graph << QStringLiteral(
                     "[%1][%2:v]overlay=0:0[tb];[tb][%3:v]overlay=0:main_h-overlay_h+8[%4]")
                     .arg(label)
                     .arg(inputs)
                     .arg(inputs + 1)
                     .arg(made);
        inputs += 2;
        label = made;
    }
    if (options.isTicked(kResizeBox)) {
        size =
            QSize(EvenSide(options.number(kResizeWidth)), EvenSide(options.number(kResizeHeight)));
        video << QStringLiteral("scale=%1:%2,setsar=1").arg(size.width()).arg(size.height());
    }
    if (options.isTicked(kCropBox)) {
        const double w = options.number(kCropWidth), h = options.number(kCropHeight);
        const double x = options.number(kCropLeft), y = options.number(kCropTop);
        if (!RectangleInside(x, y, w, h, size)) {
            plan.why = QStringLiteral("裁切区域超出画面");
            return plan;
        }
        size = QSize(std::max(2, static_cast<int>(w) / 2 * 2),
                     std::max(2, static_cast<int>(h) / 2 * 2));
        video << QStringLiteral("crop=%1:%2:%3:%4")
                     .arg(size.width())
                     .arg(size.height())
                     .arg(static_cast<int>(x))
                     .arg(static_cast<int>(y));
    }
    if (options.isTicked(kBlurredBorderBox) && size.width() > 0 && size.height() > 0)
        twice(BlurredBorderGraph(size, options.number(kBlurredBorderPercent), QStringLiteral("c1"),
                                 QStringLiteral("c2")));
    flush();
    plan.arguments << QStringLiteral("-filter_complex") << graph.join(u';')
                   << QStringLiteral("-map") << u'[' + label + u']';
    if (!keepsSound)
        plan.arguments << QStringLiteral("-an");
    else {
        plan.arguments << QStringLiteral("-map") << QStringLiteral("0:a:0?");
        if (!sound.isEmpty())
            plan.arguments << QStringLiteral("-af") << sound.join(u',');
    }
    plan.arguments += output;
    plan.arguments << QStringLiteral("-vcodec") << QStringLiteral("h264");
    plan.possible = true;
    plan.expectedSeconds = length;
    plan.keepsSound = keepsSound;
    plan.pictureSize = size;
    return plan;
}
