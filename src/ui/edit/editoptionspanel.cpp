/*
 * Builds the edit option panel's widgets in rows, plus the custom command row, naming each control
 * with an EditControl constant so the controller can find it by name. Row is a small builder: each
 * method adds one widget to a horizontal layout and returns the row, and its destructor adds the
 * closing stretch. Because of this, every row is finished when its temporary expression ends, and
 * rows appear in the order they are written. Combos are filled from EditOptions::ChoiceItems at
 * creation. Captions are marked with QT_TRANSLATE_NOOP in the "EditOptionsPanel" context and
 * translated as each widget is made, the same context the controller uses for the auto-match
 * caption.
 */
#include "editoptionspanel.h"

#include "edit/editcontrols.h"
#include "edit/editoptions.h"
#include "shell/choices.h"
#include "shell/colourbutton.h"
#include "shell/widgetnames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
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

// Using the same context as the QT_TRANSLATE_NOOP marks lets the marked literals be found in the
// translations.
QString Translated(const char* text)
{
    return QCoreApplication::translate("EditOptionsPanel", text);
}

// A fixed list shows its words in the interface's language; a list one may type into holds
// numbers, which need none.
void AddChoices(QComboBox* box, const QString& control, bool editable)
{
    if (editable)
        box->addItems(EditOptions::ChoiceItems(control));
    else
        AddChoices(box, EditOptions::ChoiceItems(control));
}

// Adds the controls of one panel row from left to right.
class Row
{
public:
    // The layout is added to the panel's column as soon as the Row is made, and the column takes
    // ownership of it.
    Row(QWidget* parent, QVBoxLayout* rows) : m_parent(parent), m_layout(new QHBoxLayout)
    {
        m_layout->setSpacing(4);
        rows->addLayout(m_layout);
    }
    // The trailing stretch keeps each row's controls packed to the left. For a temporary Row it
    // runs at the end of its full expression.
    ~Row() { m_layout->addStretch(1); }

