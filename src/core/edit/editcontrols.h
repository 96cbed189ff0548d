/*
 * Names each edit-option control once, pairing an identifier that says what the control does with
 * the form name that the options table, the settings and the panel all key on. The edit job looks
 * options up only through these constants, with isTicked for boxes and buttons and value or number
 * for fields, so renaming a control on the form means changing one string here. Many options are a
 * tick box plus the value controls it governs, and the job reads those values only while the box
 * is ticked. A few entries are values compared against a control's text rather than controls of
 * their own.
 */
#pragma once

#include <QString>

// The controls of the edit options by what they are, each with its form name (the objectName
// of the control, the name the settings table and the panel share). Code names a control here,
// never by its form name.
namespace EditControl {

// Head and tail trims are each a box with a seconds field. The trim step of the edit order is
// listed under the head box. runOptions checks either box before it notes that a trim would leave
// nothing.
inline const QString kTrimHeadBox = QStringLiteral("选择框4");
inline const QString kTrimHeadSeconds = QStringLiteral("编辑框4");
inline const QString kTrimTailBox = QStringLiteral("选择框5");
inline const QString kTrimTailSeconds = QStringLiteral("编辑框5");
// Its value goes to the final save as the -r rate. askedPictureProblem then treats it as a
// ceiling: a saved rate more than 0.01 above it fails as not as asked.
inline const QString kFrameRateBox = QStringLiteral("选择框20");
inline const QString kFrameRate = QStringLiteral("编辑框12");
inline const QString kSharpenBox = QStringLiteral("选择框14");
inline const QString kGreyBox = QStringLiteral("选择框15");
inline const QString kMuteBox = QStringLiteral("选择框10");
inline const QString kFlickerBox = QStringLiteral("选择框11");
// The landscape step turns only a picture taller than it is wide. The portrait step turns only a
// picture wider than it is tall, and only when turnedLandscape is not set, so ticking both does
// not undo the first turn.
inline const QString kToLandscapeBox = QStringLiteral("选择框25");
inline const QString kToPortraitBox = QStringLiteral("选择框26");
inline const QString kFlipLeftRightBox = QStringLiteral("选择框6");
inline const QString kFlipUpDownBox = QStringLiteral("选择框7");
inline const QString kTurnRightBox = QStringLiteral("选择框8");
inline const QString kTurnLeftBox = QStringLiteral("选择框9");
inline const QString kRandomTransitionBox = QStringLiteral("选择框36");
inline const QString kFadeInBox = QStringLiteral("选择框12");
inline const QString kHueCycleBox = QStringLiteral("选择框13");
inline const QString kVignetteBox = QStringLiteral("选择框19");
// The factor's text is quoted as it stands in the note that gives the new and old lengths after a
// speed change.
inline const QString kSpeedBox = QStringLiteral("选择框30");
inline const QString kSpeedFactor = QStringLiteral("组合框12");
inline const QString kSampleRateBox = QStringLiteral("选择框34");
inline const QString kSampleRateKilohertz = QStringLiteral("编辑框35");
inline const QString kSubtitleBox = QStringLiteral("选择框16");
inline const QString kSubtitleText = QStringLiteral("编辑框6");
inline const QString kSubtitleFont = QStringLiteral("组合框1");
inline const QString kSubtitleSize = QStringLiteral("组合框2");
inline const QString kSubtitleColour = QStringLiteral("颜色选择器1");
inline const QString kSubtitleDirection = QStringLiteral("组合框3");
inline const QString kSubtitleShadow = QStringLiteral("组合框4");
inline const QString kSubtitleBottom = QStringLiteral("编辑框11");
inline const QString kSubtitleSpeed = QStringLiteral("组合框5");
inline const QString kReverseTextButton = QStringLiteral("超级按钮40");
inline const QString kAudioBox = QStringLiteral("选择框17");
// The song, watermark, top, bottom and background path fields are rewritten through ToolInputPath
// each time a run starts, so the tool reads whatever is typed there as a file.
inline const QString kAudioFile = QStringLiteral("编辑框7");
inline const QString kAudioFileButton = QStringLiteral("超级按钮38");
inline const QString kDelogoBox = QStringLiteral("选择框21");
inline const QString kDelogoLeft = QStringLiteral("编辑框13");
inline const QString kDelogoTop = QStringLiteral("编辑框14");
inline const QString kDelogoWidth = QStringLiteral("编辑框15");
inline const QString kDelogoHeight = QStringLiteral("编辑框16");
inline const QString kDelogoEditorButton = QStringLiteral("超级按钮54");
// The watermark file is probed for its size once per run, and that size is shared by every entry
// of the run.
inline const QString kWatermarkBox = QStringLiteral("选择框18");
inline const QString kWatermarkFile = QStringLiteral("编辑框8");
inline const QString kWatermarkLeft = QStringLiteral("编辑框9");
inline const QString kWatermarkTop = QStringLiteral("编辑框10");
inline const QString kWatermarkFileButton = QStringLiteral("超级按钮39");
inline const QString kWatermarkEditorButton = QStringLiteral("超级按钮59");
inline const QString kWatermarkAnchor = QStringLiteral("组合框14");
inline const QString kWatermarkMarginUnit = QStringLiteral("组合框15");
// The logo's width as a share of the picture's ("原图大小": its own pixels).
inline const QString kWatermarkScale = QStringLiteral("水印大小");
// When the output settings were asked for, the saved picture is compared with these two numbers,
// allowing one pixel of slack on each side for the encoder's even rounding.
inline const QString kResizeBox = QStringLiteral("选择框22");
inline const QString kResizeWidth = QStringLiteral("编辑框17");
inline const QString kResizeHeight = QStringLiteral("编辑框18");
inline const QString kBlurredBorderBox = QStringLiteral("选择框23");
inline const QString kBlurredBorderPercent = QStringLiteral("组合框8");
inline const QString kTopBottomBox = QStringLiteral("选择框24");
inline const QString kTopPicture = QStringLiteral("编辑框25");
inline const QString kBottomPicture = QStringLiteral("编辑框26");
inline const QString kTopPictureButton = QStringLiteral("超级按钮52");
inline const QString kBottomPictureButton = QStringLiteral("超级按钮53");
// Only the canvas value "背景图" makes the single encode probe the background picture for its size.
inline const QString kBackgroundBox = QStringLiteral("选择框27");
inline const QString kBackgroundPicture = QStringLiteral("编辑框27");
inline const QString kBackgroundCanvas = QStringLiteral("组合框10");
inline const QString kBackgroundPercent = QStringLiteral("组合框6");
inline const QString kBackgroundPlace = QStringLiteral("组合框9");
inline const QString kBackgroundLeft = QStringLiteral("编辑框28");
inline const QString kBackgroundTop = QStringLiteral("编辑框29");
inline const QString kBackgroundPictureButton = QStringLiteral("超级按钮56");
inline const QString kCropBox = QStringLiteral("选择框28");
inline const QString kCropWidth = QStringLiteral("编辑框30");
inline const QString kCropHeight = QStringLiteral("编辑框31");
inline const QString kCropLeft = QStringLiteral("编辑框32");
inline const QString kCropTop = QStringLiteral("编辑框33");
inline const QString kCropEditorButton = QStringLiteral("超级按钮57");
// Compression is applied only when the output settings do not re-encode the picture. In mode "模式一"
// the strength value plus 27 becomes the -crf: a strength of 3 gives -crf 30.
inline const QString kCompressBox = QStringLiteral("选择框29");
inline const QString kCompressMode = QStringLiteral("组合框11");
inline const QString kCompressStrength = QStringLiteral("滑块条1");
inline const QString kThreadsBox = QStringLiteral("选择框31");
inline const QString kThreadCount = QStringLiteral("编辑框34");
inline const QString kGpuBox = QStringLiteral("选择框32");
// The box and one of the two radio buttons together decide whether the user's lines run first or
// last. Each of the two steps checks the box and its own button.
inline const QString kCustomCommandsBox = QStringLiteral("选择框33");
inline const QString kCustomCommandsButton = QStringLiteral("超级按钮58");
inline const QString kCustomBeforeButton = QStringLiteral("单选框26");
inline const QString kCustomAfterButton = QStringLiteral("单选框27");
inline const QString kMergeTitleFromFirstButton = QStringLiteral("单选框28");
inline const QString kMergeTitleFromSecondButton = QStringLiteral("单选框29");
inline const QString kMergeTransitionBox = QStringLiteral("选择框35");
inline const QString kMergeTransition = QStringLiteral("组合框13");
// The added song's level under the video's own sound.
inline const QString kSongLevel = QStringLiteral("背景音乐音量");
// Subtitle files beside the videos, burned in or kept as a track.
inline const QString kSubtitleFileBox = QStringLiteral("字幕文件");
// Holds either a subtitle file path, which is made absolute, or the kSubtitleFileAuto value, which
// makes each video take the file matched beside it.
inline const QString kSubtitleFileSource = QStringLiteral("字幕文件来源");
inline const QString kSubtitleFileButton = QStringLiteral("选择字幕文件");
inline const QString kSubtitleFileAutoButton = QStringLiteral("自动匹配字幕");
// Only the value "保留为字幕轨" keeps the lines as a track. Every other value burns them into the
// picture.
inline const QString kSubtitleFileMode = QStringLiteral("字幕方式");
// "不加字幕继续" turns a missing file, or a file with no picture to burn on, into a note. "跳过该视频" turns
// a missing file into a skipped entry.
inline const QString kSubtitleFileMissing = QStringLiteral("缺少字幕时");
inline const QString kSubtitleFileFont = QStringLiteral("字幕文件字体");
inline const QString kSubtitleFileSize = QStringLiteral("字幕文件字号");
inline const QString kSubtitleFileColour = QStringLiteral("字幕文件颜色");
inline const QString kSubtitleFileOutline = QStringLiteral("字幕描边");
inline const QString kSubtitleFileMargin = QStringLiteral("字幕文件底距");
inline const QString kSubtitleFileRestyle = QStringLiteral("统一样式");
// A title that stays put (drawn with the scrolling text's font).
inline const QString kFixedTextBox = QStringLiteral("固定文字");
inline const QString kFixedText = QStringLiteral("固定文字内容");
inline const QString kFixedTextPlace = QStringLiteral("固定文字位置");
inline const QString kFixedTextSize = QStringLiteral("固定文字字号");
inline const QString kFixedTextColour = QStringLiteral("固定文字颜色");
inline const QString kFixedTextFrom = QStringLiteral("固定文字开始");
inline const QString kFixedTextTo = QStringLiteral("固定文字结束");
// What the source box holds when each video takes the file beside it.
inline const QString kSubtitleFileAuto = QStringLiteral("自动匹配");
// The output group ("输出设置"), named by what the controls are.
inline const QString kOutputCodec = QStringLiteral("输出编码器");
inline const QString kOutputQuality = QStringLiteral("质量方式");
inline const QString kOutputCrf = QStringLiteral("恒定质量值");
inline const QString kOutputBitrate = QStringLiteral("目标码率");
inline const QString kOutputTargetSize = QStringLiteral("目标大小");
inline const QString kOutputSpeed = QStringLiteral("编码速度");
inline const QString kOutputAudioBitrate = QStringLiteral("音频码率");
// The loudness is applied by the output encode. After it, the save copies the sound as it stands.
inline const QString kLoudnessBox = QStringLiteral("响度统一");
inline const QString kLoudnessTarget = QStringLiteral("目标响度");

} // namespace EditControl
