#include "passfilters.h"

#include "editcontrols.h"
#include "filtergraphs.h"
#include "picturepasses.h"
#include "tool/textops.h"

#include <QHash>

using namespace EditControl;

namespace {

StepFilter Fixed(const QString& text)
{
    return [text](const EditOptions&, PictureState&) { return text; };
}

// A quarter turn: the picture's sides change places.
StepFilter Turning(const QString& text)
{
    return [text](const EditOptions&, PictureState& picture) {
        picture.size.transpose();
        return text;
    };
}

// The colour cycle, carrying on from where a piece starts.
QString HueCycleFilter(double secondsOffset)
{
    const QString t = secondsOffset == 0 ? QStringLiteral("t")
                                         : QStringLiteral("(t+%1)").arg(NumberText(secondsOffset));
    return QStringLiteral("hue=H=2*PI*%1:s=sin(2*PI*%1)+1").arg(t);
}

// The fade in of a piece that starts `pictures` into the output: its pictures are shifted to
// their place in the whole output for the fade (timed, so it can start before the piece) and
// shifted back after, so each one is as dark as the same picture of the whole output.
QString FadeInCarriedOn(qint64 pictures, const QString& rate)
{
    const double perSecond = PicturesPerSecond(rate);
    const QString shift = NumberText(static_cast<double>(pictures) / perSecond);
    return QStringLiteral("setpts=PTS+%1/TB,fade=t=in:st=0:d=%2,setpts=PTS-%1/TB")
        .arg(shift, NumberText(90 / perSecond));
}

} // namespace

QString FadeInFilter(int pictures)
{
    return QStringLiteral("fade=in:0:%1").arg(pictures);
}

StepFilter StepFilterOf(const QString& optionBox)
{
    static const QHash<QString, StepFilter> filters{
        {kSharpenBox,
         Fixed(QStringLiteral("unsharp=luma_msize_x=7:luma_msize_y=7:luma_amount=2.5"))},
        // Grey is the middle of the chroma range, 128 only at 8 bits.
        {kGreyBox, Fixed(QStringLiteral("lutyuv=u=(maxval+minval)/2:v=(maxval+minval)/2"))},
        {kFlickerBox, Fixed(QStringLiteral("vignette='PI/4+random(1)*PI/50':eval=frame"))},
        {kFlipLeftRightBox, Fixed(QStringLiteral("hflip"))},
        {kFlipUpDownBox, Fixed(QStringLiteral("vflip"))},
        {kTurnRightBox, Turning(QStringLiteral("transpose=1"))},
        {kTurnLeftBox, Turning(QStringLiteral("transpose=2"))},
        {kFadeInBox,
         [](const EditOptions&, PictureState& picture) {
             if (!FadeInShows(picture.offsetBeforeSpeed, picture.outputRate))
                 return QString();
             const qint64 before = PicturesIn(picture.offsetBeforeSpeed, picture.outputRate);
             return before == 0 ? FadeInFilter(90) : FadeInCarriedOn(before, picture.outputRate);
         }},
        {kHueCycleBox,
         [](const EditOptions&, PictureState& picture) {
             return HueCycleFilter(picture.offsetBeforeSpeed);
         }},
        {kVignetteBox, Fixed(QStringLiteral("vignette=PI/4"))},
        {kResizeBox,
         [](const EditOptions& options, PictureState& picture) {
             // H.264 takes only even sides.
             picture.size = QSize(EvenSide(options.number(kResizeWidth)),
                                  EvenSide(options.number(kResizeHeight)));
             return QStringLiteral("scale=%1:%2,setsar=1")
                 .arg(picture.size.width())
                 .arg(picture.size.height());
         }},
    };
    return filters.value(optionBox);
}
