/*
 * Holds the edit tab's option values as texts keyed by control name, and describes each control in
 * two tables. SavedControls gives each control's settings key, default, kind and command-line
 * option. OptionBoxes says which tick box enables which value controls and which tip it carries.
 * The constructor fills the values from the defaults, Restore replaces them from the settings
 * file's edit section, and Save writes them back, each walking SavedControls in order.
 * EnabledStates, StartEnabled and TickedCaptions read the ticks through OptionBoxes, while
 * StartProblem and then OutputProblem check the values before a job starts and return a translated
 * message plus the control to focus.
 */
#include "editoptions.h"

#include "editcontrols.h"
#include "merge/transitiontable.h"
#include "settings/settingkeys.h"
#include "settings/settingsfile.h"
#include "tool/globaltooloptions.h"
#include "tool/textops.h"
#include "watermarkplace.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cmath>

using namespace EditControl;

using Kind = EditOptions::Kind;

namespace {

// The speeds a typed factor may have (the list offers 0.5 to 2).
constexpr double kSlowestSpeed = 0.25;
constexpr double kFastestSpeed = 4;

// True only when the text reads as a factor from 0.25 to 4, both bounds included, so "0.25" and
// "4" pass while "5" fails. A NaN from ParseNumber is rejected by the isnan test before the
// comparisons.
bool SpeedInRange(const QString& text)
{
    const double factor = ParseNumber(text);
    return !std::isnan(factor) && factor >= kSlowestSpeed && factor <= kFastestSpeed;
}

// A box ticked by an option of its own name, no value.
EditOptions::SavedControl Flag(const char* key, const QString& control, const char* option,
                               const char* label, const char* help, bool everyJob = false)
{
    // Builds a Check entry whose value is y or n and whose default is n. Its turnsOn is the box
    // itself, so the box's own tick carries the option and no value control is needed. The
    // everyJob argument defaults to false, and among the shown entries only the GPU flag passes
    // true.
    return {.key = key,
            .control = control,
            .defaultValue = "n",
            .kind = Kind::Check,
            .option = option,
            .turnsOn = control,
            .label = label,
            .help = help,
            .everyJob = everyJob};
}

// A box whose option is given by its value controls.
EditOptions::SavedControl Box(const char* key, const QString& control, const char* label)
{
    // Builds a Check entry that leaves option, turnsOn and help empty, so the box only stores its
    // tick. The option belongs to the value entries whose turnsOn names this box. For example,
    // Box("x4", kTrimHeadBox, ...) goes with the y4 entry, which carries trim-start and its
    // SECONDS value.
    return {
        .key = key, .control = control, .defaultValue = "n", .kind = Kind::Check, .label = label};
}

} // namespace

