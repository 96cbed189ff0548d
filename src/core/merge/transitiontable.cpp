#include "transitiontable.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

const QList<Transition>& TransitionTable()
{
    static const QList<Transition> table{
        {"渐变渐入", "fade"},        {"渐黑切换", "fadeblack"},   {"渐白切换", "fadewhite"},
        {"溶入切换", "distance"},    {"向左擦入", "wipeleft"},    {"向右擦入", "wiperight"},
        {"向上擦入", "wipeup"},      {"向下擦入", "wipedown"},    {"向左滑动", "slideleft"},
        {"向右滑动", "slideright"},  {"向上滑动", "slideup"},     {"向下滑动", "slidedown"},
        {"向左渐入", "smoothleft"},  {"向右渐入", "smoothright"}, {"向上渐入", "smoothup"},
        {"向下渐入", "smoothdown"},  {"圆形扩展", "circlecrop"},  {"方形扩展", "rectcrop"},
        {"圆形渐入", "circleclose"}, {"圆形渐出", "circleopen"},  {"水平渐入", "horzclose"},
        {"水平渐出", "horzopen"},    {"垂直渐入", "vertclose"},   {"垂直渐出", "vertopen"},
        {"右上渐入", "diagbl"},      {"左上渐入", "diagbr"},      {"右下渐入", "diagtl"},
        {"左下渐入", "diagtr"},      {"溶解切换", "dissolve"},    {"像素化", "pixelize"},
        {"指针效果", "radial"},
    };
    return table;
}

QString TransitionName(int transitionIndex)
{
    const QList<Transition>& table = TransitionTable();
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
    return QStringLiteral("[%1][%2]xfade=transition=%3:duration=%4:offset=%5%6")
        .arg(first, second, name, FilterSeconds(fade.duration), FilterSeconds(fade.offset), output);
}
