#include "editoptionspanel.h"

#include "edit/editcontrols.h"
#include "edit/editoptions.h"
#include "shell/colourbutton.h"
#include "shell/widgetnames.h"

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

using namespace EditControl;

namespace {

// Adds the controls of one panel row from left to right.
class Row
{
public:
    Row(QWidget* parent, QVBoxLayout* rows) : m_parent(parent), m_layout(new QHBoxLayout)
    {
        m_layout->setSpacing(4);
        rows->addLayout(m_layout);
    }
    ~Row() { m_layout->addStretch(1); }

    Row& check(const QString& name, const QString& caption)
    {
        m_layout->addWidget(Named(new QCheckBox(caption, m_parent), name));
        return *this;
    }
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

void BuildEditOptionsPanel(QGroupBox* panel)
{
    auto* rows = new QVBoxLayout(panel);
    rows->setSpacing(3);
    Row(panel, rows)
        .check(kTrimHeadBox, "片头减时：")
        .edit(kTrimHeadSeconds)
        .label("秒")
        .gap()
        .check(kTrimTailBox, "片尾减时：")
        .edit(kTrimTailSeconds)
        .label("秒")
        .gap()
        .check(kFrameRateBox, "帧速率：")
        .edit(kFrameRate)
        .label("帧/秒")
        .gap()
        .check(kSampleRateBox, "音频采样率：")
        .edit(kSampleRateKilohertz)
        .label("k")
        .gap()
        .check(kSpeedBox, "播放倍速（大于1变慢）：")
        .combo(kSpeedFactor, true);
    Row(panel, rows)
        .check(kSharpenBox, "视频锐化")
        .check(kGreyBox, "视频去色")
        .check(kMuteBox, "去除视频声音")
        .check(kFlickerBox, "闪烁光晕")
        .check(kToLandscapeBox, "竖屏改横屏")
        .check(kToPortraitBox, "横屏改竖屏")
        .check(kFlipLeftRightBox, "水平翻转")
        .check(kFlipUpDownBox, "垂直翻转");
    Row(panel, rows)
        .check(kTurnRightBox, "顺时90度")
        .check(kTurnLeftBox, "逆时90度")
        .check(kRandomTransitionBox, "随机转场")
        .check(kFadeInBox, "渐入效果")
        .check(kHueCycleBox, "色彩变幻效果")
        .check(kVignetteBox, "光晕效果");
    auto* colour = Named(new ColourButton(panel), kSubtitleColour);
    Row(panel, rows)
        .check(kSubtitleBox, "添加滚动字幕：")
        .edit(kSubtitleText, 0)
        .button(kReverseTextButton, "文字颠倒")
        .label("字体：")
        .combo(kSubtitleFont)
        .label("字号：")
        .combo(kSubtitleSize, true)
        .label("颜色：")
        .widget(colour);
    // Font names can be long: the list keeps its width and shows them when opened.
    auto* fonts = panel->findChild<QComboBox*>(kSubtitleFont);
    fonts->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fonts->setMinimumContentsLength(14);
    Row(panel, rows)
        .gap(24)
        .label("方向：")
        .combo(kSubtitleDirection)
        .label("阴影：")
        .combo(kSubtitleShadow)
        .label("底距：")
        .edit(kSubtitleBottom)
        .label("速度：")
        .combo(kSubtitleSpeed);
    auto* fixedColour = Named(new ColourButton(panel), kFixedTextColour);
    Row(panel, rows)
        .check(kFixedTextBox, "固定文字：")
        .edit(kFixedText, 0)
        .label("位置：")
        .combo(kFixedTextPlace)
        .label("字号：")
        .combo(kFixedTextSize, true)
        .label("颜色：")
        .widget(fixedColour)
        .label("显示：从")
        .edit(kFixedTextFrom, 36)
        .label("到")
        .edit(kFixedTextTo, 36)
        .label("秒");
    Row(panel, rows)
        .check(kSubtitleFileBox, "字幕文件：")
        .edit(kSubtitleFileSource, 0)
        .button(kSubtitleFileButton, "选择字幕文件")
        .button(kSubtitleFileAutoButton, "自动匹配")
        .label("方式：")
        .combo(kSubtitleFileMode)
        .label("缺少字幕时：")
        .combo(kSubtitleFileMissing);
    auto* fileColour = Named(new ColourButton(panel), kSubtitleFileColour);
    Row(panel, rows)
        .gap(24)
        .label("字体：")
        .combo(kSubtitleFileFont)
        .label("字号：")
        .combo(kSubtitleFileSize, true)
        .label("颜色：")
        .widget(fileColour)
        .label("描边：")
        .combo(kSubtitleFileOutline)
        .label("底距：")
        .edit(kSubtitleFileMargin)
        .check(kSubtitleFileRestyle, "统一样式");
    auto* fileFonts = panel->findChild<QComboBox*>(kSubtitleFileFont);
    fileFonts->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fileFonts->setMinimumContentsLength(14);
    panel->findChild<QComboBox*>(kSubtitleFileSize)
        ->setToolTip(
            QStringLiteral("按短边 1080 像素的画面计算，不同尺寸的视频字幕看起来一样大。"));
    Row(panel, rows)
        .check(kAudioBox, "合并音频文件：")
        .edit(kAudioFile, 0)
        .button(kAudioFileButton, "选择音频文件")
        .label("背景音乐音量：")
        .edit(kSongLevel, 36)
        .label("dB");
    Row(panel, rows)
        .check(kDelogoBox, "去除视频水印，左距：")
        .edit(kDelogoLeft)
        .label("顶距：")
        .edit(kDelogoTop)
        .label("宽度：")
        .edit(kDelogoWidth)
        .label("高度：")
        .edit(kDelogoHeight)
        .button(kDelogoEditorButton, "智能编辑水印位置");
    Row(panel, rows)
        .check(kWatermarkBox, "添加图片水印：")
        .edit(kWatermarkFile, 0)
        .button(kWatermarkFileButton, "选择水印图片")
        .label("左距：")
        .edit(kWatermarkLeft)
        .label("顶距：")
        .edit(kWatermarkTop)
        .button(kWatermarkEditorButton, "智能编辑图片位置");
    Row(panel, rows)
        .gap(24)
        .label("水印位置：")
        .combo(kWatermarkAnchor)
        .label("边距单位：")
        .combo(kWatermarkMarginUnit)
        .label("水印大小：")
        .combo(kWatermarkScale);
    Row(panel, rows)
        .check(kBlurredBorderBox, "虚化边框背景，将原视频缩小到：")
        .combo(kBlurredBorderPercent)
        .gap()
        .check(kResizeBox, "修改视频尺寸，宽度：")
        .edit(kResizeWidth)
        .label(" × 高度：")
        .edit(kResizeHeight);
    Row(panel, rows)
        .check(kTopBottomBox, "添加上下图片水印：")
        .edit(kTopPicture, 0)
        .button(kTopPictureButton, "选择上图")
        .edit(kBottomPicture, 0)
        .button(kBottomPictureButton, "选择下图");
    Row(panel, rows)
        .check(kBackgroundBox, "添加视频背景图片：")
        .edit(kBackgroundPicture, 0)
        .button(kBackgroundPictureButton, "选择图片")
        .label("新视频尺寸：")
        .combo(kBackgroundCanvas)
        .label("缩小原视频到：")
        .combo(kBackgroundPercent);
    Row(panel, rows)
        .gap(24)
        .label("原视频位置：")
        .combo(kBackgroundPlace)
        .label("左距：")
        .edit(kBackgroundLeft)
        .label("顶距：")
        .edit(kBackgroundTop);
    auto* slider = Named(new QSlider(Qt::Horizontal, panel), kCompressStrength);
    slider->setRange(1, 20);
    slider->setSingleStep(1);
    slider->setPageStep(2);
    slider->setFixedWidth(120);
    Row(panel, rows)
        .check(kCropBox, "画面裁切为宽度：")
        .edit(kCropWidth)
        .label("高度：")
        .edit(kCropHeight)
        .label("保留区域的左距：")
        .edit(kCropLeft)
        .label("顶距：")
        .edit(kCropTop)
        .button(kCropEditorButton, "智能编辑裁切区域");
    Row(panel, rows)
        .check(kCompressBox, "压缩视频容量")
        .combo(kCompressMode)
        .label("力度： 小")
        .widget(slider)
        .label("大");
    // How the new files are encoded (the conversion takes these too).
    Row(panel, rows)
        .label("输出设置：视频编码：")
        .combo(kOutputCodec)
        .label("质量：")
        .combo(kOutputQuality)
        .edit(kOutputCrf, 36)
        .label("码率：")
        .edit(kOutputBitrate, 52)
        .label("kbit/s  大小：")
        .edit(kOutputTargetSize, 44)
        .label("MB");
    Row(panel, rows)
        .gap(24)
        .label("编码速度：")
        .combo(kOutputSpeed)
        .label("音频码率：")
        .combo(kOutputAudioBitrate)
        .label("kbit/s")
        .gap()
        .check(kLoudnessBox, "响度统一：")
        .edit(kLoudnessTarget, 40)
        .label("LUFS");
    panel->findChild<QComboBox*>(kOutputCodec)
        ->setToolTip(
            QStringLiteral("自动：各任务原来的方式；复制：不重新编码（选项需要重新编码时除外）；"
                           "硬件：本机可用的第一个硬件编码器，没有时改用处理器。"));
    panel->findChild<QLineEdit*>(kOutputCrf)
        ->setToolTip(QStringLiteral(
            "恒定质量：H.264 常用 18～28，H.265 常用 20～32，越小越清晰、文件越大。"));
    panel->findChild<QLineEdit*>(kOutputTargetSize)
        ->setToolTip(QStringLiteral("每个新文件不超过这么大（两遍编码，做完会检查大小）。"));
}

QLayout* BuildCustomCommandRow(QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->addWidget(Named(new QCheckBox(QStringLiteral("高级自定义"), parent), kCustomCommandsBox));
    row->addWidget(Named(new QPushButton(QStringLiteral("编辑"), parent), kCustomCommandsButton));
    row->addWidget(
        Named(new QRadioButton(QStringLiteral("在选项前执行"), parent), kCustomBeforeButton));
    row->addWidget(
        Named(new QRadioButton(QStringLiteral("在选项后执行"), parent), kCustomAfterButton));
    row->addStretch(1);
    return row;
}
