/*
 * Holds the merge tab's cross-fade choices: each entry pairs the label shown to the user with the
 * xfade transition name passed to the tool. The entries follow the order of the tab's list, so a
 * row index picks its transition.
 */
#include "transitiontable.h"

const QList<Transition>& TransitionTable()
{
    // A function-local static, built on the first call; every later call returns a reference to
    // this same list.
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