// Builds the table once, on the first call, as a function-local static, and returns a reference to
// it, so every caller walks the same entries in the same order. The keys are what Restore, Save
// and UnusableValues look stored texts up by. A key that changes no longer finds the text stored
// under its old name, and that control falls back to its default.
const QList<EditOptions::SavedControl>& EditOptions::SavedControls()
{
    // Entries that share one option are joined by part, which is their position in the
    // comma-joined value, and only the part-0 entry carries valueName, label and help. For
    // example, delogo's y13 to y16 give X,Y,W,H as parts 0 to 3. Crop lists W and H before X and
    // Y, yet y32 with part 0 is still X. The crf, bitrate and size entries name, through selects
    // and selectsItem, the oquality item they go with. The merge entries carry no option at all.
    static const QList<SavedControl> controls{
        Box("x4", kTrimHeadBox, "片头减时"),
        {.key = "y4",
         .control = kTrimHeadSeconds,
         .defaultValue = "3",
         .kind = Kind::Text,
         .option = "trim-start",
         .turnsOn = kTrimHeadBox,
         .valueName = "SECONDS",
         .label = "片头减时（秒）",
         .help = "Cuts SECONDS off the start."},
        Box("x5", kTrimTailBox, "片尾减时"),
        {.key = "y5",
         .control = kTrimTailSeconds,
         .defaultValue = "2",
         .kind = Kind::Text,
         .option = "trim-end",
         .turnsOn = kTrimTailBox,
         .valueName = "SECONDS",
         .label = "片尾减时（秒）",
         .help = "Cuts SECONDS off the end."},
        Box("x20", kFrameRateBox, "帧速率"),
        {.key = "y12",
         .control = kFrameRate,
         .defaultValue = "25",
         .kind = Kind::Text,
         .option = "frame-rate",
         .turnsOn = kFrameRateBox,
         .valueName = "FPS",
         .label = "帧速率",
         .help = "Lowers the frame rate to FPS (never above the source's)."},
        Flag("x14", kSharpenBox, "sharpen", "视频锐化", "Sharpens the picture."),
        Flag("x15", kGreyBox, "grey", "视频去色", "Takes the colour out of the picture."),
        Flag("x10", kMuteBox, "mute", "去除视频声音", "Takes the sound out."),
        Flag("x11", kFlickerBox, "flicker", "闪烁光晕", "A flickering glow over the picture."),
        Flag("x6", kFlipLeftRightBox, "flip-horizontal", "水平翻转", "Mirrors left and right."),
        Flag("x7", kFlipUpDownBox, "flip-vertical", "垂直翻转", "Turns the picture upside down."),
        Flag("x8", kTurnRightBox, "turn-right", "顺时90度", "Turns the picture 90° clockwise."),
        Flag("x9", kTurnLeftBox, "turn-left", "逆时90度", "Turns the picture 90° anticlockwise."),
        Flag("x12", kFadeInBox, "fade-in", "渐入效果", "Fades in from black."),
        Flag("x13", kHueCycleBox, "hue-cycle", "色彩变幻效果", "Lets the colours wander."),
        Flag("x19", kVignetteBox, "vignette", "光晕效果", "Darkens the corners."),
        Box("x16", kSubtitleBox, "添加滚动字幕"),
        {.key = "y6",
         .control = kSubtitleText,
         .defaultValue = "",
         .kind = Kind::Text,
         .option = "subtitle-text",
         .turnsOn = kSubtitleBox,
         .valueName = "TEXT",
         .label = "滚动字幕文字",
         .help = "A line of TEXT scrolling across the picture."},
        {.key = "y11",
         .control = kSubtitleBottom,
         .defaultValue = "30",
         .kind = Kind::Text,
         .option = "subtitle-bottom",
         .valueName = "PIXELS",
         .label = "字幕底距",
         .help = "The scrolling text's distance from the bottom."},
        {.key = "z2",
         .control = kSubtitleSize,
         .defaultValue = "35",
         .kind = Kind::EditableChoice,
         .option = "subtitle-size",
         .valueName = "SIZE",
         .label = "字号",
         .help = "The scrolling text's size."},
        {.key = "ys",
         .control = kSubtitleColour,
         .defaultValue = "65535",
         .kind = Kind::Colour,
         .option = "subtitle-colour",
         .valueName = "#RRGGBB",
         .label = "字幕颜色",
         .help = "The scrolling text's colour."},
        {.key = "z3",
         .control = kSubtitleDirection,
         .defaultValue = "向左",
         .kind = Kind::Choice,
         .option = "subtitle-direction",
         .valueName = "WORD",
         .label = "滚动方向",
         .help = "Where the text scrolls to.",
         .words = {"left", "right"}},
        {.key = "z4",
         .control = kSubtitleShadow,
         .defaultValue = "0",
         .kind = Kind::Choice,
         .option = "subtitle-shadow",
         .valueName = "N",
         .label = "阴影",
         .help = "The text's shadow offset."},
        {.key = "z5",
         .control = kSubtitleSpeed,
         .defaultValue = "2",
         .kind = Kind::Choice,
         .option = "subtitle-speed",
         .valueName = "N",
         .label = "速度",
         .help = "How fast the text scrolls."},
        Box("x41", kFixedTextBox, "固定文字"),
        {.key = "y41",
         .control = kFixedText,
         .defaultValue = "",
         .kind = Kind::Text,
         .option = "fixed-text",
         .turnsOn = kFixedTextBox,
         .valueName = "TEXT",
         .label = "固定文字",
         .help = "A title that stays in its place (the scrolling text's font)."},
        {.key = "z44",
         .control = kFixedTextPlace,
         .defaultValue = "顶部居中",
         .kind = Kind::Choice,
         .option = "fixed-text-at",
         .valueName = "WORD",
         .label = "固定文字位置",
         .help = "Where the title stands.",
         .words = {"top", "left-top", "right-top", "center", "bottom", "left-bottom",
                   "right-bottom"}},
        {.key = "z45",
         .control = kFixedTextSize,
         .defaultValue = "48",
         .kind = Kind::EditableChoice,
         .option = "fixed-text-size",
         .valueName = "SIZE",
         .label = "固定文字字号",
         .help = "The title's size in pixels."},
        {.key = "ys3",
         .control = kFixedTextColour,
         .defaultValue = "16777215",
         .kind = Kind::Colour,
         .option = "fixed-text-colour",
         .valueName = "#RRGGBB",
         .label = "固定文字颜色",
         .help = "The title's colour."},
        {.key = "y42",
         .control = kFixedTextFrom,
         .defaultValue = "0",
         .kind = Kind::Text,
         .option = "fixed-text-time",
         .part = 0,
         .valueName = "FROM,TO",
         .label = "固定文字时间（秒）",
         .help = "When the title shows, in seconds of the new video (TO 0: to the end)."},
        {.key = "y43",
         .control = kFixedTextTo,
         .defaultValue = "0",
         .kind = Kind::Text,
         .option = "fixed-text-time",
         .part = 1},
        Box("x39", kSubtitleFileBox, "字幕文件"),
        {.key = "y39",
         .control = kSubtitleFileSource,
         .defaultValue = "自动匹配",
         .kind = Kind::Text,
         .option = "subtitles",
         .turnsOn = kSubtitleFileBox,
         .valueName = "auto|FILE",
         .label = "字幕文件",
         .help = "Subtitles from a file: auto takes each video's own (clip.srt, clip.ass, "
                 "clip.vtt, then clip.zh.*, clip.chs.*, clip.简体.*); FILE is one for every "
                 "video."},
        {.key = "z39",
         .control = kSubtitleFileMode,
         .defaultValue = "烧录到画面",
         .kind = Kind::Choice,
         .option = "subtitle-mode",
         .valueName = "WORD",
         .label = "字幕方式",
         .help = "Burned into the picture, or kept as a subtitle track (mp4, mov, mkv).",
         .words = {"burn", "keep"}},
        {.key = "z40",
         .control = kSubtitleFileMissing,
         .defaultValue = "跳过该视频",
         .kind = Kind::Choice,
         .option = "subtitle-missing",
         .valueName = "WORD",
         .label = "缺少字幕时",
         .help = "A video without a subtitle file fails (skip) or is edited without subtitles "
                 "(continue).",
         .words = {"skip", "continue"}},
        {.key = "z41",
         .control = kSubtitleFileFont,
         .defaultValue = "黑体",
         .kind = Kind::Choice,
         .option = "subs-font",
         .valueName = "NAME",
         .label = "字幕字体",
         .help = "The burned subtitles' font, by the name the window lists or its face name."},
        {.key = "z42",
         .control = kSubtitleFileSize,
         .defaultValue = "54",
         .kind = Kind::EditableChoice,
         .option = "subs-size",
         .valueName = "SIZE",
         .label = "字幕字号",
         .help = "The burned subtitles' size, in pixels of a picture whose shorter side is "
                 "1080."},
        {.key = "ys2",
         .control = kSubtitleFileColour,
         .defaultValue = "16777215",
         .kind = Kind::Colour,
         .option = "subs-colour",
         .valueName = "#RRGGBB",
         .label = "字幕颜色",
         .help = "The burned subtitles' colour."},
        {.key = "z43",
         .control = kSubtitleFileOutline,
         .defaultValue = "3",
         .kind = Kind::Choice,
         .option = "subs-outline",
         .valueName = "N",
         .label = "字幕描边",
         .help = "The burned subtitles' black outline."},
        {.key = "y40",
         .control = kSubtitleFileMargin,
         .defaultValue = "60",
         .kind = Kind::Text,
         .option = "subs-margin",
         .valueName = "PIXELS",
         .label = "字幕底距",
         .help = "The burned subtitles' distance from the bottom (same pixels as the size)."},
        Flag("x40", kSubtitleFileRestyle, "subs-restyle", "统一样式",
             "An .ass file's own styles give way to the font, size and colour chosen."),
        Box("x17", kAudioBox, "合并音频文件"),
        {.key = "y7",
         .control = kAudioFile,
         .defaultValue = "",
         .kind = Kind::Text,
         .option = "audio",
         .turnsOn = kAudioBox,
         .valueName = "FILE",
         .label = "合并音频文件",
         .help = "Adds the sound of FILE under the video's own (with --mute: instead of it)."},
        {.key = "y38",
         .control = kSongLevel,
         .defaultValue = "-10",
         .kind = Kind::Text,
         .option = "song-level",
         .valueName = "DB",
         .label = "背景音乐音量（dB）",
         .help = "The added song's level under the video's own sound (without --mute), from -40 "
                 "to 0 dB."},
        Box("x18", kWatermarkBox, "添加图片水印"),
        {.key = "y8",
         .control = kWatermarkFile,
         .defaultValue = "",
         .kind = Kind::Text,
         .option = "watermark",
         .turnsOn = kWatermarkBox,
         .valueName = "FILE",
         .label = "水印图片",
         .help = "Puts the picture FILE (png, gif) over the video."},
        {.key = "y9",
         .control = kWatermarkLeft,
         .defaultValue = "10",
         .kind = Kind::Text,
         .option = "watermark-margin",
         .part = 0,
         .valueName = "X,Y",
         .label = "水印左距、顶距",
         .help = "The watermark's distance from the side and the edge of --watermark-at."},
        {.key = "y10",
         .control = kWatermarkTop,
         .defaultValue = "10",
         .kind = Kind::Text,
         .option = "watermark-margin",
         .part = 1},
        {.key = "z13",
         .control = kWatermarkAnchor,
         .defaultValue = "按左距顶距",
         .kind = Kind::Choice,
         .option = "watermark-at",
         .valueName = "WORD",
         .label = "水印位置",
         .help = "The corner (or the centre) the margin is measured from.",
         .words = {"margins", "left-top", "right-top", "left-bottom", "right-bottom", "center"}},
        {.key = "z14",
         .control = kWatermarkMarginUnit,
         .defaultValue = "像素",
         .kind = Kind::Choice,
         .option = "watermark-unit",
         .valueName = "WORD",
         .label = "边距单位",
         .help = "The margin in pixels or in percent of the picture.",
         .words = {"px", "percent"}},
        {.key = "z46",
         .control = kWatermarkScale,
         .defaultValue = "原图大小",
         .kind = Kind::Choice,
         .option = "watermark-size",
         .valueName = "PERCENT",
         .label = "水印大小",
         .help = "The logo's width as a share of each video's width (original: its own pixels).",
         .words = {"original", "5", "10", "15", "20", "25", "30", "40", "50"}},
        Box("x21", kDelogoBox, "去除视频水印"),
        {.key = "y13",
         .control = kDelogoLeft,
         .defaultValue = "10",
         .kind = Kind::Text,
         .option = "delogo",
         .turnsOn = kDelogoBox,
         .part = 0,
         .valueName = "X,Y,W,H",
         .label = "去除视频水印（马赛克区域）",
         .help = "Covers the area with a mosaic."},
        {.key = "y14",
         .control = kDelogoTop,
         .defaultValue = "10",
         .kind = Kind::Text,
         .option = "delogo",
         .turnsOn = kDelogoBox,
         .part = 1},
        {.key = "y15",
         .control = kDelogoWidth,
         .defaultValue = "100",
         .kind = Kind::Text,
         .option = "delogo",
         .turnsOn = kDelogoBox,
         .part = 2},
        {.key = "y16",
         .control = kDelogoHeight,
         .defaultValue = "50",
         .kind = Kind::Text,
         .option = "delogo",
         .turnsOn = kDelogoBox,
         .part = 3},
        Box("x22", kResizeBox, "修改视频尺寸"),
        {.key = "y17",
         .control = kResizeWidth,
         .defaultValue = "1280",
         .kind = Kind::Text,
         .option = "resize",
         .turnsOn = kResizeBox,
         .part = 0,
         .valueName = "W,H",
         .label = "修改视频尺寸",
         .help = "Scales the picture to W×H."},
        {.key = "y18",
         .control = kResizeHeight,
         .defaultValue = "720",
         .kind = Kind::Text,
         .option = "resize",
         .turnsOn = kResizeBox,
         .part = 1},
        Box("x23", kBlurredBorderBox, "虚化边框背景"),
        {.key = "z8",
         .control = kBlurredBorderPercent,
         .defaultValue = "90%",
         .kind = Kind::Choice,
         .option = "blurred-border",
         .turnsOn = kBlurredBorderBox,
         .valueName = "PERCENT",
         .label = "虚化边框背景，将原视频缩小到",
         .help = "Shrinks the video to PERCENT over a blurred copy of itself."},
        Box("x24", kTopBottomBox, "添加上下图片水印"),
        {.key = "y25",
         .control = kTopPicture,
         .defaultValue = "",
         .kind = Kind::Text,
         .option = "top-picture",
         .turnsOn = kTopBottomBox,
         .valueName = "FILE",
         .label = "顶端图片",
         .help = "A picture above the video (needs --bottom-picture)."},
        {.key = "y26",
         .control = kBottomPicture,
         .defaultValue = "",
         .kind = Kind::Text,
         .option = "bottom-picture",
         .turnsOn = kTopBottomBox,
         .valueName = "FILE",
         .label = "底端图片",
         .help = "A picture below the video (needs --top-picture)."},
        Flag("x25", kToLandscapeBox, "to-landscape", "竖屏改横屏",
             "Puts a portrait video on a landscape picture."),
        Flag("x26", kToPortraitBox, "to-portrait", "横屏改竖屏",
             "Puts a landscape video on a portrait picture."),
        Box("x27", kBackgroundBox, "添加视频背景图片"),
        {.key = "y27",
         .control = kBackgroundPicture,
         .defaultValue = "",
         .kind = Kind::Text,
         .option = "background",
         .turnsOn = kBackgroundBox,
         .valueName = "FILE",
         .label = "视频背景图片",
         .help = "Puts the video on the picture FILE."},
        {.key = "y28",
         .control = kBackgroundLeft,
         .defaultValue = "0",
         .kind = Kind::Text,
         .option = "background-offset",
         .part = 0,
         .valueName = "X,Y",
         .label = "原视频左距、顶距",
         .help = "Where the video sits (--background-at custom)."},
        {.key = "y29",
         .control = kBackgroundTop,
         .defaultValue = "0",
         .kind = Kind::Text,
         .option = "background-offset",
         .part = 1},
        {.key = "z10",
         .control = kBackgroundCanvas,
         .defaultValue = "背景图",
         .kind = Kind::Choice,
         .option = "background-canvas",
         .valueName = "WORD",
         .label = "画布尺寸",
         .help = "The new video takes the size of the picture or of the video.",
         .words = {"picture", "video"}},
        {.key = "z6",
         .control = kBackgroundPercent,
         .defaultValue = "95%",
         .kind = Kind::Choice,
         .option = "background-scale",
         .valueName = "PERCENT",
         .label = "缩小原视频到",
         .help = "The video's size on the picture."},
        {.key = "z9",
         .control = kBackgroundPlace,
         .defaultValue = "居中",
         .kind = Kind::Choice,
         .option = "background-at",
         .valueName = "WORD",
         .label = "原视频位置",
         .help = "The video in the centre, or at --background-offset.",
         .words = {"center", "custom"}},
        Box("x28", kCropBox, "画面裁切"),
        {.key = "y30",
         .control = kCropWidth,
         .defaultValue = "640",
         .kind = Kind::Text,
         .option = "crop",
         .turnsOn = kCropBox,
         .part = 2},
        {.key = "y31",
         .control = kCropHeight,
         .defaultValue = "360",
         .kind = Kind::Text,
         .option = "crop",
         .turnsOn = kCropBox,
         .part = 3},
        {.key = "y32",
         .control = kCropLeft,
         .defaultValue = "0",
         .kind = Kind::Text,
         .option = "crop",
         .turnsOn = kCropBox,
         .part = 0,
         .valueName = "X,Y,W,H",
         .label = "画面裁切",
         .help = "Keeps only the area X,Y,W,H of the picture."},
        {.key = "y33",
         .control = kCropTop,
         .defaultValue = "0",
         .kind = Kind::Text,
         .option = "crop",
         .turnsOn = kCropBox,
         .part = 1},
        Box("x29", kCompressBox, "压缩视频容量"),
        {.key = "z11",
         .control = kCompressMode,
         .defaultValue = "模式二",
         .kind = Kind::Choice,
         .option = "compress",
         .turnsOn = kCompressBox,
         .valueName = "MODE",
         .label = "压缩视频容量",
         .help = "1: H.264 at --compress-strength; 2: H.265 at the encoder's default quality.",
         .words = {"1", "2"}},
        {.key = "h1",
         .control = kCompressStrength,
         .defaultValue = "10",
         .kind = Kind::Slider,
         .option = "compress-strength",
         .valueName = "1-20",
         .label = "压缩力度",
         .help = "How hard mode 1 compresses (more is smaller and less sharp)."},
        Box("x30", kSpeedBox, "播放倍速"),
        {.key = "z12",
         .control = kSpeedFactor,
         .defaultValue = "1.1",
         .kind = Kind::EditableChoice,
         .option = "speed",
         .turnsOn = kSpeedBox,
         .valueName = "FACTOR",
         .label = "播放倍速",
         .help = "Multiplies the length by FACTOR, from 0.25 to 4 (above 1 slower, below 1 "
                 "faster)."},
        Box("x31", kThreadsBox, "多线程"),
        {.key = "y34",
         .control = kThreadCount,
         .defaultValue = "2",
         .kind = Kind::Text,
         .option = "threads",
         .turnsOn = kThreadsBox,
         .valueName = "N",
         .label = "多线程",
         .help = "Lets the tool use N threads.",
         .everyJob = true},
        Flag("x32", kGpuBox, "gpu-decode", "GPU加速（用显卡解码）",
             "Decodes on an Nvidia graphics card.", true),
        Flag("x33", kCustomCommandsBox, "custom-commands", "高级自定义",
             "Runs the ffmpeg lines of data/ffmpeg.txt too."),
        {.key = "dd33",
         .control = kCustomBeforeButton,
         .defaultValue = "n",
         .kind = Kind::RadioPair,
         .otherControl = kCustomAfterButton,
         .option = "custom-commands-at",
         .valueName = "WORD",
         .label = "自定义命令的位置",
         .help = "Before or after the other options.",
         .words = {"before", "after"}},
        Box("x34", kSampleRateBox, "音频采样率"),
        {.key = "y35",
         .control = kSampleRateKilohertz,
         .defaultValue = "48",
         .kind = Kind::Text,
         .option = "sample-rate",
         .turnsOn = kSampleRateBox,
         .valueName = "KHZ",
         .label = "音频采样率",
         .help = "Resamples the sound to KHZ kilohertz."},
        // The merge tab's choices, given to merge by its own options.
        {.key = SettingKeys::MergeTitle,
         .control = kMergeTitleFromFirstButton,
         .defaultValue = "a",
         .kind = Kind::RadioPair,
         .otherControl = kMergeTitleFromSecondButton},
        {.key = SettingKeys::MergeTransition,
         .control = kMergeTransitionBox,
         .defaultValue = "a",
         .kind = Kind::RadioPair},
        {.key = SettingKeys::MergeTransitionIndex,
         .control = kMergeTransition,
         .defaultValue = "0",
         .kind = Kind::Index},
        Flag("x36", kRandomTransitionBox, "random-transition", "随机转场",
             "A transition effect at a random place."),
        {.key = SettingKeys::SubtitleFont,
         .control = kSubtitleFont,
         .defaultValue = "黑体",
         .kind = Kind::Choice,
         .option = "subtitle-font",
         .valueName = "NAME",
         .label = "字体",
         .help = "The scrolling text's and the fixed title's font, by the name the window "
                 "lists."},
        // The output group: how the new files are encoded (convert takes it too).
        {.key = "ocodec",
         .control = kOutputCodec,
         .defaultValue = "自动",
         .kind = Kind::Choice,
         .option = "video-codec",
         .valueName = "WORD",
         .label = "视频编码",
         .help = "auto: each job's own way (H.264 when a quality, a size or a speed is "
                 "given); copy: no new encode where the options allow it; -hw: the first "
                 "hardware encoder that works here, else the processor.",
         .words = {"auto", "copy", "h264", "h265", "h264-hw", "h265-hw"},
         .convertToo = true},
        {.key = "oquality",
         .control = kOutputQuality,
         .defaultValue = "恒定质量",
         .kind = Kind::Choice,
         .label = "质量方式"},
        {.key = "ocrf",
         .control = kOutputCrf,
         .defaultValue = "23",
         .kind = Kind::Text,
         .option = "crf",
         .valueName = "N",
         .label = "恒定质量",
         .help = "Constant quality N (H.264 18-28, H.265 20-32; lower is better and larger).",
         .selects = kOutputQuality,
         .selectsItem = "恒定质量",
         .convertToo = true},
        {.key = "obitrate",
         .control = kOutputBitrate,
         .defaultValue = "2500",
         .kind = Kind::Text,
         .option = "video-bitrate",
         .valueName = "KBPS",
         .label = "目标码率",
         .help = "The picture at KBPS kbit/s.",
         .selects = kOutputQuality,
         .selectsItem = "目标码率",
         .convertToo = true},
        {.key = "osize",
         .control = kOutputTargetSize,
         .defaultValue = "25",
         .kind = Kind::Text,
         .option = "target-size",
         .valueName = "MB",
         .label = "目标大小",
         .help = "Each file at most MB megabytes of 1,000,000 bytes, as file managers count "
                 "them (two passes; checked, one more try if missed).",
         .selects = kOutputQuality,
         .selectsItem = "目标大小",
         .convertToo = true},
        {.key = "ospeed",
         .control = kOutputSpeed,
         .defaultValue = "均衡",
         .kind = Kind::Choice,
         .option = "encode-speed",
         .valueName = "WORD",
         .label = "编码速度",
         .help = "The encoder's speed against size and quality.",
         .words = {"fast", "balanced", "quality"},
         .convertToo = true},
        {.key = "oaudio",
         .control = kOutputAudioBitrate,
         .defaultValue = "128",
         .kind = Kind::Choice,
         .option = "audio-bitrate",
         .valueName = "KBPS",
         .label = "音频码率",
         .help = "The sound's bitrate where it is encoded.",
         .convertToo = true},
        Box("x37", kLoudnessBox, "响度统一"),
        {.key = "y37",
         .control = kLoudnessTarget,
         .defaultValue = "-14",
         .kind = Kind::Text,
         .option = "loudness",
         .turnsOn = kLoudnessBox,
         .valueName = "LUFS",
         .label = "响度统一（LUFS）",
         .help = "Evens every file's loudness to LUFS (true peak at most -1 dBTP), after the "
                 "added song and the speed change; measured on each output.",
         .convertToo = true},
    };
    return controls;
}

