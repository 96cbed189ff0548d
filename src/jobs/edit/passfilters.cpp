/*
 * Gives the filter text for each edit option that is a plain picture filter, plus the two filters
 * that take a parameter: the fade in and the hue cycle. The chain of passes and the single-encode
 * planner both use these texts.
 */
#include "passfilters.h"

#include "jobs/edit/editcontrols.h"
#include "runner/textops.h"

#include <QHash>

using namespace EditControl;

QString PictureFilterOf(const QString& optionBox)
{
    // The table is built once, on the first call; QHash::value gives an empty string for any box
    // not in it.
    static const QHash<QString, QString> filters{
        {kSharpenBox, QStringLiteral("unsharp=luma_msize_x=7:luma_msize_y=7:luma_amount=2.5")},
        // Grey is the middle of the chroma range, 128 only at 8 bits.
        {kGreyBox, QStringLiteral("lutyuv=u=(maxval+minval)/2:v=(maxval+minval)/2")},
        {kFlickerBox, QStringLiteral("vignette='PI/4+random(1)*PI/50':eval=frame")},
        {kFlipLeftRightBox, QStringLiteral("hflip")},
        {kFlipUpDownBox, QStringLiteral("vflip")},
        {kTurnRightBox, QStringLiteral("transpose=1")},
        {kTurnLeftBox, QStringLiteral("transpose=2")},
        {kFadeInBox, FadeInFilter(90)},
        {kVignetteBox, QStringLiteral("vignette=PI/4")},
    };
    return filters.value(optionBox);
}

QString FadeInFilter(int pictures)
{
    return QStringLiteral("fade=in:0:%1").arg(pictures);
}

QString HueCycleFilter(double secondsOffset)
{
    // An offset such as 2.5 turns t into (t+2.5), so the hue, one full turn a second, carries on
    // from the later start of the piece.
    const QString t = secondsOffset == 0 ? QStringLiteral("t")
                                         : QStringLiteral("(t+%1)").arg(NumberText(secondsOffset));
    return QStringLiteral("hue=H=2*PI*%1:s=sin(2*PI*%1)+1").arg(t);
}
