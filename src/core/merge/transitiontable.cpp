/*
 * Holds the fixed list of xfade transitions and the rules that turn two part lengths into one
 * cross-fade filter. CrossFadeOf picks the overlap and where it starts, FilterSeconds prints those
 * numbers, and CrossFadeGraph combines them with a name from TransitionName into a filter graph. A
 * CrossFade with duration 0 means the two parts are joined plainly and no graph is built.
 */
#include "transitiontable.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

const QList<Transition>& TransitionTable()
{
    // Built once, on first use, and shared by every caller. Its 31 entries keep the list's order,
    // so entry n here is transitionIndex n + 1.
    static const QList<Transition> table{
        {QT_TRANSLATE_NOOP("Transitions", "渐变渐入"), "fade"},
        {QT_TRANSLATE_NOOP("Transitions", "渐黑切换"), "fadeblack"},
        {QT_TRANSLATE_NOOP("Transitions", "渐白切换"), "fadewhite"},
        {QT_TRANSLATE_NOOP("Transitions", "溶入切换"), "distance"},
        {QT_TRANSLATE_NOOP("Transitions", "向左擦入"), "wipeleft"},
        {QT_TRANSLATE_NOOP("Transitions", "向右擦入"), "wiperight"},
        {QT_TRANSLATE_NOOP("Transitions", "向上擦入"), "wipeup"},
        {QT_TRANSLATE_NOOP("Transitions", "向下擦入"), "wipedown"},
        {QT_TRANSLATE_NOOP("Transitions", "向左滑动"), "slideleft"},
        {QT_TRANSLATE_NOOP("Transitions", "向右滑动"), "slideright"},
        {QT_TRANSLATE_NOOP("Transitions", "向上滑动"), "slideup"},
        {QT_TRANSLATE_NOOP("Transitions", "向下滑动"), "slidedown"},
        {QT_TRANSLATE_NOOP("Transitions", "向左渐入"), "smoothleft"},
        {QT_TRANSLATE_NOOP("Transitions", "向右渐入"), "smoothright"},
        {QT_TRANSLATE_NOOP("Transitions", "向上渐入"), "smoothup"},
        {QT_TRANSLATE_NOOP("Transitions", "向下渐入"), "smoothdown"},
        {QT_TRANSLATE_NOOP("Transitions", "圆形扩展"), "circlecrop"},
        {QT_TRANSLATE_NOOP("Transitions", "方形扩展"), "rectcrop"},
        {QT_TRANSLATE_NOOP("Transitions", "圆形渐入"), "circleclose"},
        {QT_TRANSLATE_NOOP("Transitions", "圆形渐出"), "circleopen"},
        {QT_TRANSLATE_NOOP("Transitions", "水平渐入"), "horzclose"},
        {QT_TRANSLATE_NOOP("Transitions", "水平渐出"), "horzopen"},
        {QT_TRANSLATE_NOOP("Transitions", "垂直渐入"), "vertclose"},
        {QT_TRANSLATE_NOOP("Transitions", "垂直渐出"), "vertopen"},
        {QT_TRANSLATE_NOOP("Transitions", "右上渐入"), "diagbl"},
        {QT_TRANSLATE_NOOP("Transitions", "左上渐入"), "diagbr"},
        {QT_TRANSLATE_NOOP("Transitions", "右下渐入"), "diagtl"},
        {QT_TRANSLATE_NOOP("Transitions", "左下渐入"), "diagtr"},
        {QT_TRANSLATE_NOOP("Transitions", "溶解切换"), "dissolve"},
        {QT_TRANSLATE_NOOP("Transitions", "像素化"), "pixelize"},
        {QT_TRANSLATE_NOOP("Transitions", "指针效果"), "radial"},
    };
    return table;
}

QString TransitionName(int transitionIndex)
{
    const QList<Transition>& table = TransitionTable();
    // Indexes 1 … size pick entry index − 1. Zero, and any other value outside that range, draws a
    // random entry anew on every call, so each pair of a merge can get a different one.
    if (transitionIndex >= 1 && transitionIndex <= table.size())
        return table[transitionIndex - 1].name;
    return table[QRandomGenerator::global()->bounded(static_cast<int>(table.size()))].name;
}

CrossFade CrossFadeOf(double firstPictureSeconds, double secondPictureSeconds, double wantedSeconds)
{
    constexpr double kShortest = 0.2;
    // A cross-fade longer than its second part waits for pictures that never come.
    const double fits = std::min({wantedSeconds, firstPictureSeconds, secondPictureSeconds});
    CrossFade fade;
    // Example: parts of 5 s and 0.1 s with 1 s wanted: fits is 0.1, under 0.2, so the duration
    // stays 0 and the offset is 5, a plain join at the end of the first picture.
    if (fits < kShortest) {
        fade.offset = std::max(0.0, firstPictureSeconds);
        return fade;
    }
    // Whole milliseconds, rounded down, so the overlap never reaches past either part.
    fade.duration = std::floor(fits * 1000) / 1000;
    fade.offset = std::max(0.0, std::floor((firstPictureSeconds - fade.duration) * 1000) / 1000);
    return fade;
}

QString FilterSeconds(double seconds)
{
    // Negative seconds print as 0. For example, 1.5 prints as 1.500 and trims to 1.5, and 2.0
    // trims to "2." and then to 2. The three fixed decimals always leave a point, so trimming
    // stops there and never removes the zeros of a whole number such as 10.
    QString text = QString::number(std::max(0.0, seconds), 'f', 3);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QString CrossFadeGraph(const QString& first, const QString& second, const QString& name,
                       const CrossFade& fade, const QString& output)
{
    // Example: "a", "b", "fade", duration 1, offset 4 and output "[v]" give
    // [a][b]xfade=transition=fade:duration=1:offset=4[v].
    return QStringLiteral("[%1][%2]xfade=transition=%3:duration=%4:offset=%5%6")
        .arg(first, second, name, FilterSeconds(fade.duration), FilterSeconds(fade.offset), output);
}