// Each entry holds a tick box, the caption that TickedCaptions shows for it, the controls that
// EnabledStates enables while it is ticked, and a tip. QT_TRANSLATE_NOOP only marks a tip for the
// OptionTips context and leaves it untranslated here; TipOf translates it when asked. List order
// sets the order of the captions in TickedCaptions and of the boxes that StartOptionBoxes returns.
const QList<EditOptions::OptionBox>& EditOptions::OptionBoxes()
{
    static const QList<OptionBox> boxes{
        {kTrimHeadBox, "片头减时：", {kTrimHeadSeconds}, {}},
        {kTrimTailBox, "片尾减时：", {kTrimTailSeconds}, {}},
        {kFrameRateBox, "帧速率：", {kFrameRate}, {}},
        {kSharpenBox,
         "视频锐化",
         {},
         QT_TRANSLATE_NOOP("OptionTips", "某种程度上提高视频画面的清晰度。")},
        {kGreyBox, "视频去色", {}, {}},
        {kMuteBox, "去除视频声音", {}, {}},
        {kFlickerBox, "闪烁光晕", {}, {}},
        {kToLandscapeBox, "竖屏改横屏", {}, {}},
        {kToPortraitBox, "横屏改竖屏", {}, {}},
        {kFlipLeftRightBox, "水平翻转", {}, {}},
        {kFlipUpDownBox, "垂直翻转", {}, {}},
        {kTurnRightBox, "顺时90度", {}, {}},
        {kTurnLeftBox, "逆时90度", {}, {}},
        {kRandomTransitionBox, "随机转场", {}, {}},
        {kFadeInBox, "渐入效果", {}, {}},
        {kHueCycleBox, "色彩变幻效果", {}, {}},
        {kVignetteBox, "光晕效果", {}, {}},
        {kSpeedBox,
         "播放倍速：",
         {kSpeedFactor},
         QT_TRANSLATE_NOOP(
             "OptionTips",
             "倍速数值越大，播放速度越慢。大于1为慢速度，小于1为快速。\n"
             "可以从列表中选择，也可以直接输入 0.25 到 4 之间的数值（如 1.25、0.75）。\n"
             "比如：一个视频有10分钟，设置为0.5，这个视频就变成5分钟的。")},
        {kSampleRateBox, "音频采样率：", {kSampleRateKilohertz}, {}},
        {kSubtitleBox,
         "添加滚动字幕：",
         {kSubtitleText, kReverseTextButton, kSubtitleFont, kSubtitleSize, kSubtitleColour,
          kSubtitleDirection, kSubtitleShadow, kSubtitleBottom, kSubtitleSpeed},
         QT_TRANSLATE_NOOP("OptionTips", "如果字幕【向右】滚动的话，建议把文字顺序颠倒一下。\n"
                                         "如果字幕【向左】滚动的话，文字的顺序建议不要颠倒。")},
        {kFixedTextBox,
         "固定文字：",
         {kFixedText, kFixedTextPlace, kFixedTextSize, kFixedTextColour, kFixedTextFrom,
          kFixedTextTo},
         QT_TRANSLATE_NOOP("OptionTips",
                           "标题文字停在所选位置，用滚动字幕的字体。\n"
                           "时间按新视频计算（片头减时、倍速之后），结束为 0 时一直显示到结尾。")},
        {kSubtitleFileBox,
         "字幕文件：",
         {kSubtitleFileSource, kSubtitleFileButton, kSubtitleFileAutoButton, kSubtitleFileMode,
          kSubtitleFileMissing, kSubtitleFileFont, kSubtitleFileSize, kSubtitleFileColour,
          kSubtitleFileOutline, kSubtitleFileMargin, kSubtitleFileRestyle},
         QT_TRANSLATE_NOOP(
             "OptionTips",
             "自动匹配：每个视频用它旁边同名的字幕文件（clip.srt、clip.ass、clip.vtt，"
             "其次 "
             "clip.zh.srt、clip.chs.srt、clip.简体.srt）。也可以选择一个字幕文件用于所有视频。\n"
             "字幕随片头减时、播放倍速一起调整时间。UTF-8、UTF-16、GBK 编码都能读取。\n"
             "ass 字幕保留它自己的样式，勾选“统一样式”时改用这里的字体、字号和颜色。")},
        {kAudioBox,
         "合并音频文件：",
         {kAudioFile, kAudioFileButton, kSongLevel},
         QT_TRANSLATE_NOOP(
             "OptionTips",
             "如果选择【去除视频声音】，再选择合并新的音频，新音频的音量不变，也就是替换原音频。\n"
             "如果没有选择【去除视频声音】，再选择合并新的音频，新音频的音量会降低，旧声音音量不变"
             "，"
             "也就是添加背景音频。")},
        {kDelogoBox,
         "去除视频水印，左距：",
         {kDelogoLeft, kDelogoTop, kDelogoWidth, kDelogoHeight, kDelogoEditorButton},
         QT_TRANSLATE_NOOP("OptionTips",
                           "将指定区域打成马赛克。建议先拿一个比较短的视频来调试水印的位置。\n"
                           "成功后，再批量操作相同尺寸并且相同水印位置的视频。")},
        {kWatermarkBox,
         "添加图片水印：",
         {kWatermarkFile, kWatermarkFileButton, kWatermarkLeft, kWatermarkTop,
          kWatermarkEditorButton, kWatermarkAnchor, kWatermarkMarginUnit, kWatermarkScale},
         QT_TRANSLATE_NOOP("OptionTips",
                           "可以添加png透明图片。\n也可以添加gif动图。\n"
                           "位置选了某个角（或居中）时，左距和顶距就是离那个角的横向和纵向边距，"
                           "尺寸不同的视频，水印都在同一个角、同样的边距。")},
        {kBlurredBorderBox, "虚化边框背景，将原视频缩小到：", {kBlurredBorderPercent}, {}},
        {kTopBottomBox,
         "添加上下图片水印：",
         {kTopPicture, kTopPictureButton, kBottomPicture, kBottomPictureButton},
         {}},
        {kResizeBox, "修改视频尺寸，宽度：", {kResizeWidth, kResizeHeight}, {}},
        {kBackgroundBox,
         "添加视频背景图片：",
         {kBackgroundPicture, kBackgroundPictureButton, kBackgroundCanvas, kBackgroundPercent,
          kBackgroundPlace},
         QT_TRANSLATE_NOOP(
             "OptionTips",
             "背景图片请用PS等软件设计成新视频的大小。\n比如：1280*720或720*1280等视频常规尺寸\n"
             "如果背景图尺寸小于原视频的话，可能导致视频变形。")},
        {kCropBox,
         "画面裁切为宽度：",
         {kCropWidth, kCropHeight, kCropLeft, kCropTop, kCropEditorButton},
         QT_TRANSLATE_NOOP(
             "OptionTips",
             "如果视频画面不符合裁切条件，会裁切失败！\n批量裁切视频前，请选择尺寸完全一致的视频。"
             "\n"
             "裁切区域超出画面的视频不会保存，状态显示“画面裁切失败”，并在日志里说明原因。")},
        {kCompressBox,
         "压缩视频容量",
         {kCompressMode},
         QT_TRANSLATE_NOOP(
             "OptionTips",
             "模式一：用 H.264 按压缩力度重新编码，力度越大，文件越小，画面越不清晰。\n"
             "模式二：用 H.265 按编码器默认质量重新编码（不是无损压缩），文件通常明显变小，"
             "画质接近原视频。\n在“输出设置”中选了视频编码时，以输出设置为准。")},
        {kCustomCommandsBox,
         "高级自定义",
         {kCustomCommandsButton, kCustomBeforeButton, kCustomAfterButton},
         QT_TRANSLATE_NOOP("OptionTips", "自定义程序命令，老手专用，新手可以忽略本功能。\n"
                                         "用一个ffmpeg命令，来批量完成视频剪辑工作。")},
        {kLoudnessBox,
         "响度统一",
         {kLoudnessTarget},
         QT_TRANSLATE_NOOP("OptionTips",
                           "每个新视频先测量响度，再整体调到目标响度（真峰值不超过 -1 dBTP），"
                           "在合并音频和倍速之后进行，批量视频响度一致。")},
        {kThreadsBox, "多线程", {kThreadCount}, {}},
        {kGpuBox,
         "GPU加速（用显卡解码）",
         {},
         QT_TRANSLATE_NOOP("OptionTips", "用Nvidia显卡解码，未必会比CPU解码更快。")},
    };
    return boxes;
}