    Row& check(const QString& name, const char* caption)
    {
        m_layout->addWidget(Named(new QCheckBox(Translated(caption), m_parent), name));
        return *this;
    }
    Row& edit(const QString& name, int width = 44)
    {
        // A positive width fixes the box and gives it no stretch. A width of 0 gives it stretch 1,
        // so it takes the row's spare room, as the path and text boxes do.
        auto* box = Named(new QLineEdit(m_parent), name);
        if (width > 0)
            box->setFixedWidth(width);
        m_layout->addWidget(box, width > 0 ? 0 : 1);
        return *this;
    }
    Row& label(const char* text)
    {
        m_layout->addWidget(new QLabel(Translated(text), m_parent));
        return *this;
    }
    Row& combo(const QString& name, bool editable = false)
    {
        auto* box = Named(new QComboBox(m_parent), name);
        // The items are added before the list is made editable.
        AddChoices(box, name, editable);
        box->setEditable(editable);
        m_layout->addWidget(box);
        return *this;
    }
    Row& button(const QString& name, const char* caption)
    {
        m_layout->addWidget(Named(new QPushButton(Translated(caption), m_parent), name));
        return *this;
    }
    Row& widget(QWidget* widget)
    {
        m_layout->addWidget(widget);
        return *this;
    }
    Row& gap(int pixels = 16)
    {
        // The default gap is 16 px between option groups on one row.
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
    // The speed list is editable, so its items go in untranslated.
    Row(panel, rows)
        .check(kTrimHeadBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "片头减时："))
        .edit(kTrimHeadSeconds)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "秒"))
        .gap()
        .check(kTrimTailBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "片尾减时："))
        .edit(kTrimTailSeconds)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "秒"))
        .gap()
        .check(kFrameRateBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "帧速率："))
        .edit(kFrameRate)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "帧/秒"))
        .gap()
        .check(kSampleRateBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "音频采样率："))
        .edit(kSampleRateKilohertz)
        .label("k")
        .gap()
        .check(kSpeedBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "播放倍速（大于1变慢）："))
        .combo(kSpeedFactor, true);
    Row(panel, rows)
        .check(kSharpenBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "视频锐化"))
        .check(kGreyBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "视频去色"))
        .check(kMuteBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "去除视频声音"))
        .check(kFlickerBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "闪烁光晕"))
        .check(kToLandscapeBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "竖屏改横屏"))
        .check(kToPortraitBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "横屏改竖屏"))
        .check(kFlipLeftRightBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "水平翻转"))
        .check(kFlipUpDownBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "垂直翻转"));
    Row(panel, rows)
        .check(kTurnRightBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "顺时90度"))
        .check(kTurnLeftBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "逆时90度"))
        .check(kRandomTransitionBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "随机转场"))
        .check(kFadeInBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "渐入效果"))
        .check(kHueCycleBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "色彩变幻效果"))
        .check(kVignetteBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "光晕效果"));
    // The colour button is made and named before its row, because widget() takes a finished
    // widget.
    auto* colour = Named(new ColourButton(panel), kSubtitleColour);
    Row(panel, rows)
        .check(kSubtitleBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "添加滚动字幕："))
        .edit(kSubtitleText, 0)
        .button(kReverseTextButton, QT_TRANSLATE_NOOP("EditOptionsPanel", "文字颠倒"))
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "字体："))
        .combo(kSubtitleFont)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "字号："))
        .combo(kSubtitleSize, true)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "颜色："))
        .widget(colour);
    // Font names can be long: the list keeps its width and shows them when opened.
    auto* fonts = panel->findChild<QComboBox*>(kSubtitleFont);
    // After its row is built, the font list is found by name and given a minimum of 14 characters
    // of content, so long font names do not widen the row.
    fonts->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fonts->setMinimumContentsLength(14);
    // Continuation rows start with a 24 px gap so they sit under the option row above them.
    Row(panel, rows)
        .gap(24)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "方向："))
        .combo(kSubtitleDirection)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "阴影："))
        .combo(kSubtitleShadow)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "底距："))
        .edit(kSubtitleBottom)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "速度："))
        .combo(kSubtitleSpeed);
    auto* fixedColour = Named(new ColourButton(panel), kFixedTextColour);
    Row(panel, rows)
        .check(kFixedTextBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "固定文字："))
        .edit(kFixedText, 0)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "位置："))
        .combo(kFixedTextPlace)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "字号："))
        .combo(kFixedTextSize, true)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "颜色："))
        .widget(fixedColour)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "显示：从"))
        .edit(kFixedTextFrom, 36)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "到"))
        .edit(kFixedTextTo, 36)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "秒"));
    // The source box stretches; the auto button fills it with the translated "自动匹配" caption
    // through the controller.
    Row(panel, rows)
        .check(kSubtitleFileBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "字幕文件："))
        .edit(kSubtitleFileSource, 0)
        .button(kSubtitleFileButton, QT_TRANSLATE_NOOP("EditOptionsPanel", "选择字幕文件"))
        .button(kSubtitleFileAutoButton, QT_TRANSLATE_NOOP("EditOptionsPanel", "自动匹配"))
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "方式："))
        .combo(kSubtitleFileMode)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "缺少字幕时："))
        .combo(kSubtitleFileMissing);
    auto* fileColour = Named(new ColourButton(panel), kSubtitleFileColour);
    Row(panel, rows)
        .gap(24)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "字体："))
        .combo(kSubtitleFileFont)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "字号："))
        .combo(kSubtitleFileSize, true)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "颜色："))
        .widget(fileColour)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "描边："))
        .combo(kSubtitleFileOutline)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "底距："))
        .edit(kSubtitleFileMargin)
        .check(kSubtitleFileRestyle, QT_TRANSLATE_NOOP("EditOptionsPanel", "统一样式"));
    auto* fileFonts = panel->findChild<QComboBox*>(kSubtitleFileFont);
    fileFonts->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fileFonts->setMinimumContentsLength(14);
    // Lists made by Row are reached afterwards with findChild by their control name, here to add a
    // tooltip.
    panel->findChild<QComboBox*>(kSubtitleFileSize)
        ->setToolTip(QCoreApplication::translate(
            "EditOptionsPanel", "按短边 1080 像素的画面计算，不同尺寸的视频字幕看起来一样大。"));
    Row(panel, rows)
        .check(kAudioBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "合并音频文件："))
        .edit(kAudioFile, 0)
        .button(kAudioFileButton, QT_TRANSLATE_NOOP("EditOptionsPanel", "选择音频文件"))
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "背景音乐音量："))
        .edit(kSongLevel, 36)
        .label("dB");
    // Four default-width boxes hold the delogo area, followed by the button that edits it.
    Row(panel, rows)
        .check(kDelogoBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "去除视频水印，左距："))
        .edit(kDelogoLeft)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "顶距："))
        .edit(kDelogoTop)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "宽度："))
        .edit(kDelogoWidth)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "高度："))
        .edit(kDelogoHeight)
        .button(kDelogoEditorButton, QT_TRANSLATE_NOOP("EditOptionsPanel", "智能编辑水印位置"));
    Row(panel, rows)
        .check(kWatermarkBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "添加图片水印："))
        .edit(kWatermarkFile, 0)
        .button(kWatermarkFileButton, QT_TRANSLATE_NOOP("EditOptionsPanel", "选择水印图片"))
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "左距："))
        .edit(kWatermarkLeft)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "顶距："))
        .edit(kWatermarkTop)
        .button(kWatermarkEditorButton, QT_TRANSLATE_NOOP("EditOptionsPanel", "智能编辑图片位置"));
    Row(panel, rows)
        .gap(24)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "水印位置："))
        .combo(kWatermarkAnchor)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "边距单位："))
        .combo(kWatermarkMarginUnit)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "水印大小："))
        .combo(kWatermarkScale);
    Row(panel, rows)
        .check(kBlurredBorderBox,
               QT_TRANSLATE_NOOP("EditOptionsPanel", "虚化边框背景，将原视频缩小到："))
        .combo(kBlurredBorderPercent)
        .gap()
        .check(kResizeBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "修改视频尺寸，宽度："))
        .edit(kResizeWidth)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", " × 高度："))
        .edit(kResizeHeight);
    // The two picture path boxes both have width 0, so they share the row's spare room equally.
    Row(panel, rows)
        .check(kTopBottomBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "添加上下图片水印："))
        .edit(kTopPicture, 0)
        .button(kTopPictureButton, QT_TRANSLATE_NOOP("EditOptionsPanel", "选择上图"))
        .edit(kBottomPicture, 0)
        .button(kBottomPictureButton, QT_TRANSLATE_NOOP("EditOptionsPanel", "选择下图"));
    Row(panel, rows)
        .check(kBackgroundBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "添加视频背景图片："))
        .edit(kBackgroundPicture, 0)
        .button(kBackgroundPictureButton, QT_TRANSLATE_NOOP("EditOptionsPanel", "选择图片"))
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "新视频尺寸："))
        .combo(kBackgroundCanvas)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "缩小原视频到："))
        .combo(kBackgroundPercent);
    Row(panel, rows)
        .gap(24)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "原视频位置："))
        .combo(kBackgroundPlace)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "左距："))
        .edit(kBackgroundLeft)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "顶距："))
        .edit(kBackgroundTop);
    // The slider is made before its row, with a range of 1 to 20, arrow steps of 1, page steps of
    // 2 and a fixed width of 120 px.
    auto* slider = Named(new QSlider(Qt::Horizontal, panel), kCompressStrength);
    slider->setRange(1, 20);
    slider->setSingleStep(1);
    slider->setPageStep(2);
    slider->setFixedWidth(120);
    Row(panel, rows)
        .check(kCropBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "画面裁切为宽度："))
        .edit(kCropWidth)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "高度："))
        .edit(kCropHeight)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "保留区域的左距："))
        .edit(kCropLeft)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "顶距："))
        .edit(kCropTop)
        .button(kCropEditorButton, QT_TRANSLATE_NOOP("EditOptionsPanel", "智能编辑裁切区域"));
    Row(panel, rows)
        .check(kCompressBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "压缩视频容量"))
        .combo(kCompressMode)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "力度： 小"))
        .widget(slider)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "大"));
    // How the new files are encoded (the conversion takes these too).
    Row(panel, rows)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "输出设置：视频编码："))
        .combo(kOutputCodec)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "质量："))
        .combo(kOutputQuality)
        .edit(kOutputCrf, 36)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "码率："))
        .edit(kOutputBitrate, 52)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "kbit/s  大小："))
        .edit(kOutputTargetSize, 44)
        .label("MB");
    // Encoding speed and audio bitrate are fixed lists; the loudness target box is 40 px wide.
    Row(panel, rows)
        .gap(24)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "编码速度："))
        .combo(kOutputSpeed)
        .label(QT_TRANSLATE_NOOP("EditOptionsPanel", "音频码率："))
        .combo(kOutputAudioBitrate)
        .label("kbit/s")
        .gap()
        .check(kLoudnessBox, QT_TRANSLATE_NOOP("EditOptionsPanel", "响度统一："))
        .edit(kLoudnessTarget, 40)
        .label("LUFS");
    // These tooltips are set after the rows exist, found by name like the font lists.
    panel->findChild<QComboBox*>(kOutputCodec)
        ->setToolTip(QCoreApplication::translate(
            "EditOptionsPanel",
            "自动：各任务原来的方式；复制：不重新编码（选项需要重新编码时除外）；"
            "硬件：本机可用的第一个硬件编码器，没有时改用处理器。"));
    panel->findChild<QLineEdit*>(kOutputCrf)
        ->setToolTip(QCoreApplication::translate(
            "EditOptionsPanel",
            "恒定质量：H.264 常用 18～28，H.265 常用 20～32，越小越清晰、文件越大。"));
    panel->findChild<QLineEdit*>(kOutputTargetSize)
        ->setToolTip(QCoreApplication::translate(
            "EditOptionsPanel",
            "每个新文件不超过这么大（两遍编码，做完会检查大小）。1 MB 按 1,000,000 字节计，"
            "和文件管理器、上传限制显示的一样。"));
}

// Returns an unparented layout for the caller to place. The widgets take parent, and radio buttons
// sharing a parent are auto-exclusive by default in Qt, so the before and after choices tick one
// at a time.
QLayout* BuildCustomCommandRow(QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->addWidget(
        Named(new QCheckBox(QCoreApplication::translate("EditOptionsPanel", "高级自定义"), parent),
              kCustomCommandsBox));
    row->addWidget(
        Named(new QPushButton(QCoreApplication::translate("EditOptionsPanel", "编辑"), parent),
              kCustomCommandsButton));
    row->addWidget(Named(
        new QRadioButton(QCoreApplication::translate("EditOptionsPanel", "在选项前执行"), parent),
        kCustomBeforeButton));
    row->addWidget(Named(
        new QRadioButton(QCoreApplication::translate("EditOptionsPanel", "在选项后执行"), parent),
        kCustomAfterButton));
    // The stretch keeps the row's four controls packed to the left.
    row->addStretch(1);
    return row;
}
