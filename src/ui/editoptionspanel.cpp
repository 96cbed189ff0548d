/*
 * Builds the edit tab's option panel and the custom-command row from plain Qt widgets, each given
 * its form name through Named. A small Row helper chains calls that append checkboxes, line edits,
 * labels, combo boxes and buttons to one horizontal layout. The trailing stretch is added when the
 * temporary Row is destroyed at the end of its statement. Rows stack top to bottom in the panel's
 * vertical layout in the order their statements run. Combo boxes take their items from
 * EditOptions::ChoiceItems, keyed by the box's own name.
 */
#include "editoptionspanel.h"

#include "jobs/edit/editoptions.h"
#include "ui/colourbutton.h"
#include "ui/widgetnames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Adds the controls of one panel row from left to right.
class Row
{
public:
    // The new horizontal layout is handed to rows at once, which takes ownership of it; every
    // widget the Row adds is created with the panel as its parent.
    Row(QWidget* parent, QVBoxLayout* rows) : m_parent(parent), m_layout(new QHBoxLayout)
    {
        m_layout->setSpacing(4);
        rows->addLayout(m_layout);
    }
    // Runs at the end of the full expression that built the temporary Row, so the stretch lands
    // after every chained control and packs them to the left. A Row kept alive past its statement
    // would delay the stretch until it is destroyed.
    ~Row() { m_layout->addStretch(1); }

    Row& check(const QString& name, const QString& caption)
    {
        m_layout->addWidget(Named(new QCheckBox(caption, m_parent), name));
        return *this;
    }
    // A width of 0 or less sets no fixed width and gives stretch factor 1, so path boxes such as
    // 编辑框6 share the row's spare width with the trailing stretch by their factors. Any positive
    // width fixes the box, at 44 pixels by default.
    Row& edit(const QString& name, int width = 44)
    {
        auto* box = Named(new QLineEdit(m_parent), name);
        if (width > 0)
            box->setFixedWidth(width);
        m_layout->addWidget(box, width > 0 ? 0 : 1);
        return *this;
    }
    Row& label(const QString& text)
    {
        m_layout->addWidget(new QLabel(text, m_parent));
        return *this;
    }
    // One name both labels the widget and picks its item list from EditOptions::ChoiceItems.
    // editable lets the user type a value that is not in the list, as the font-size box 组合框2 does.
    Row& combo(const QString& name, bool editable = false)
    {
        auto* box = Named(new QComboBox(m_parent), name);
        box->addItems(EditOptions::ChoiceItems(name));
        box->setEditable(editable);
        m_layout->addWidget(box);
        return *this;
    }
    Row& button(const QString& name, const QString& caption)
    {
        m_layout->addWidget(Named(new QPushButton(caption, m_parent), name));
        return *this;
    }
    Row& widget(QWidget* widget)
    {
        m_layout->addWidget(widget);
        return *this;
    }
    Row& gap(int pixels = 16)
    {
        m_layout->addSpacing(pixels);
        return *this;
    }

private:
    QWidget* m_parent;
    QHBoxLayout* m_layout;
};

} // namespace