// Returns every box in OptionBoxes except the threads and GPU boxes, in table order. StartEnabled
// walks this list, so with the codec left at 自动, ticking only those two boxes does not enable
// Start.
QStringList EditOptions::StartOptionBoxes()
{
    QStringList boxes;
    for (const OptionBox& box : OptionBoxes()) {
        if (box.box != kThreadsBox && box.box != kGpuBox)
            boxes << box.box;
    }
    return boxes;
}

// Two controls have tips that are not box tips: the frame rate value and the custom-after radio
// button. Any other control gets the tip of the OptionBoxes entry whose box it is, translated in
// the OptionTips context from its UTF-8 source text. A box with no tip, or a control that is no
// box, gives an empty string; for example, TipOf(kGreyBox) is empty.
QString EditOptions::TipOf(const QString& control)
{
    if (control == kFrameRate)
        return QCoreApplication::translate(
            "OptionTips", "只能在原视频的帧频上减少，不能增加。\n"
                          "比如原视频是30帧/秒，可以改成低于30帧/秒，不能改成大于30帧/秒");
    if (control == kCustomAfterButton)
        return QCoreApplication::translate("OptionTips",
                                           "在所有选项后面，压缩视频选项的前面执行。");
    for (const OptionBox& box : OptionBoxes()) {
        if (box.box == control)
            return box.tip.isEmpty()
                       ? QString()
                       : QCoreApplication::translate("OptionTips", box.tip.toUtf8().constData());
    }
    return {};
}

