#pragma once

#include <QString>

// Every section and key of the settings file, in one place.
namespace SettingKeys {

inline const QString ConvertSection = QStringLiteral("批量转换视频");
inline const QString MergeSection = QStringLiteral("批量合并视频");
inline const QString EditSection = QStringLiteral("批量剪辑视频");
inline const QString SourceSection = QStringLiteral("原视频");
inline const QString DelogoEditorSection = QStringLiteral("智能编辑水印");
inline const QString CropEditorSection = QStringLiteral("智能编辑裁切");
inline const QString WatermarkEditorSection = QStringLiteral("智能编辑图片");

inline const QString SaveFolder = QStringLiteral("保存位置");
inline const QString SaveMode = QStringLiteral("保存方式"); // "a" beside the source, "b" folder
// The stream-host rewrite of playlist addresses; off unless both are set.
inline const QString StreamHostSuffix = QStringLiteral("改写主机");
inline const QString StreamReplacementHost = QStringLiteral("替换主机");
inline const QString EditorVideoFolder = QStringLiteral("视频位置");
// "打开位置1" .. "打开位置4": the add dialogs of the four source lists.
inline QString OpenFolder(int listNumber)
{
    return QStringLiteral("打开位置") + QString::number(listNumber);
}

// Section "批量剪辑视频" outside the option set saved together.
inline const QString SubtitleFont = QStringLiteral("z1");
inline const QString MergeTitle = QStringLiteral("hbtitle");
// Per job section: keep the scanned tree ("y"/"n"), and what to do with an existing output
// ("a" overwrite, "b" rename, "c" skip).
inline const QString KeepTree = QStringLiteral("保持子文件夹结构");
inline const QString ExistingOutputs = QStringLiteral("已存在的文件");
// Section "批量剪辑视频": one encode for the filter options ("y"/"n").
inline const QString SinglePass = QStringLiteral("一次编码");
// Section "批量转换视频": the target format last chosen ("mp4" … "mp3").
inline const QString ConvertFormat = QStringLiteral("转换格式");
// Per job section: the folder under watch when the program closed (empty: none).
inline const QString WatchedFolder = QStringLiteral("监视文件夹");
// Section "原视频": the interface's language ("zh", "en"; empty: the system's).
inline const QString InterfaceLanguage = QStringLiteral("语言");
// Section "原视频": the tab last open (0, 1, 2).
inline const QString LastTab = QStringLiteral("上次的页面");
// Section "原视频": "n" when a start that would replace earlier files no longer asks.
inline const QString AskBeforeReplacing = QStringLiteral("替换前询问");
inline const QString MergeTransition = QStringLiteral("zctx");
// Section "批量合并视频": the outputs' shape, as the window words it ("跟随第一个视频", "横屏",
// "竖屏").
inline const QString MergeOrientation = QStringLiteral("输出方向");
inline const QString MergeTransitionIndex = QStringLiteral("zctx1");

inline const QString Ticked = QStringLiteral("y");
inline const QString Unticked = QStringLiteral("n");

} // namespace SettingKeys