// Installs a vertical layout on panel, and a QWidget holds only one layout, so this runs once for
// a panel that has none. Each Row statement below adds exactly one horizontal line, in statement
// order.
void BuildEditOptionsPanel(QGroupBox* panel)
{
    auto* rows = new QVBoxLayout(panel);
    rows->setSpacing(3);
    Row(panel, rows)
        .check("选择框4", "片头减时：")
        .edit("编辑框4")
        .label("秒")
        .gap()
        .check("选择框5", "片尾减时：")
        .edit("编辑框5")
        .label("秒")
        .gap()
        .check("选择框20", "帧速率：")
        .edit("编辑框12")
        .label("帧/秒")
        .gap()
        .check("选择框34", "音频采样率：")
        .edit("编辑框35")
        .label("k")
        .gap()
        .check("选择框30", "播放倍速：")
        .combo("组合框12");
    Row(panel, rows)
        .check("选择框14", "视频锐化")
        .check("选择框15", "视频去色")
        .check("选择框10", "去除视频声音")
        .check("选择框11", "闪烁光晕")
        .check("选择框25", "竖屏改横屏")
        .check("选择框26", "横屏改竖屏")
        .check("选择框6", "水平翻转")
        .check("选择框7", "垂直翻转");
    Row(panel, rows)
        .check("选择框8", "顺时90度")
        .check("选择框9", "逆时90度")
        .check("选择框36", "随机转场")
        .check("选择框12", "渐入效果")
        .check("选择框13", "色彩变幻效果")
        .check("选择框19", "光晕效果");
    // The colour button is made and named before its row so that widget() can add it as a ready
    // control.
    auto* colour = Named(new ColourButton(panel), QStringLiteral("颜色选择器1"));
    Row(panel, rows)
        .check("选择框16", "添加滚动字幕：")
        .edit("编辑框6", 0)
        .button("超级按钮40", "文字颠倒")
        .label("字体：")
        .combo("组合框1")
        .label("字号：")
        .combo("组合框2", true)
        .label("颜色：")
        .widget(colour);
    // Font names can be long: the list keeps its width and shows them when opened.
    auto* fonts = panel->findChild<QComboBox*>(QStringLiteral("组合框1"));
    // With AdjustToMinimumContentsLengthWithIcon the box's width comes from 14 characters rather
    // than from the longest font name, so the row does not widen with the installed fonts.
    fonts->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fonts->setMinimumContentsLength(14);
    // The leading 24-pixel gap sets this row's controls in from the left edge.
    Row(panel, rows)
        .gap(24)
        .label("方向：")
        .combo("组合框3")
        .label("阴影：")
        .combo("组合框4")
        .label("底距：")
        .edit("编辑框11")
        .label("速度：")
        .combo("组合框5");
    Row(panel, rows)
        .check("选择框17", "合并音频文件：")
        .edit("编辑框7", 0)
        .button("超级按钮38", "选择音频文件");
    Row(panel, rows)
        .check("选择框21", "去除视频水印，左距：")
        .edit("编辑框13")
        .label("顶距：")
        .edit("编辑框14")
        .label("宽度：")
        .edit("编辑框15")
        .label("高度：")
        .edit("编辑框16")
        .button("超级按钮54", "智能编辑水印位置");
    Row(panel, rows)
        .check("选择框18", "添加图片水印：")
        .edit("编辑框8", 0)
        .button("超级按钮39", "选择水印图片")
        .label("左距：")
        .edit("编辑框9")
        .label("顶距：")
        .edit("编辑框10")
        .button("超级按钮59", "智能编辑图片位置");
    Row(panel, rows)
        .check("选择框23", "虚化边框背景，将原视频缩小到：")
        .combo("组合框8")
        .gap()
        .check("选择框22", "修改视频尺寸，宽度：")
        .edit("编辑框17")
        .label(" × 高度：")
        .edit("编辑框18");
    Row(panel, rows)
        .check("选择框24", "添加上下图片水印：")
        .edit("编辑框25", 0)
        .button("超级按钮52", "选择上图")
        .edit("编辑框26", 0)
        .button("超级按钮53", "选择下图");
    Row(panel, rows)
        .check("选择框27", "添加视频背景图片：")
        .edit("编辑框27", 0)
        .button("超级按钮56", "选择图片")
        .label("新视频尺寸：")
        .combo("组合框10")
        .label("缩小原视频到：")
        .combo("组合框6");
    Row(panel, rows)
        .gap(24)
        .label("原视频位置：")
        .combo("组合框9")
        .label("左距：")
        .edit("编辑框28")
        .label("顶距：")
        .edit("编辑框29");
    // Made before its row, like the colour button. The strength runs from 1 to 20; the arrow keys
    // step by 1 and Page Up/Down by 2. The fixed 120-pixel width keeps the 小 and 大 labels close on
    // either side.
    auto* slider = Named(new QSlider(Qt::Horizontal, panel), QStringLiteral("滑块条1"));
    slider->setRange(1, 20);
    slider->setSingleStep(1);
    slider->setPageStep(2);
    slider->setFixedWidth(120);
    Row(panel, rows)
        .check("选择框28", "画面裁切为宽度：")
        .edit("编辑框30")
        .label("高度：")
        .edit("编辑框31")
        .label("保留区域的左距：")
        .edit("编辑框32")
        .label("顶距：")
        .edit("编辑框33")
        .button("超级按钮57", "智能编辑裁切区域");
    Row(panel, rows)
        .check("选择框29", "压缩视频容量")
        .combo("组合框11")
        .label("力度： 小")
        .widget(slider)
        .label("大");
}

// Returns a parentless layout, so the caller must add it to a layout or set it on a widget, which
// then owns it. The widgets are already parented to parent. The two radio buttons choose whether
// the custom command runs before or after the options.
QLayout* BuildCustomCommandRow(QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->addWidget(
        Named(new QCheckBox(QStringLiteral("高级自定义"), parent), QStringLiteral("选择框33")));
    row->addWidget(
        Named(new QPushButton(QStringLiteral("编辑"), parent), QStringLiteral("超级按钮58")));
    row->addWidget(Named(new QRadioButton(QStringLiteral("在选项前执行"), parent),
                         QStringLiteral("单选框26")));
    row->addWidget(Named(new QRadioButton(QStringLiteral("在选项后执行"), parent),
                         QStringLiteral("单选框27")));
    row->addStretch(1);
    return row;
}