// Returns the items a choice control's list shows, in the same texts the values are stored in. The
// Chinese words are source strings that QT_TRANSLATE_NOOP only marks, so a held value can equal
// both a SavedControls default and a ChoiceItems entry. For a control not named here, the result
// is empty, and UnusableValues then applies no item check.
QStringList EditOptions::ChoiceItems(const QString& control)
{
    // Counts from "from" towards "to" by "step", including both ends, and counts downwards when
    // step is negative. For example, numbers(95, 50, -5, "%") gives ten items, 95% down to 50%,
    // and numbers(20, 60, 5, {}) gives nine items, 20 up to 60.
    const auto numbers = [](int from, int to, int step, const QString& suffix) {
        QStringList items;
        for (int value = from; step > 0 ? value <= to : value >= to; value += step)
            items << QString::number(value) + suffix;
        return items;
    };
    // The list holds 0.5 to 2.0 without 1.0, and the default 1.1 is among them. Being an editable
    // choice, the control also keeps any typed factor that Restore lets through, which means any
    // factor SpeedInRange accepts.
    if (control == kSpeedFactor)
        return {"0.5", "0.6", "0.7", "0.8", "0.9", "1.1", "1.2", "1.3",
                "1.4", "1.5", "1.6", "1.7", "1.8", "1.9", "2.0"};
    if (control == kSubtitleSize)
        return numbers(20, 60, 5, {});
    // Stored as the Chinese words, in the same order as the entry's words left and right. The
    // default 向左 is item 0.
    if (control == kSubtitleDirection)
        return {QT_TRANSLATE_NOOP("EditOptions", "向左"), QT_TRANSLATE_NOOP("EditOptions", "向右")};
    if (control == kSubtitleShadow)
        return numbers(-5, 5, 1, {});
    if (control == kSubtitleSpeed)
        return numbers(1, 10, 1, {});
    // Seven places, in the same order as the entry's seven words, from top to right-bottom. The
    // default 顶部居中 is item 0.
    if (control == kFixedTextPlace)
        return {QT_TRANSLATE_NOOP("EditOptions", "顶部居中"),
                QT_TRANSLATE_NOOP("EditOptions", "左上角"),
                QT_TRANSLATE_NOOP("EditOptions", "右上角"),
                QT_TRANSLATE_NOOP("EditOptions", "居中"),
                QT_TRANSLATE_NOOP("EditOptions", "底部居中"),
                QT_TRANSLATE_NOOP("EditOptions", "左下角"),
                QT_TRANSLATE_NOOP("EditOptions", "右下角")};
    // Gives 24 to 96 in steps of 8, ten items, which include the default 48. As an editable
    // choice, a typed size outside the list still survives Restore.
    if (control == kFixedTextSize)
        return numbers(24, 96, 8, {});
    if (control == kSubtitleFileMode)
        return {QT_TRANSLATE_NOOP("EditOptions", "烧录到画面"),
                QT_TRANSLATE_NOOP("EditOptions", "保留为字幕轨")};
    if (control == kSubtitleFileMissing)
        return {QT_TRANSLATE_NOOP("EditOptions", "跳过该视频"),
                QT_TRANSLATE_NOOP("EditOptions", "不加字幕继续")};
    // Gives 36 to 90 in steps of 6, ten items, with the default 54 among them. The outline list
    // below gives 0 to 6, seven items, and includes its default 3.
    if (control == kSubtitleFileSize)
        return numbers(36, 90, 6, {});
    if (control == kSubtitleFileOutline)
        return numbers(0, 6, 1, {});
    // Gives 95% down to 50% in steps of 5, which includes the default 90%. The background scale
    // below gives eleven items, 100% down to 50%, with its default 95% among them.
    if (control == kBlurredBorderPercent)
        return numbers(95, 50, -5, "%");
    if (control == kBackgroundCanvas)
        return {QT_TRANSLATE_NOOP("EditOptions", "背景图"),
                QT_TRANSLATE_NOOP("EditOptions", "原视频")};
    if (control == kBackgroundPercent)
        return numbers(100, 50, -5, "%");
    if (control == kBackgroundPlace)
        return {QT_TRANSLATE_NOOP("EditOptions", "居中"),
                QT_TRANSLATE_NOOP("EditOptions", "自定义")};
    // The anchor and unit texts come from WatermarkAnchors and WatermarkMarginUnits. A stored
    // anchor or unit survives Restore only if it is among those texts; any other text gets the
    // entry's default.
    if (control == kWatermarkAnchor)
        return WatermarkAnchors();
    if (control == kWatermarkMarginUnit)
        return WatermarkMarginUnits();
    // Item 0 is the word matching the default. The percentages carry a % sign, while the entry's
    // words are bare numbers listed in the same order, original first.
    if (control == kWatermarkScale)
        return {QT_TRANSLATE_NOOP("EditOptions", "原图大小"),
                "5%",
                "10%",
                "15%",
                "20%",
                "25%",
                "30%",
                "40%",
                "50%"};
    // Restore first turns any stored mode other than 模式一 into 模式二, so only these two texts ever
    // reach the item check.
    if (control == kCompressMode)
        return {QT_TRANSLATE_NOOP("EditOptions", "模式一"),
                QT_TRANSLATE_NOOP("EditOptions", "模式二")};
    // EnabledStates and OutputProblem compare the codec against the 自动 and 复制（不重新编码） texts
    // exactly, and ContainerCodecProblem compares it against H.265 and H.265（硬件）. These source
    // strings must therefore stay as they are, or those checks stop matching.
    if (control == kOutputCodec)
        return {QT_TRANSLATE_NOOP("EditOptions", "自动"),
                QT_TRANSLATE_NOOP("EditOptions", "复制（不重新编码）"),
                "H.264",
                "H.265",
                QT_TRANSLATE_NOOP("EditOptions", "H.264（硬件）"),
                QT_TRANSLATE_NOOP("EditOptions", "H.265（硬件）")};
    // EnabledStates, OutputProblem and the selectsItem fields of the crf, bitrate and size entries
    // all use these exact three texts.
    if (control == kOutputQuality)
        return {QT_TRANSLATE_NOOP("EditOptions", "恒定质量"),
                QT_TRANSLATE_NOOP("EditOptions", "目标码率"),
                QT_TRANSLATE_NOOP("EditOptions", "目标大小")};
    if (control == kOutputSpeed)
        return {QT_TRANSLATE_NOOP("EditOptions", "快"), QT_TRANSLATE_NOOP("EditOptions", "均衡"),
                QT_TRANSLATE_NOOP("EditOptions", "高质量")};
    // Plain numbers with no unit, and the default 128 is among them.
    if (control == kOutputAudioBitrate)
        return {"96", "128", "160", "192", "256", "320"};
    if (control == kMergeTransition) {
        // Item 0 draws a transition for every pair; item k is the table's entry k.
        QStringList names{QStringLiteral(QT_TRANSLATE_NOOP("EditOptions", "随机特效"))};
        for (const Transition& transition : TransitionTable())
            names << transition.displayName;
        return names;
    }
    // Any control not named above gets an empty list, including the two font choices that
    // FreeChoice lets hold any name.
    return {};
}

// Only the two font choices are free. Restore keeps any stored name for the burned-subtitle font,
// and UnusableValues does not check either of them.
bool EditOptions::FreeChoice(const QString& control)
{
    return control == kSubtitleFont || control == kSubtitleFileFont;
}

// Gives every control its default, so each has a value before Restore runs. A RadioPair stores y
// for its control and n for its other control when the default is a, and the reverse otherwise.
// For example, the merge title pair, whose default is a, gives y to the first button.
// custom-commands-at, whose default is n, gives n to the before button and y to the after button.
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

