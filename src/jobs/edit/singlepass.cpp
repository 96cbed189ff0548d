#include "singlepass.h"

#include "jobs/edit/editcontrols.h"
#include "jobs/edit/overlaypasses.h"
#include "jobs/edit/picturepasses.h"
#include "runner/textops.h"

#include <cmath>

using namespace EditControl;

namespace {
double Number(const EditOptions& options, const QString& control)
{
    const double value = ParseNumber(QString(options.value(control)).remove(u'%'));
    return std::isnan(value) ? 0.0 : value;
}
} // namespace

SinglePassPlan PlanSinglePass(const EditOptions& options, QSize size, double seconds, bool hasSound,
                              const FontEntry& font, const QString& subtitleTextFile)
{
    SinglePassPlan plan;
    // Options whose passes bring in other files or cut the video apart keep the chain; the
    // user's own lines run around the single encode.
    for (const QString& box : {kToLandscapeBox, kToPortraitBox, kRandomTransitionBox, kAudioBox,
                               kWatermarkBox, kTopBottomBox, kBackgroundBox, kBlurredBorderBox}) {
        if (options.isTicked(box)) {
            plan.why = QStringLiteral("选项“%1”需要单独处理").arg(box);
            return plan;
        }
    }
    QStringList video{QStringLiteral("scale=trunc(iw/2)*2:trunc(ih/2)*2")};
    QStringList sound;
    QStringList output;
    size = QSize(size.width() / 2 * 2, size.height() / 2 * 2);
    double length = seconds;
    bool keepsSound = hasSound;

    // 2: the trim, as the chain cuts it.
    double start = 0;
    double kept = length;
    if (options.isTicked(kTrimHeadBox)) {
        start = std::max(0.0, Number(options, kTrimHeadSeconds));
        kept = length - start;
    }
    if (options.isTicked(kTrimTailBox))
        kept -= std::max(0.0, Number(options, kTrimTailSeconds));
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
        const double x = Number(options, kDelogoLeft), y = Number(options, kDelogoTop);
        const double w = Number(options, kDelogoWidth), h = Number(options, kDelogoHeight);
        if (x < 0 || y < 0 || x + w > size.width() + 1e-7 || y + h > size.height() + 1e-7) {
            plan.why = QStringLiteral("去水印区域超出画面");
            return plan;
        }
        video << DelogoFilter(x, y, w, h, size);
    }
    if (options.isTicked(kResizeBox)) {
        size = QSize(EvenSide(Number(options, kResizeWidth)),
                     EvenSide(Number(options, kResizeHeight)));
        video << QStringLiteral("scale=%1:%2,setsar=1").arg(size.width()).arg(size.height());
    }
    if (options.isTicked(kCropBox)) {
        const double w = Number(options, kCropWidth), h = Number(options, kCropHeight);
        const double x = Number(options, kCropLeft), y = Number(options, kCropTop);
        if (x < 0 || y < 0 || x + w > size.width() + 1e-7 || y + h > size.height() + 1e-7) {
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
    plan.arguments << QStringLiteral("-vf") << video.join(u',');
    if (!keepsSound)
        plan.arguments << QStringLiteral("-an");
    else if (!sound.isEmpty())
        plan.arguments << QStringLiteral("-af") << sound.join(u',');
    plan.arguments += output;
    plan.arguments << QStringLiteral("-vcodec") << QStringLiteral("h264");
    plan.possible = true;
    plan.expectedSeconds = length;
    plan.keepsSound = keepsSound;
    plan.pictureSize = size;
    return plan;
}
