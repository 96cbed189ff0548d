/*
 * Holds the edit tab's option values as text keyed by control name, beside two static tables: one
 * gives each saved control its settings key, default text and kind, the other gives each option
 * box its caption, the controls it switches on and its tip. The constructor fills every value from
 * the defaults, Restore reads one settings section and normalises each stored text by its kind,
 * and Save writes the values back. EnabledStates, StartEnabled, TickedCaptions and
 * GlobalToolOptions are all worked out from the current values and the box table, so they reflect
 * whatever Restore or setTicked last left. Radio pairs are stored as "a" or "b" in the file but as
 * "y" and "n" on each of their two controls in memory.
 */
#include "editoptions.h"

#include "app/settingkeys.h"
#include "app/settingsfile.h"
#include "jobs/merge/transitiontable.h"
#include "runner/globaltooloptions.h"
#include "runner/textops.h"

#include <cmath>

using Kind = EditOptions::Kind;

// Built once, on first use, as a function-local static. Its order is the order Restore reads and
// Save writes. The last field names the second control of a radio pair and stays empty for a pair
// with a single control, whose partner then is never written.
const QList<EditOptions::SavedControl>& EditOptions::SavedControls()
{
    static const QList<SavedControl> controls{
        {"x4", "选择框4", "n", Kind::Check, {}},
        {"y4", "编辑框4", "3", Kind::Text, {}},
        {"x5", "选择框5", "n", Kind::Check, {}},
        {"y5", "编辑框5", "2", Kind::Text, {}},
        {"x20", "选择框20", "n", Kind::Check, {}},
        {"y12", "编辑框12", "25", Kind::Text, {}},
        {"x14", "选择框14", "n", Kind::Check, {}},
        {"x15", "选择框15", "n", Kind::Check, {}},
        {"x10", "选择框10", "n", Kind::Check, {}},
        {"x11", "选择框11", "n", Kind::Check, {}},
        {"x6", "选择框6", "n", Kind::Check, {}},
        {"x7", "选择框7", "n", Kind::Check, {}},
        {"x8", "选择框8", "n", Kind::Check, {}},
        {"x9", "选择框9", "n", Kind::Check, {}},
        {"x12", "选择框12", "n", Kind::Check, {}},
        {"x13", "选择框13", "n", Kind::Check, {}},
        {"x19", "选择框19", "n", Kind::Check, {}},
        {"x16", "选择框16", "n", Kind::Check, {}},
        {"y6", "编辑框6", "", Kind::Text, {}},
        {"y11", "编辑框11", "30", Kind::Text, {}},
        {"z2", "组合框2", "35", Kind::EditableChoice, {}},
        {"ys", "颜色选择器1", "65535", Kind::Colour, {}},
        {"z3", "组合框3", "向左", Kind::Choice, {}},
        {"z4", "组合框4", "0", Kind::Choice, {}},
        {"z5", "组合框5", "2", Kind::Choice, {}},
        {"x17", "选择框17", "n", Kind::Check, {}},
        {"y7", "编辑框7", "", Kind::Text, {}},
        {"x18", "选择框18", "n", Kind::Check, {}},
        {"y8", "编辑框8", "", Kind::Text, {}},
        {"y9", "编辑框9", "10", Kind::Text, {}},
        {"y10", "编辑框10", "10", Kind::Text, {}},
        {"x21", "选择框21", "n", Kind::Check, {}},
        {"y13", "编辑框13", "10", Kind::Text, {}},
        {"y14", "编辑框14", "10", Kind::Text, {}},
        {"y15", "编辑框15", "100", Kind::Text, {}},
        {"y16", "编辑框16", "50", Kind::Text, {}},
        {"x22", "选择框22", "n", Kind::Check, {}},
        {"y17", "编辑框17", "1280", Kind::Text, {}},
        {"y18", "编辑框18", "720", Kind::Text, {}},
        {"x23", "选择框23", "n", Kind::Check, {}},
        {"z8", "组合框8", "90%", Kind::Choice, {}},
        {"x24", "选择框24", "n", Kind::Check, {}},
        {"y25", "编辑框25", "", Kind::Text, {}},
        {"y26", "编辑框26", "", Kind::Text, {}},
        {"x25", "选择框25", "n", Kind::Check, {}},
        {"x26", "选择框26", "n", Kind::Check, {}},
        {"x27", "选择框27", "n", Kind::Check, {}},
        {"y27", "编辑框27", "", Kind::Text, {}},
        {"y28", "编辑框28", "0", Kind::Text, {}},
        {"y29", "编辑框29", "0", Kind::Text, {}},
        {"z10", "组合框10", "背景图", Kind::Choice, {}},
        {"z6", "组合框6", "95%", Kind::Choice, {}},
        {"z9", "组合框9", "居中", Kind::Choice, {}},
        {"x28", "选择框28", "n", Kind::Check, {}},
        {"y30", "编辑框30", "640", Kind::Text, {}},
        {"y31", "编辑框31", "360", Kind::Text, {}},
        {"y32", "编辑框32", "0", Kind::Text, {}},
        {"y33", "编辑框33", "0", Kind::Text, {}},
        {"x29", "选择框29", "n", Kind::Check, {}},
        {"z11", "组合框11", "模式二", Kind::Choice, {}},
        {"h1", "滑块条1", "10", Kind::Slider, {}},
        {"x30", "选择框30", "n", Kind::Check, {}},
        {"z12", "组合框12", "1.1", Kind::Choice, {}},
        {"x31", "选择框31", "n", Kind::Check, {}},
        {"y34", "编辑框34", "2", Kind::Text, {}},
        {"x32", "选择框32", "n", Kind::Check, {}},
        {"x33", "选择框33", "n", Kind::Check, {}},
        {"dd33", "单选框26", "n", Kind::RadioPair, "单选框27"},
        {"x34", "选择框34", "n", Kind::Check, {}},
        {"y35", "编辑框35", "48", Kind::Text, {}},
        {SettingKeys::MergeTitle, "单选框28", "a", Kind::RadioPair, "单选框29"},
        {SettingKeys::MergeTransition, "选择框35", "a", Kind::RadioPair, {}},
        {SettingKeys::MergeTransitionIndex, "组合框13", "0", Kind::Index, {}},
        {"x36", "选择框36", "n", Kind::Check, {}},
        {SettingKeys::SubtitleFont, "组合框1", "黑体", Kind::Choice, {}},
    };
    return controls;
}