// Stores y or n. Ticking either 90-degree turn clears the other, so this method never leaves both
// turns ticked. Unticking a turn leaves the other one as it is.
void EditOptions::setTicked(const QString& control, bool ticked)
{
    m_values[control] = ticked ? "y" : "n";
    if (ticked && control == kTurnRightBox)
        m_values[kTurnLeftBox] = "n";
    if (ticked && control == kTurnLeftBox)
        m_values[kTurnRightBox] = "n";
}

// Reads the edit section once. For each saved control whose key is present with non-empty text, it
// reports key=text together with what is allowed: y or n for check boxes, the list items for fixed
// choices, and 0.25 to 4 for the speed. Text fields, colours, sliders, indexes and radio pairs are
// not checked. Nothing is changed; the report lists texts that Restore would replace.
QStringList EditOptions::UnusableValues(const SettingsFile& settings)
{
    const SettingsFile::Section section = settings.ReadSection(SettingKeys::EditSection);
    // The choices whose stored texts were read loosely from the start (older files hold
    // other spellings of them) are left to Restore's reading.
    static const QStringList loose{kBackgroundPercent, kBackgroundPlace, kBackgroundCanvas,
                                   kCompressMode};
    QStringList problems;
    for (const SavedControl& saved : SavedControls()) {
        // Presence is tested with the case-folded key. A key absent from the file is skipped,
        // since Restore gives that control its default.
        if (!section.contains(saved.key.toCaseFolded()))
            continue;
        const QString stored = section.value(saved.key);
        if (stored.isEmpty())
            continue; // as good as not stored: the default
        QStringList allowed;
        // Choices other than the loose four and the free fonts are held to ChoiceItems exactly.
        // For example, a stored z44 of 中间 is reported along with the seven place words.
        if (saved.kind == Kind::Check)
            allowed = {QStringLiteral("y"), QStringLiteral("n")};
        else if (saved.kind == Kind::Choice && !FreeChoice(saved.control) &&
                 !loose.contains(saved.control))
            allowed = ChoiceItems(saved.control);
        if (!allowed.isEmpty() && !allowed.contains(stored))
            problems << QStringLiteral("%1=%2 (allowed: %3)")
                            .arg(saved.key, stored, allowed.join(QStringLiteral(", ")));
        // The speed is checked by range rather than by list. So 1.25, which the list lacks,
        // passes, while 5 is reported with the two bounds.
        if (saved.control == kSpeedFactor && !SpeedInRange(stored))
            problems << QStringLiteral("%1=%2 (allowed: %3 to %4)")
                            .arg(saved.key, stored, NumberText(kSlowestSpeed),
                                 NumberText(kFastestSpeed));
    }
    return problems;
}

// Sets each control from the edit section, using the entry's default when the key is missing, and
// normalises the text by kind so that later code only meets known forms. Each control is
// overwritten, so calling Restore after edits discards them. The one exception is the
// scrolling-subtitle font, which keeps whatever value it had.
void EditOptions::Restore(const SettingsFile& settings)
{
    // One read of the file for the whole set.
    const SettingsFile::Section section = settings.ReadSection(SettingKeys::EditSection);
    for (const SavedControl& saved : SavedControls()) {
        // The scrolling-subtitle font is skipped, so its value stays as the constructor or
        // setValue left it.
        if (saved.key == SettingKeys::SubtitleFont)
            continue;
        // A key absent from the section gives the entry's default. That default then passes
        // through the same normalising below.
        const QString stored = section.value(saved.key, saved.defaultValue);
        QString& value = m_values[saved.control];
        switch (saved.kind) {
        case Kind::Check:
            // Anything other than exactly y becomes n, so Y, yes or 1 all read as unticked.
            value = stored == u"y" ? "y" : "n";
            break;
        case Kind::Text:
        case Kind::EditableChoice: // a size not in the list survives
            // The text is taken as stored, and only the speed is checked, against SpeedInRange.
            // For example, a stored 8 becomes the default 1.1.
            value = stored;
            // A speed the job cannot run is not shown as one.
            if (saved.control == kSpeedFactor && !SpeedInRange(stored))
                value = saved.defaultValue;
            break;
        case Kind::Colour:
            // Keeps only the number the text starts with, made whole by the cast to qint64, which
            // drops any fraction.
            value = QString::number(static_cast<qint64>(LeadingNumber(stored)));
            break;
        case Kind::Index:
            // The transition index is read the same way but cast to int.
            value = QString::number(static_cast<int>(LeadingNumber(stored)));
            break;
        // Accepts 1 to 20 with a margin of 1e-7 on either side, and the margin is added before
        // truncating. So 19.99999999 gives 20 and 7.5 gives 7. Anything outside the range, such as
        // 0 or 25, gives 10.
        case Kind::Slider: {
            const double number = LeadingNumber(stored);
            constexpr double tolerance = 1e-7;
            const bool inRange = number >= 1 - tolerance && number <= 20 + tolerance;
            value =
                QString::number(inRange ? static_cast<int>(std::trunc(number + tolerance)) : 10);
            break;
        }
        // Reads a as the first button and any other text as the second, and writes both sides just
        // as the constructor does.
        case Kind::RadioPair: {
            const bool first = stored == u"a";
            value = first ? "y" : "n";
            if (!saved.otherControl.isEmpty())
                m_values[saved.otherControl] = first ? "n" : "y";
            break;
        }
        // Four choices are first read loosely: a background scale without a % sign becomes 95%,
        // any place other than 居中 becomes 自定义, any canvas other than 背景图 becomes 原视频, and any mode
        // other than 模式一 becomes 模式二. For example, a stored 90 becomes 95%, not 90%.
        case Kind::Choice: {
            QString choice = stored;
            if (saved.control == kBackgroundPercent && !choice.contains(u'%'))
                choice = QStringLiteral("95%");
            else if (saved.control == kBackgroundPlace && choice != u"居中")
                choice = QStringLiteral("自定义");
            else if (saved.control == kBackgroundCanvas && choice != u"背景图")
                choice = QStringLiteral("原视频");
            else if (saved.control == kCompressMode && choice != u"模式一")
                choice = QStringLiteral("模式二");
            // A text that names no item keeps the default choice.
            if (!FreeChoice(saved.control) && !ChoiceItems(saved.control).contains(choice))
                choice = saved.defaultValue;
            value = choice;
            break;
        }
        }
    }
}

// Writes the saved controls to the edit section in one call, skipping the three merge keys, so
// this method never writes them. Values go out as held; for example, a check box goes out as y or
// n and a colour as its number. Radio pairs are stored as a or b from the first button's tick,
// which is what Restore tests for.
void EditOptions::Save(SettingsFile& settings) const
{
    SettingsFile::Entries entries;
    for (const SavedControl& saved : SavedControls()) {
        if (saved.key == SettingKeys::MergeTitle || saved.key == SettingKeys::MergeTransition ||
            saved.key == SettingKeys::MergeTransitionIndex)
            continue;
        // A control with no entry gives an empty text.
        QString text = m_values.value(saved.control);
        if (saved.kind == Kind::RadioPair)
            text = isTicked(saved.control) ? "a" : "b";
        entries.append({saved.key, text});
    }
    settings.WriteSettings(SettingKeys::EditSection, entries);
}

// Maps a control to whether it may be used. First, every control listed under a box follows that
// box's tick. Then rules based on values add entries for controls that no box lists. Controls that
// appear in neither part get no entry in the result.
QHash<QString, bool> EditOptions::EnabledStates() const
{
    QHash<QString, bool> enabled;
    for (const OptionBox& box : OptionBoxes()) {
        for (const QString& control : box.enables)
            enabled[control] = isTicked(box.box);
    }
    const bool background = isTicked(kBackgroundBox);
    // The offsets count only when the place is something other than 居中, matching Restore's reading
    // of any other word as 自定义. For example, background ticked with 居中 disables both offsets.
    const bool custom = m_values.value(kBackgroundPlace) != u"居中";
    enabled[kBackgroundLeft] = background && custom;
    enabled[kBackgroundTop] = background && custom;
    // The strength counts only for mode one. Mode two encodes at the encoder's default quality, as
    // the entry's help says.
    enabled[kCompressStrength] =
        isTicked(kCompressBox) && m_values.value(kCompressMode) == u"模式一";
    enabled[kMergeTransition] = isTicked(kMergeTransitionBox);
    // The quality and speed count where the picture is encoded anew.
    const QString codec = m_values.value(kOutputCodec);
    // For example, with codec H.264 and quality 目标码率, only the bitrate of the three quality values
    // is enabled. With 自动 or copy, none of them are.
    const bool encodes = codec != u"自动" && codec != u"复制（不重新编码）";
    const QString quality = m_values.value(kOutputQuality);
    enabled[kOutputQuality] = encodes;
    enabled[kOutputSpeed] = encodes;
    enabled[kOutputCrf] = encodes && quality == u"恒定质量";
    enabled[kOutputBitrate] = encodes && quality == u"目标码率";
    enabled[kOutputTargetSize] = encodes && quality == u"目标大小";
    // The audio bitrate counts whenever a codec other than 自动 is held, copy included, or when
    // loudness evening is ticked.
    enabled[kOutputAudioBitrate] = codec != u"自动" || isTicked(kLoudnessBox);
    return enabled;
}

