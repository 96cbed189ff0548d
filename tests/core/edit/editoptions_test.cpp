/*
 * Checks EditOptions: the defaults given on a first start, and which keys Save writes. Restore
 * must accept, correct or replace each stored value as the tests expect. The remaining tests cover
 * enabled states, the start-button rules, global tool options, mutually exclusive boxes, and
 * StartProblem's messages with the control it asks to focus. settingsWith writes a config file
 * holding one section and the given lines, so each restore case reads exactly one stored key.
 */
#include "edit/editcontrols.h"
#include "edit/editoptions.h"
#include "settings/settingkeys.h"
#include "settings/settingsfile.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

using namespace EditControl;

class EditOptionsTest : public RunDirectoryFixture
{
protected:
    // Overwrites data/config.ini each time with the section header followed by the given lines,
    // then opens it as settings.
    SettingsFile settingsWith(const QByteArray& section)
    {
        QDir().mkpath(path("data"));
        QFile file(path("data/config.ini"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[批量剪辑视频]\n" + section);
        return SettingsFile(path("data/config.ini"));
    }
};

TEST_F(EditOptionsTest, FirstStartGivesTheDefaultsAndSavesACompleteSection)
{
    // No config file exists yet, so Restore finds nothing stored and every control takes its
    // default.
    SettingsFile settings(path("data/config.ini"));
    EditOptions options;
    options.Restore(settings);
    const QList<std::pair<QString, QString>> expected{
        {kTrimHeadBox, "n"},
        {kTrimHeadSeconds, "3"},
        {kTrimTailSeconds, "2"},
        {kFrameRate, "25"},
        {kSubtitleBottom, "30"},
        {kSubtitleSize, "35"},
        {"颜色选择器1", "65535"},
        {kSubtitleDirection, "向左"},
        {kSubtitleShadow, "0"},
        {kSubtitleSpeed, "2"},
        {kWatermarkLeft, "10"},
        {kWatermarkTop, "10"},
        {kDelogoLeft, "10"},
        {kDelogoTop, "10"},
        {kDelogoWidth, "100"},
        {kDelogoHeight, "50"},
        {kResizeWidth, "1280"},
        {kResizeHeight, "720"},
        {kBlurredBorderPercent, "90%"},
        {kBackgroundLeft, "0"},
        {kBackgroundTop, "0"},
        {kBackgroundCanvas, "背景图"},
        {kBackgroundPercent, "95%"},
        {kBackgroundPlace, "居中"},
        {kCropWidth, "640"},
        {kCropHeight, "360"},
        {kCropLeft, "0"},
        {kCropTop, "0"},
        {kCompressMode, "模式二"},
        {kCompressStrength, "10"},
        {kSpeedFactor, "1.1"},
        {kThreadCount, "2"},
        {kCustomBeforeButton, "n"},
        {kCustomAfterButton, "y"},
        {kSampleRateKilohertz, "48"},
        {kMergeTitleFromFirstButton, "y"},
        {kMergeTitleFromSecondButton, "n"},
        {kMergeTransitionBox, "y"},
        {kMergeTransition, "0"},
        {kSubtitleText, ""},
    };
    // Each control is compared with its default; the colour control is named by its literal key.
    for (const auto& [control, value] : expected)
        EXPECT_EQ(options.value(control), value) << control.toStdString();
    // No option box that counts for starting is ticked by default.
    for (const QString& box : EditOptions::StartOptionBoxes())
        EXPECT_FALSE(options.isTicked(box)) << box.toStdString();

    options.Save(settings);
    int written = 0;
    for (const EditOptions::SavedControl& saved : EditOptions::SavedControls()) {
        const bool mergeOnly =
            saved.key == "hbtitle" || saved.key == "zctx" || saved.key == "zctx1";
        const QString stored = settings.ReadSetting(SettingKeys::EditSection, saved.key, "<none>");
        EXPECT_EQ(stored == "<none>", mergeOnly) << saved.key.toStdString();
        written += stored != "<none>";
    }
    EXPECT_EQ(written, EditOptions::SavedControls().size() - 3);
    // The two custom-command buttons default to before "n" and after "y", which Save stores under
    // the single key dd33 as "b". The font key z1 is written with its default.
    EXPECT_EQ(settings.ReadSetting(SettingKeys::EditSection, "dd33"), "b");
    EXPECT_EQ(settings.ReadSetting(SettingKeys::EditSection, "z1"), "黑体");
}

TEST_F(EditOptionsTest, RestoreRules)
{
    struct Case
    {
        QByteArray stored;
        QString control;
        QString value;
    };
    // Only lowercase "y" ticks x4, and strength h1 must lie between 1 and 20, with 7.6 truncated
    // to 7; anything else returns 10. A bare percent gains "%". An empty z9 gives the custom
    // place, not the default. An unknown z10 gives the other canvas, not the default one. dd33 is
    // case-sensitive, an unknown direction returns the default, text is trimmed, and a stored font
    // other than the default is not taken.
    const Case cases[] = {
        {"x4=Y", kTrimHeadBox, "n"},
        {"x4=y", kTrimHeadBox, "y"},
        {"h1=0", kCompressStrength, "10"},
        {"h1=21", kCompressStrength, "10"},
        {"h1=abc", kCompressStrength, "10"},
        {"h1=20", kCompressStrength, "20"},
        {"h1=7.6", kCompressStrength, "7"},
        {"h1=1", kCompressStrength, "1"},
        {"z6=95", kBackgroundPercent, "95%"},
        {"z6=80%", kBackgroundPercent, "80%"},
        {"z9=", kBackgroundPlace, "自定义"},
        {"z9=居中", kBackgroundPlace, "居中"},
        {"z10=x", kBackgroundCanvas, "原视频"},
        {"z11=", kCompressMode, "模式二"},
        {"z11=模式一", kCompressMode, "模式一"},
        {"dd33=a", kCustomBeforeButton, "y"},
        {"dd33=a", kCustomAfterButton, "n"},
        {"dd33=A", kCustomAfterButton, "y"},
        {"hbtitle=a", kMergeTitleFromFirstButton, "y"},
        {"hbtitle=x", kMergeTitleFromSecondButton, "y"},
        {"zctx=b", kMergeTransitionBox, "n"},
        {"zctx1=5", kMergeTransition, "5"},
        {"z2=33", kSubtitleSize, "33"},
        {"ys=255", "颜色选择器1", "255"},
        {"y6=  两端 空白  ", kSubtitleText, "两端 空白"},
        {"z3=向上", kSubtitleDirection, "向左"},
        {"z12=2.0", kSpeedFactor, "2.0"},
        {"z1=宋体", kSubtitleFont, "黑体"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        EditOptions options;
        options.Restore(settingsWith(c.stored + "\n"));
        EXPECT_EQ(options.value(c.control), c.value);
    }
}

TEST(EditOptionRules, EnabledStates)
{
    struct Case
    {
        QStringList ticked;
        QList<std::pair<QString, QString>> values;
        QStringList enabled;
        QStringList disabled;
    };
    const Case cases[] = {
        {{},
         {},
         {},
         {kTrimHeadSeconds, kSubtitleText, kSubtitleFont, kBackgroundLeft, kCompressStrength,
          kThreadCount, kCustomBeforeButton}},
        {{kTrimHeadBox, kSubtitleBox},
         {},
         {kTrimHeadSeconds, kSubtitleText, kReverseTextButton, kSubtitleSpeed},
         {kTrimTailSeconds}},
        {{kBackgroundBox},
         {{kBackgroundPlace, "居中"}},
         {kBackgroundPicture, kBackgroundPlace},
         {kBackgroundLeft, kBackgroundTop}},
        {{kBackgroundBox}, {{kBackgroundPlace, "自定义"}}, {kBackgroundLeft, kBackgroundTop}, {}},
        {{}, {{kBackgroundPlace, "自定义"}}, {}, {kBackgroundLeft, kBackgroundPlace}},
        {{kCompressBox}, {{kCompressMode, "模式一"}}, {kCompressMode, kCompressStrength}, {}},
        {{kCompressBox}, {{kCompressMode, "模式二"}}, {kCompressMode}, {kCompressStrength}},
        {{kCustomCommandsBox, kThreadsBox, kSampleRateBox},
         {},
         {kCustomCommandsButton, kCustomAfterButton, kThreadCount, kSampleRateKilohertz},
         {}},
        {{kMergeTransitionBox}, {}, {kMergeTransition}, {}},
    };
    // Every case starts from fresh options with the merge transition unticked, since its ticked
    // default would enable the transition control.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticked.join(',').toStdString());
        EditOptions options;
        options.setTicked(kMergeTransitionBox, false);
        for (const QString& box : c.ticked)
            options.setTicked(box, true);
        for (const auto& [control, value] : c.values)
            options.setValue(control, value);
        const QHash<QString, bool> enabled = options.EnabledStates();
        for (const QString& control : c.enabled)
            EXPECT_TRUE(enabled.value(control)) << control.toStdString();
        for (const QString& control : c.disabled) {
            // A disabled control must appear in the map, because value() on a missing key would
            // also give false.
            EXPECT_TRUE(enabled.contains(control)) << control.toStdString();
            EXPECT_FALSE(enabled.value(control)) << control.toStdString();
        }
    }
}

TEST(EditOptionRules, StartButtonGlobalOptionsAndExclusion)
{
    EditOptions options;
    // The panel's 30 options, the fixed title, the subtitle files and the loudness.
    EXPECT_EQ(EditOptions::StartOptionBoxes().size(), 33);
    EXPECT_TRUE(EditOptions::StartOptionBoxes().contains(kLoudnessBox));
    // With only the random transition ticked, StartEnabled refuses 0 and accepts 1. The threads
    // box is a global option and does not enable starting.
    options.setTicked(kRandomTransitionBox, true);
    EXPECT_FALSE(options.StartEnabled(0));
    EXPECT_TRUE(options.StartEnabled(1));
    options.setTicked(kRandomTransitionBox, false);
    options.setTicked(kThreadsBox, true);
    EXPECT_FALSE(options.StartEnabled(1)) << "the global options do not count";

    // With the threads box ticked and the default count of 2, the threads option is added. Ticking
    // the GPU box adds hardware acceleration. An empty, non-numeric or negative count drops the
    // threads part altogether.
    EXPECT_EQ(options.GlobalToolOptions(), " -threads 2");
    options.setTicked(kGpuBox, true);
    options.setValue(kThreadCount, "4");
    EXPECT_EQ(options.GlobalToolOptions(), " -threads 4 -hwaccel auto");
    for (const char* count : {"", "abc", "-1"}) {
        options.setValue(kThreadCount, count);
        EXPECT_EQ(options.GlobalToolOptions(), " -hwaccel auto") << count;
    }
    options.setTicked(kThreadsBox, false);
    options.setTicked(kGpuBox, false);
    EXPECT_EQ(options.GlobalToolOptions(), "");

    // Turning left and turning right exclude each other: ticking one unticks the other.
    // TickedCaptions lists ticked boxes in a fixed order rather than the order they were ticked,
    // so the left turn, ticked first, comes last.
    options.setTicked(kTurnLeftBox, true);
    options.setTicked(kTurnRightBox, true);
    EXPECT_FALSE(options.isTicked(kTurnLeftBox));
    options.setTicked(kTurnLeftBox, true);
    EXPECT_FALSE(options.isTicked(kTurnRightBox));
    options.setTicked(kToLandscapeBox, true);
    options.setTicked(kToPortraitBox, true);
    EXPECT_TRUE(options.isTicked(kToLandscapeBox)) << "portrait and landscape may both be ticked";
    EXPECT_EQ(options.TickedCaptions(), (QStringList{"竖屏改横屏", "横屏改竖屏", "逆时90度"}));
}

TEST(EditOptionsStart, MessagesInTheirOrder)
{
    EditOptions options;
    // With nothing ticked there is no problem. Each check below passes a focus string, which
    // receives the control the message is about.
    EXPECT_EQ(options.StartProblem(), "");
    options.setTicked(kSubtitleBox, true);
    QString focus;
    EXPECT_EQ(options.StartProblem(&focus), "请先输入字幕文字！");
    EXPECT_EQ(focus, kSubtitleText);
    options.setValue(kSubtitleText, "字幕");
    // A subtitle size of 0 is refused until MendForStart puts back the default of 35.
    options.setValue(kSubtitleSize, "0");
    EXPECT_NE(options.StartProblem(), "") << "a size of 0 is refused unless mended";
    options.MendForStart();
    EXPECT_EQ(options.value(kSubtitleSize), "35");
    EXPECT_EQ(options.StartProblem(), "");
    options.setTicked(kSubtitleBox, false);
    options.setTicked(kAudioBox, true);
    // An empty audio path and a path to a missing file give different messages.
    EXPECT_EQ(options.StartProblem(), "请先选择一个音频文件。");
    options.setValue(kAudioFile, "/no/such.mp3");
    EXPECT_EQ(options.StartProblem(), "请重新选择一个音频文件。");
    options.setTicked(kAudioBox, false);
    options.setTicked(kTopBottomBox, true);
    options.setValue(kTopPicture, "/no/top.png");
    // An empty bottom picture is reported before a missing top picture. Once the bottom is set,
    // the top's missing file is named.
    EXPECT_EQ(options.StartProblem(), "请先选择一张放置于视频底端的图片！");
    options.setValue(kBottomPicture, "/no/bottom.png");
    EXPECT_EQ(options.StartProblem(), "请重新选择一张置于顶端的图片！");
}

TEST(EditOptionsStart, TypedNumbersMustBeNumbers)
{
    struct Case
    {
        QString box;
        QString value;
        const char* text;
        bool refused;
    };
    const Case cases[] = {
        {kFrameRateBox, kFrameRate, "30 /1", false},
        {kFrameRateBox, kFrameRate, "30000/1001", false},
        {kFrameRateBox, kFrameRate, " 25 ", false},
        {kFrameRateBox, kFrameRate, "0", true},
        {kResizeBox, kResizeWidth, "120,vflip", true},
        {kResizeBox, kResizeHeight, "719", false},
        {kTrimHeadBox, kTrimHeadSeconds, "0.5", false},
        {kTrimHeadBox, kTrimHeadSeconds, "1s", true},
        {kTrimTailBox, kTrimTailSeconds, "-2", true},
        {kSpeedBox, kSpeedFactor, "abc", true},
        {kSampleRateBox, kSampleRateKilohertz, "44.1", false},
        // What the shadow list and the watermark editor offer below zero.
        {kWatermarkBox, kWatermarkLeft, "-12", false},
        {kWatermarkBox, kWatermarkLeft, "左", true},
        {kSubtitleBox, kSubtitleShadow, "-2", false},
    };
    // A real temporary logo file makes the watermark's file check pass, so only the typed number
    // can be refused. The file is removed when the test ends.
    QTemporaryFile logo(QDir::tempPath() + "/logo-XXXXXX.png");
    ASSERT_TRUE(logo.open());
    // Each case ticks one box and types one value, with subtitle text filled in. A refusal must
    // quote the typed text and focus that control, so blanks around a rate are accepted, "0" is
    // not, and negative watermark and shadow offsets are accepted.
    for (const Case& c : cases) {
        SCOPED_TRACE((c.value + " = " + c.text).toStdString());
        EditOptions options;
        options.setTicked(c.box, true);
        options.setValue(c.value, c.text);
        options.setValue(kWatermarkFile, logo.fileName());
        options.setValue(kSubtitleText, "字幕");
        QString focus;
        const QString problem = options.StartProblem(&focus);
        EXPECT_EQ(!problem.isEmpty(), c.refused) << problem.toStdString();
        if (c.refused) {
            EXPECT_TRUE(problem.contains(c.text)) << "the message names the typed value";
            EXPECT_EQ(focus, c.value);
        }
    }
}

TEST(EditOptionsStart, AFixedTitleMustShowSomeTime)
{
    EditOptions options;
    options.setTicked(kFixedTextBox, true);
    EXPECT_EQ(options.StartProblem(), "请先输入固定文字！");
    options.setValue(kFixedText, "标题");
    EXPECT_EQ(options.StartProblem(), "");
    // The end must come after the start, except that an end of 0 means showing the text to the end
    // of the video.
    options.setValue(kFixedTextFrom, "3");
    options.setValue(kFixedTextTo, "2");
    QString focus;
    EXPECT_EQ(options.StartProblem(&focus),
              "固定文字的结束时间要大于开始时间（或为 0：显示到结尾）。");
    EXPECT_EQ(focus, kFixedTextTo);
    options.setValue(kFixedTextTo, "0"); // to the end
    EXPECT_EQ(options.StartProblem(), "");
}