// The order here is the order TickedCaptions returns captions in. Each enables list names the
// controls EnabledStates switches on and off with that box's tick.
const QList<EditOptions::OptionBox>& EditOptions::OptionBoxes()
{
    static const QList<OptionBox> boxes{
        {"选择框4", "片头减时：", {"编辑框4"}, {}},
        {"选择框5", "片尾减时：", {"编辑框5"}, {}},
        {"选择框20", "帧速率：", {"编辑框12"}, {}},
        {"选择框14", "视频锐化", {}, "某种程度上提高视频画面的清晰度。"},
        {"选择框15", "视频去色", {}, {}},
        {"选择框10", "去除视频声音", {}, {}},
        {"选择框11", "闪烁光晕", {}, {}},
        {"选择框25", "竖屏改横屏", {}, {}},
        {"选择框26", "横屏改竖屏", {}, {}},
        {"选择框6", "水平翻转", {}, {}},
        {"选择框7", "垂直翻转", {}, {}},
        {"选择框8", "顺时90度", {}, {}},
        {"选择框9", "逆时90度", {}, {}},
        {"选择框36", "随机转场", {}, {}},
        {"选择框12", "渐入效果", {}, {}},
        {"选择框13", "色彩变幻效果", {}, {}},
        {"选择框19", "光晕效果", {}, {}},
        {"选择框30",
         "播放倍速：",
         {"组合框12"},
         "倍速数值越大，播放速度越慢。大于1为慢速度，小于1为快速。\n"
         "比如：一个视频有10分钟，设置为0.5，这个视频就变成5分钟的。"},
        {"选择框34", "音频采样率：", {"编辑框35"}, {}},
        {"选择框16",
         "添加滚动字幕：",
         {"编辑框6", "超级按钮40", "组合框1", "组合框2", "颜色选择器1", "组合框3", "组合框4",
          "编辑框11", "组合框5"},
         "如果字幕【向右】滚动的话，建议把文字顺序颠倒一下。\n"
         "如果字幕【向左】滚动的话，文字的顺序建议不要颠倒。"},
        {"选择框17",
         "合并音频文件：",
         {"编辑框7", "超级按钮38"},
         "如果选择【去除视频声音】，再选择合并新的音频，新音频的音量不变，也就是替换原音频。\n"
         "如果没有选择【去除视频声音】，再选择合并新的音频，新音频的音量会降低，旧声音音量不变，"
         "也就是添加背景音频。"},
        {"选择框21",
         "去除视频水印，左距：",
         {"编辑框13", "编辑框14", "编辑框15", "编辑框16", "超级按钮54"},
         "将指定区域打成马赛克。建议先拿一个比较短的视频来调试水印的位置。\n"
         "成功后，再批量操作相同尺寸并且相同水印位置的视频。"},
        {"选择框18",
         "添加图片水印：",
         {"编辑框8", "超级按钮39", "编辑框9", "编辑框10", "超级按钮59"},
         "可以添加png透明图片。\n也可以添加gif动图。"},
        {"选择框23", "虚化边框背景，将原视频缩小到：", {"组合框8"}, {}},
        {"选择框24",
         "添加上下图片水印：",
         {"编辑框25", "超级按钮52", "编辑框26", "超级按钮53"},
         {}},
        {"选择框22", "修改视频尺寸，宽度：", {"编辑框17", "编辑框18"}, {}},
        {"选择框27",
         "添加视频背景图片：",
         {"编辑框27", "超级按钮56", "组合框10", "组合框6", "组合框9"},
         "背景图片请用PS等软件设计成新视频的大小。\n比如：1280*720或720*1280等视频常规尺寸\n"
         "如果背景图尺寸小于原视频的话，可能导致视频变形。"},
        {"选择框28",
         "画面裁切为宽度：",
         {"编辑框30", "编辑框31", "编辑框32", "编辑框33", "超级按钮57"},
         "如果视频画面不符合裁切条件，会裁切失败！\n批量裁切视频前，请选择尺寸完全一致的视频。\n"
         "如果不满足裁切条件，将会跳过裁切步骤，继续保存新视频。"},
        {"选择框29",
         "压缩视频容量",
         {"组合框11"},
         "模式一为有损压缩，模式二为无损压缩。\n推荐用模式二无损压缩视频，清晰度看不出变化。\n"
         "模式一力度越大，压缩越多，画面越不清晰。"},
        {"选择框33",
         "高级自定义",
         {"超级按钮58", "单选框26", "单选框27"},
         "自定义程序命令，老手专用，新手可以忽略本功能。\n"
         "用一个ffmpeg命令，来批量完成视频剪辑工作。"},
        {"选择框31", "多线程", {"编辑框34"}, {}},
        {"选择框32", "GPU加速（用显卡解码）", {}, "用Nvidia显卡解码，未必会比CPU解码更快。"},
    };
    return boxes;
}