// Parses the control's text with any % signs removed, so 90% reads as 90. A NaN counts as 0.
// StartProblem's end-time check relies on this, because an end of 0 means the title shows to the
// end.
double EditOptions::number(const QString& control) const
{
    const double value = ParseNumber(QString(m_values.value(control)).remove(u'%'));
    return std::isnan(value) ? 0.0 : value;
}

// Passes the threads tick, the thread-count text and the GPU tick to the free function of the same
// name. The leading :: picks that function rather than this member.
QString EditOptions::GlobalToolOptions() const
{
    return ::GlobalToolOptions(isTicked(kThreadsBox), m_values.value(kThreadCount),
                               isTicked(kGpuBox));
}

// Zero or negative rows always give false. Otherwise, a codec other than 自动 is enough, and failing
// that, a ticked StartOptionBoxes box. For example, with codec 自动 and only threads ticked, the
// result is false.
bool EditOptions::StartEnabled(int editListRows) const
{
    if (editListRows <= 0)
        return false;
    // An encoder chosen in the output settings is an edit of its own (a size for a chat app).
    if (m_values.value(kOutputCodec, QStringLiteral("自动")) != u"自动")
        return true;
    for (const QString& box : StartOptionBoxes()) {
        if (isTicked(box))
            return true;
    }
    return false;
}

// Returns the captions of the ticked boxes in OptionBoxes order, untranslated as stored. A codec
// line is added last when a codec text other than 自动 is held; an empty codec text adds nothing.
QStringList EditOptions::TickedCaptions() const
{
    QStringList captions;
    for (const OptionBox& box : OptionBoxes()) {
        if (isTicked(box.box))
            captions << box.caption;
    }
    if (const QString codec = m_values.value(kOutputCodec); !codec.isEmpty() && codec != u"自动")
        captions << QStringLiteral("视频编码：") + codec;
    return captions;
}

void EditOptions::MendForStart()
{
    // When the box is ticked and the size's leading number is below 1, such as 0 or 0.5, puts back
    // 35, the entry's default. StartProblem would otherwise refuse such a size as not positive.
    if (isTicked(kSubtitleBox) && LeadingNumber(value(kSubtitleSize)) < 1)
        setValue(kSubtitleSize, QStringLiteral("35"));
}

// Tries the word as a source text in the EditOptions context, then in the Transitions context, and
// returns the first translation that differs from it. A word with no translation in either context
// comes back unchanged, which is also the result when no translator is loaded.
QString EditOptions::ShownWord(const QString& word)
{
    const QByteArray source = word.toUtf8();
    for (const char* context : {"EditOptions", "Transitions"}) {
        if (const QString shown = QCoreApplication::translate(context, source.constData());
            shown != word)
            return shown;
    }
    return word;
}