// Every option box except 选择框31 and 选择框32, so ticking only those two never lets StartEnabled
// report true.
QStringList EditOptions::StartOptionBoxes()
{
    QStringList boxes;
    for (const OptionBox& box : OptionBoxes()) {
        if (box.box != u"选择框31" && box.box != u"选择框32")
            boxes << box.box;
    }
    return boxes;
}

// Two controls have their tip fixed here. Any other name gets the tip of the option box of that
// name, which is empty for a box without a tip and for a name that matches no box.
QString EditOptions::TipOf(const QString& control)
{
    if (control == u"编辑框12")
        return QStringLiteral("只能在原视频的帧频上减少，不能增加。\n"
                              "比如原视频是30帧/秒，可以改成低于30帧/秒，不能改成大于30帧/秒");
    if (control == u"单选框27")
        return QStringLiteral("在所有选项后面，压缩视频选项的前面执行。");
    for (const OptionBox& box : OptionBoxes()) {
        if (box.box == control)
            return box.tip;
    }
    return {};
}

// The items of a choice control, or an empty list for a name not handled here. numbers counts from
// `from` to `to` inclusive by step, in either direction: numbers(95, 50, -5, "%") gives 95%, 90%
// and so on down to 50%, ten items, and numbers(-5, 5, 1, {}) gives eleven items from -5 to 5.
QStringList EditOptions::ChoiceItems(const QString& control)
{
    const auto numbers = [](int from, int to, int step, const QString& suffix) {
        QStringList items;
        // The sign of step picks the end test, so a falling range stops once it drops below `to`
        // instead of running on.
        for (int value = from; step > 0 ? value <= to : value >= to; value += step)
            items << QString::number(value) + suffix;
        return items;
    };
    if (control == u"组合框12")
        return {"0.5", "0.6", "0.7", "0.8", "0.9", "1.1", "1.2", "1.3",
                "1.4", "1.5", "1.6", "1.7", "1.8", "1.9", "2.0"};
    if (control == u"组合框2")
        return numbers(20, 60, 5, {});
    if (control == u"组合框3")
        return {"向左", "向右"};
    if (control == u"组合框4")
        return numbers(-5, 5, 1, {});
    if (control == u"组合框5")
        return numbers(1, 10, 1, {});
    if (control == u"组合框8")
        return numbers(95, 50, -5, "%");
    if (control == u"组合框10")
        return {"背景图", "原视频"};
    if (control == u"组合框6")
        return numbers(100, 50, -5, "%");
    if (control == u"组合框9")
        return {"居中", "自定义"};
    if (control == u"组合框11")
        return {"模式一", "模式二"};
    // Names in TransitionTable order, so the index Restore reads for 组合框13 points into that table.
    if (control == u"组合框13") {
        QStringList names;
        for (const Transition& transition : TransitionTable())
            names << transition.displayName;
        return names;
    }
    return {};
}

// Every saved control gets its default. A radio pair whose default is "a" gets "y" on its first
// control and "n" on its partner; any other default gives the reverse.
EditOptions::EditOptions()
{
    for (const SavedControl& saved : SavedControls()) {
        if (saved.kind == Kind::RadioPair) {
            const bool first = saved.defaultValue == u"a";
            m_values[saved.control] = first ? "y" : "n";
            if (!saved.otherControl.isEmpty())
                m_values[saved.otherControl] = first ? "n" : "y";
        } else {
            m_values[saved.control] = saved.defaultValue;
        }
    }
}

// Ticking 选择框8 or 选择框9 unticks the other, so through this call the two are never ticked together.
// Unticking changes only the named control.
void EditOptions::setTicked(const QString& control, bool ticked)
{
    m_values[control] = ticked ? "y" : "n";
    if (ticked && control == u"选择框8")
        m_values[QStringLiteral("选择框9")] = "n";
    if (ticked && control == u"选择框9")
        m_values[QStringLiteral("选择框8")] = "n";
}

// A key missing from the section takes its table default. The subtitle font row is skipped, so its
// value stays as the constructor or a setter left it. Each kind brings the stored text back into
// what its control accepts.
void EditOptions::Restore(const SettingsFile& settings)
{
    // One read of the file for the whole set.
    const SettingsFile::Section section = settings.ReadSection(SettingKeys::EditSection);
    for (const SavedControl& saved : SavedControls()) {
        if (saved.key == SettingKeys::SubtitleFont)
            continue;
        const QString stored = section.value(saved.key, saved.defaultValue);
        QString& value = m_values[saved.control];
        switch (saved.kind) {
        // Only the exact text "y" reads as ticked; anything else, including an empty text, becomes
        // "n".
        case Kind::Check:
            value = stored == u"y" ? "y" : "n";
            break;
        case Kind::Text:
        case Kind::EditableChoice: // a size not in the list survives
            value = stored;
            break;
        // Kept as the whole number LeadingNumber finds in the text; the cast truncates any
        // fraction toward zero.
        case Kind::Colour:
            value = QString::number(static_cast<qint64>(LeadingNumber(stored)));
            break;
        case Kind::Index:
            value = QString::number(static_cast<int>(LeadingNumber(stored)));
            break;
        // Only 1 to 20 is accepted, with a small tolerance for rounding. Inside the range the
        // value is truncated after adding the tolerance, so 19.99999999 becomes 20 and 3.7 becomes
        // 3; outside it, 0 or 25 for example, the slider falls back to 10.
        case Kind::Slider: {
            const double number = LeadingNumber(stored);
            constexpr double tolerance = 1e-7;
            const bool inRange = number >= 1 - tolerance && number <= 20 + tolerance;
            value =
                QString::number(inRange ? static_cast<int>(std::trunc(number + tolerance)) : 10);
            break;
        }
        // "a" selects the first control and any other text the second. The partner is written too,
        // so exactly one of the pair holds "y".
        case Kind::RadioPair: {
            const bool first = stored == u"a";
            value = first ? "y" : "n";
            if (!saved.otherControl.isEmpty())
                m_values[saved.otherControl] = first ? "n" : "y";
            break;
        }
        // Four choices are mapped first: 组合框6 without a percent sign becomes 95%, and 组合框9, 组合框10
        // and 组合框11 turn any text other than the item named in their test into their other item.
        // The result must then be a listed item: a stored 93% keeps its sign but is not in the
        // 100% to 50% list, so it ends as the default 95%, and 7 for 组合框4 is outside -5 to 5 and
        // ends as 0.
        case Kind::Choice: {
            QString choice = stored;
            if (saved.control == u"组合框6" && !choice.contains(u'%'))
                choice = QStringLiteral("95%");
            else if (saved.control == u"组合框9" && choice != u"居中")
                choice = QStringLiteral("自定义");
            else if (saved.control == u"组合框10" && choice != u"背景图")
                choice = QStringLiteral("原视频");
            else if (saved.control == u"组合框11" && choice != u"模式一")
                choice = QStringLiteral("模式二");
            // A text that names no item keeps the default choice.
            value = ChoiceItems(saved.control).contains(choice) ? choice : saved.defaultValue;
            break;
        }
        }
    }
}