// Returns the first problem found, checking in this order: the scrolling text, the needed files,
// the fixed text and its times, the subtitle file, typed numbers, the speed range, and finally
// OutputProblem. When a check names one control and focusControl is not null, the control is
// written there. The file checks leave focusControl untouched.
QString EditOptions::StartProblem(QString* focusControl) const
{
    const EditOptions& options = *this;
    if (options.isTicked(kSubtitleBox) && options.value(kSubtitleText).isEmpty()) {
        if (focusControl)
            *focusControl = kSubtitleText;
        return QCoreApplication::translate("EditOptions", "请先输入字幕文字！");
    }
    // The files the ticked options need: every box is checked for emptiness first, then for
    // an existing file, in this order.
    struct NeededFiles
    {
        QString box;
        QList<std::pair<QString, QString>> pathsAndEmptyMessages;
        QStringList missingMessages;
    };
    // Each entry pairs every path control with its empty-message and gives one missing-message per
    // path at the same index. The second loop reads missingMessages[i] against
    // pathsAndEmptyMessages[i], so missingMessages must not be longer than the list of paths.
    const QList<NeededFiles> needed{
        {kAudioBox,
         {{kAudioFile, QT_TRANSLATE_NOOP("EditOptions", "请先选择一个音频文件。")}},
         {QT_TRANSLATE_NOOP("EditOptions", "请重新选择一个音频文件。")}},
        {kWatermarkBox,
         {{kWatermarkFile,
           QT_TRANSLATE_NOOP("EditOptions",
                             "请先选择一张水印图片！可以选择gif动图或png透明图的。")}},
         {QT_TRANSLATE_NOOP("EditOptions",
                            "请重新选择一张水印图片！可以选择gif动图或png透明图的。")}},
        {kTopBottomBox,
         {{kTopPicture, QT_TRANSLATE_NOOP("EditOptions", "请先选择一张放置于视频顶端的图片！")},
          {kBottomPicture, QT_TRANSLATE_NOOP("EditOptions", "请先选择一张放置于视频底端的图片！")}},
         {QT_TRANSLATE_NOOP("EditOptions", "请重新选择一张置于顶端的图片！"),
          QT_TRANSLATE_NOOP("EditOptions", "请重新选择一张置于底端的图片！")}},
        {kBackgroundBox,
         {{kBackgroundPicture, QT_TRANSLATE_NOOP("EditOptions", "请先选择一张视频背景图！")}},
         {QT_TRANSLATE_NOOP("EditOptions", "请重新选择一张视频背景图！")}},
    };
    for (const NeededFiles& files : needed) {
        if (!options.isTicked(files.box))
            continue;
        // For top and bottom pictures, both are tested for emptiness before either is tested on
        // disk. So an empty bottom path is reported even when the top file is missing.
        for (const auto& [pathBox, emptyMessage] : files.pathsAndEmptyMessages) {
            if (options.value(pathBox).isEmpty())
                return ShownWord(emptyMessage);
        }
        for (qsizetype i = 0; i < files.missingMessages.size(); ++i) {
            // QFileInfo::isFile is false for a folder as well as for a path that does not exist,
            // and either case gives the re-select message.
            if (!QFileInfo(options.value(files.pathsAndEmptyMessages[i].first)).isFile())
                return ShownWord(files.missingMessages[i]);
        }
    }
    // The text is trimmed first, so a title of only spaces counts as empty. The scrolling-text
    // check above uses the untrimmed text.
    if (options.isTicked(kFixedTextBox) && options.value(kFixedText).trimmed().isEmpty()) {
        if (focusControl)
            *focusControl = kFixedText;
        return QCoreApplication::translate("EditOptions", "请先输入固定文字！");
    }
    // An end of 0, or an end that number reads as 0, means the title shows to the end and skips
    // this check. Otherwise the end must exceed the start: from 5 to 5 is refused, while from 5 to
    // 0 passes.
    if (options.isTicked(kFixedTextBox) && options.number(kFixedTextTo) > 0 &&
        options.number(kFixedTextTo) <= options.number(kFixedTextFrom)) {
        if (focusControl)
            *focusControl = kFixedTextTo;
        return QCoreApplication::translate(
            "EditOptions", "固定文字的结束时间要大于开始时间（或为 0：显示到结尾）。");
    }
    if (options.isTicked(kSubtitleFileBox)) {
        const QString file = options.value(kSubtitleFileSource);
        // The auto choice passes without touching the disk. Any other text must name an existing
        // file, and an empty text always fails.
        if (file.isEmpty() || (file != kSubtitleFileAuto && !QFileInfo(file).isFile())) {
            if (focusControl)
                *focusControl = kSubtitleFileSource;
            return QCoreApplication::translate("EditOptions",
                                               "请重新选择字幕文件，或选择“自动匹配”。");
        }
    }
    // Typed numbers reach the tool as numbers or not at all.
    // Signed: what the controls and the editors offer below zero (a shadow up and left, a
    // picture placed partly outside the video).
    enum class Typed { Number, Signed, Positive, Rate, Percent };
    // One checked value: the box that must be ticked, the control holding the text, the caption
    // for the message as a source string that ShownWord translates, and how the text is read.
    struct TypedNumber
    {
        QString box;
        QString value;
        QString caption;
        Typed kind;
    };
    // The loop below decides what each kind needs. Positive, Rate and Percent must be above zero,
    // Number must be zero or more, and Signed only needs to read as a number.
    const QList<TypedNumber> numbers{
        {kTrimHeadBox, kTrimHeadSeconds, QT_TRANSLATE_NOOP("EditOptions", "片头减时"),
         Typed::Number},
        {kTrimTailBox, kTrimTailSeconds, QT_TRANSLATE_NOOP("EditOptions", "片尾减时"),
         Typed::Number},
        {kFrameRateBox, kFrameRate, QT_TRANSLATE_NOOP("EditOptions", "帧速率"), Typed::Rate},
        {kSpeedBox, kSpeedFactor, QT_TRANSLATE_NOOP("EditOptions", "播放倍速"), Typed::Positive},
        {kSampleRateBox, kSampleRateKilohertz, QT_TRANSLATE_NOOP("EditOptions", "音频采样率"),
         Typed::Number},
        {kResizeBox, kResizeWidth, QT_TRANSLATE_NOOP("EditOptions", "视频宽度"), Typed::Positive},
        {kResizeBox, kResizeHeight, QT_TRANSLATE_NOOP("EditOptions", "视频高度"), Typed::Positive},
        {kSubtitleBox, kSubtitleBottom, QT_TRANSLATE_NOOP("EditOptions", "字幕底距"),
         Typed::Number},
        {kSubtitleBox, kSubtitleSize, QT_TRANSLATE_NOOP("EditOptions", "字号"), Typed::Positive},
        {kSubtitleBox, kSubtitleShadow, QT_TRANSLATE_NOOP("EditOptions", "阴影"), Typed::Signed},
        {kSubtitleBox, kSubtitleSpeed, QT_TRANSLATE_NOOP("EditOptions", "速度"), Typed::Number},
        {kDelogoBox, kDelogoLeft, QT_TRANSLATE_NOOP("EditOptions", "去水印左距"), Typed::Number},
        {kDelogoBox, kDelogoTop, QT_TRANSLATE_NOOP("EditOptions", "去水印顶距"), Typed::Number},
        {kDelogoBox, kDelogoWidth, QT_TRANSLATE_NOOP("EditOptions", "去水印宽度"), Typed::Positive},
        {kDelogoBox, kDelogoHeight, QT_TRANSLATE_NOOP("EditOptions", "去水印高度"),
         Typed::Positive},
        {kWatermarkBox, kWatermarkLeft, QT_TRANSLATE_NOOP("EditOptions", "水印左距"),
         Typed::Signed},
        {kWatermarkBox, kWatermarkTop, QT_TRANSLATE_NOOP("EditOptions", "水印顶距"), Typed::Signed},
        {kBackgroundBox, kBackgroundPercent, QT_TRANSLATE_NOOP("EditOptions", "缩小原视频到"),
         Typed::Percent},
        {kCropBox, kCropWidth, QT_TRANSLATE_NOOP("EditOptions", "裁切宽度"), Typed::Positive},
        {kCropBox, kCropHeight, QT_TRANSLATE_NOOP("EditOptions", "裁切高度"), Typed::Positive},
        {kCropBox, kCropLeft, QT_TRANSLATE_NOOP("EditOptions", "裁切左距"), Typed::Number},
        {kCropBox, kCropTop, QT_TRANSLATE_NOOP("EditOptions", "裁切顶距"), Typed::Number},
        {kBlurredBorderBox, kBlurredBorderPercent, QT_TRANSLATE_NOOP("EditOptions", "虚化缩小比例"),
         Typed::Percent},
        {kFixedTextBox, kFixedTextSize, QT_TRANSLATE_NOOP("EditOptions", "固定文字字号"),
         Typed::Positive},
        {kFixedTextBox, kFixedTextFrom, QT_TRANSLATE_NOOP("EditOptions", "固定文字开始时间"),
         Typed::Number},
        {kFixedTextBox, kFixedTextTo, QT_TRANSLATE_NOOP("EditOptions", "固定文字结束时间"),
         Typed::Number},
        {kSubtitleFileBox, kSubtitleFileSize, QT_TRANSLATE_NOOP("EditOptions", "字幕字号"),
         Typed::Positive},
        {kSubtitleFileBox, kSubtitleFileOutline, QT_TRANSLATE_NOOP("EditOptions", "字幕描边"),
         Typed::Number},
        {kSubtitleFileBox, kSubtitleFileMargin, QT_TRANSLATE_NOOP("EditOptions", "字幕底距"),
         Typed::Number},
    };
    // The offsets join the checks only when the background is ticked and placed off centre, the
    // same condition under which EnabledStates enables them. So text left in disabled offsets is
    // never refused.
    QList<TypedNumber> checked = numbers;
    if (options.isTicked(kBackgroundBox) && options.value(kBackgroundPlace) != u"居中") {
        checked.append({kBackgroundBox, kBackgroundLeft,
                        QT_TRANSLATE_NOOP("EditOptions", "原视频左距"), Typed::Signed});
        checked.append({kBackgroundBox, kBackgroundTop,
                        QT_TRANSLATE_NOOP("EditOptions", "原视频顶距"), Typed::Signed});
    }
    for (const TypedNumber& number : checked) {
        if (!options.isTicked(number.box))
            continue;
        const QString text = options.value(number.value);
        double value = 0;
        switch (number.kind) {
        // The frame rate is read by ParseRate, percents by ParseNumber after dropping the % sign,
        // and the other kinds by ParseNumber as typed.
        case Typed::Rate:
            value = ParseRate(text);
            break;
        case Typed::Percent:
            value = ParseNumber(QString(text).remove(u'%'));
            break;
        default:
            value = ParseNumber(text);
        }
        // Signed only needs a value that is not NaN, so -3 passes. The other kinds need value >=
        // 0, which a NaN fails because every comparison with NaN is false. Positive, Rate and
        // Percent also refuse 0. For example, a crop width of 0 is refused, a crop left of 0
        // passes, and a delogo left of -1 is refused.
        const bool positive = number.kind != Typed::Number && number.kind != Typed::Signed;
        const bool valid = number.kind == Typed::Signed ? !std::isnan(value) : value >= 0;
        if (!valid || (positive && value == 0)) {
            if (focusControl)
                *focusControl = number.value;
            return QCoreApplication::translate("EditOptions",
                                               "“%1”的值“%2”不是有效的数字，请重新输入。")
                .arg(ShownWord(number.caption), text);
        }
    }
    // Reached only after the speed has read as a positive number, so this message is about the
    // range. For example, 5 is refused along with the two bounds.
    if (options.isTicked(kSpeedBox) && !SpeedInRange(options.value(kSpeedFactor))) {
        if (focusControl)
            *focusControl = kSpeedFactor;
        return QCoreApplication::translate("EditOptions",
                                           "“播放倍速”的值“%1”不在 %2 到 %3 之间，请重新输入。")
            .arg(options.value(kSpeedFactor), NumberText(kSlowestSpeed), NumberText(kFastestSpeed));
    }
    // The output settings are checked only once every edit check has passed.
    return OutputProblem(focusControl);
}

// Collects the ranges that apply to the current values, then reports the first value that is
// unreadable or lies outside its range, bounds included. A named codec checks exactly one quality
// value, chosen by the quality word, and any word other than the two named ones counts as constant
// quality. Loudness is checked when ticked. The song level is checked only when a song is added
// without mute.
QString EditOptions::OutputProblem(QString* focusControl) const
{
    struct Range
    {
        QString control;
        QString caption;
        double low;
        double high;
    };
    QList<Range> ranges;
    const QString codec = value(kOutputCodec);
    if (codec != u"自动" && codec != u"复制（不重新编码）") {
        const QString quality = value(kOutputQuality);
        // For example, codec H.264 with quality 目标大小 and a size of 0.01 fails with the 0.05 to
        // 100000 message. With codec 自动 or copy, none of the three quality values is examined.
        if (quality == u"目标码率")
            ranges.append({kOutputBitrate, QCoreApplication::translate("EditOptions", "目标码率"),
                           50, 200000});
        else if (quality == u"目标大小")
            ranges.append({kOutputTargetSize,
                           QCoreApplication::translate("EditOptions", "目标大小"), 0.05, 100000});
        else
            ranges.append(
                {kOutputCrf, QCoreApplication::translate("EditOptions", "恒定质量"), 0, 51});
    }
    if (isTicked(kLoudnessBox))
        ranges.append(
            {kLoudnessTarget, QCoreApplication::translate("EditOptions", "目标响度"), -70, -5});
    if (isTicked(kAudioBox) && !isTicked(kMuteBox))
        ranges.append(
            {kSongLevel, QCoreApplication::translate("EditOptions", "背景音乐音量"), -40, 0});
    for (const Range& range : ranges) {
        const double number = ParseNumber(value(range.control));
        // NaN is tested explicitly, because both comparisons with NaN are false and would let it
        // pass.
        if (std::isnan(number) || number < range.low || number > range.high) {
            if (focusControl)
                *focusControl = range.control;
            return QCoreApplication::translate("EditOptions",
                                               "“%1”的值“%2”不在 %3 到 %4 之间，请重新输入。")
                .arg(ShownWord(range.caption), value(range.control), NumberText(range.low),
                     NumberText(range.high));
        }
    }
    return {};
}

QString ContainerCodecProblem(const EditOptions& options, const QString& targetFormat)
{
    const QString codec = options.value(kOutputCodec);
    // The compress mode's H.265 is not among them: for these containers it saves in H.264.
    const bool h265 = codec == u"H.265" || codec == u"H.265（硬件）";
    if (!h265 || (targetFormat != u"flv" && targetFormat != u"wmv"))
        return {};
    return QCoreApplication::translate("EditOptions",
                                       "%1 格式不能保存 H.265 画面：请选择 mp4、mov、mkv 或 ts，"
                                       "或把视频编码改为 H.264。")
        .arg(targetFormat.toUpper());
}