// Writes every saved control except the three merge keys, which Restore still reads. A radio pair
// is written as "a" when its first control is ticked and "b" otherwise. The subtitle font row is
// written here although Restore skips it.
void EditOptions::Save(SettingsFile& settings) const
{
    SettingsFile::Entries entries;
    for (const SavedControl& saved : SavedControls()) {
        if (saved.key == SettingKeys::MergeTitle || saved.key == SettingKeys::MergeTransition ||
            saved.key == SettingKeys::MergeTransitionIndex)
            continue;
        QString text = m_values.value(saved.control);
        if (saved.kind == Kind::RadioPair)
            text = isTicked(saved.control) ? "a" : "b";
        entries.append({saved.key, text});
    }
    settings.WriteSettings(SettingKeys::EditSection, entries);
}

// Each control in a box's enables list follows that box's tick. The four rules after the loop are
// set last, so they hold whatever the loop did.
QHash<QString, bool> EditOptions::EnabledStates() const
{
    QHash<QString, bool> enabled;
    for (const OptionBox& box : OptionBoxes()) {
        for (const QString& control : box.enables)
            enabled[control] = isTicked(box.box);
    }
    // The two offset boxes need the background option ticked and 组合框9 on anything other than 居中.
    const bool background = isTicked(QStringLiteral("选择框27"));
    const bool custom = m_values.value(QStringLiteral("组合框9")) != u"居中";
    enabled[QStringLiteral("编辑框28")] = background && custom;
    enabled[QStringLiteral("编辑框29")] = background && custom;
    enabled[QStringLiteral("滑块条1")] = isTicked(QStringLiteral("选择框29")) &&
                                         m_values.value(QStringLiteral("组合框11")) == u"模式一";
    enabled[QStringLiteral("组合框13")] = isTicked(QStringLiteral("选择框35"));
    return enabled;
}

// The :: reaches the free builder rather than this member; it gets the 选择框31 tick, the text of
// 编辑框34 and the 选择框32 tick.
QString EditOptions::GlobalToolOptions() const
{
    return ::GlobalToolOptions(isTicked(QStringLiteral("选择框31")),
                               m_values.value(QStringLiteral("编辑框34")),
                               isTicked(QStringLiteral("选择框32")));
}

// False for zero or fewer rows without looking at any box; otherwise true as soon as one start box
// is ticked.
bool EditOptions::StartEnabled(int editListRows) const
{
    if (editListRows <= 0)
        return false;
    for (const QString& box : StartOptionBoxes()) {
        if (isTicked(box))
            return true;
    }
    return false;
}

// Captions of every ticked box in table order, including 选择框31 and 选择框32, which StartOptionBoxes
// leaves out.
QStringList EditOptions::TickedCaptions() const
{
    QStringList captions;
    for (const OptionBox& box : OptionBoxes()) {
        if (isTicked(box.box))
            captions << box.caption;
    }
    return captions;
}
