/*
 * Tests EditOptions, which keeps a value and a tick state for each named control of the edit job.
 * Restore loads them from the edit section of the settings file, applying per-key parsing rules
 * and defaults, and Save writes them back under short keys. The remaining methods derive state
 * from the same values: which controls are enabled, whether the start button may be pressed, the
 * global tool arguments, and the captions of ticked boxes, with some boxes excluding each other.
 * Tests that need stored input write the section header plus the given lines and then read the
 * file back.
 */
#include "app/settingkeys.h"
#include "app/settingsfile.h"
#include "jobs/edit/editoptions.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>

class EditOptionsTest : public RunDirectoryFixture
{
protected:
    // Every case starts from a file holding only the edit section header and the given lines, so
    // all other keys fall back to their defaults.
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
    SettingsFile settings(path("data/config.ini"));
    EditOptions options;
    // Restoring from an empty settings file gives the first-start defaults listed below.
    options.Restore(settings);
    const QList<std::pair<QString, QString>> expected{
        {"选择框4", "n"},         {"编辑框4", "3"},       {"编辑框5", "2"},
        {"编辑框12", "25"},       {"编辑框11", "30"},     {"组合框2", "35"},
        {"颜色选择器1", "65535"}, {"组合框3", "向左"},    {"组合框4", "0"},
        {"组合框5", "2"},         {"编辑框9", "10"},      {"编辑框10", "10"},
        {"编辑框13", "10"},       {"编辑框14", "10"},     {"编辑框15", "100"},
        {"编辑框16", "50"},       {"编辑框17", "1280"},   {"编辑框18", "720"},
        {"组合框8", "90%"},       {"编辑框28", "0"},      {"编辑框29", "0"},
        {"组合框10", "背景图"},   {"组合框6", "95%"},     {"组合框9", "居中"},
        {"编辑框30", "640"},      {"编辑框31", "360"},    {"编辑框32", "0"},
        {"编辑框33", "0"},        {"组合框11", "模式二"}, {"滑块条1", "10"},
        {"组合框12", "1.1"},      {"编辑框34", "2"},      {"单选框26", "n"},
        {"单选框27", "y"},        {"编辑框35", "48"},     {"单选框28", "y"},
        {"单选框29", "n"},        {"选择框35", "y"},      {"组合框13", "0"},
        {"编辑框6", ""},
    };
    for (const auto& [control, value] : expected)
        EXPECT_EQ(options.value(control), value) << control.toStdString();
    // No start option is ticked on first start.
    for (const QString& box : EditOptions::StartOptionBoxes())
        EXPECT_FALSE(options.isTicked(box)) << box.toStdString();

    options.Save(settings);
    int written = 0;
    for (const EditOptions::SavedControl& saved : EditOptions::SavedControls()) {
        // hbtitle, zctx and zctx1 are skipped by Save, so their keys stay unwritten. Every other
        // saved control must be written.
        const bool mergeOnly =
            saved.key == "hbtitle" || saved.key == "zctx" || saved.key == "zctx1";
        const QString stored = settings.ReadSetting(SettingKeys::EditSection, saved.key, "<none>");
        EXPECT_EQ(stored == "<none>", mergeOnly) << saved.key.toStdString();
        written += stored != "<none>";
    }
    // The three skipped keys explain the minus three.
    EXPECT_EQ(written, EditOptions::SavedControls().size() - 3);
    // dd33 stores the choice between radio buttons 26 and 27. Defaults n and y give "b", and
    // Restore maps "a" back to 26.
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
    // Rules shown by the cases: a box ticks only on lowercase y; the slider keeps whole values
    // 1..20 and truncates 7.6 to 7, but falls back to 10 otherwise; z6 gains a missing %; an empty
    // z9 means 自定义; an unknown z10 gives 原视频 rather than the 背景图 default; letter choices are
    // case-sensitive ("A" is not "a"); free text is trimmed; a z3 value outside its list keeps 向左.
    const Case cases[] = {
        {"x4=Y", "选择框4", "n"},
        {"x4=y", "选择框4", "y"},
        {"h1=0", "滑块条1", "10"},
        {"h1=21", "滑块条1", "10"},
        {"h1=abc", "滑块条1", "10"},
        {"h1=20", "滑块条1", "20"},
        {"h1=7.6", "滑块条1", "7"},
        {"h1=1", "滑块条1", "1"},
        {"z6=95", "组合框6", "95%"},
        {"z6=80%", "组合框6", "80%"},
        {"z9=", "组合框9", "自定义"},
        {"z9=居中", "组合框9", "居中"},
        {"z10=x", "组合框10", "原视频"},
        {"z11=", "组合框11", "模式二"},
        {"z11=模式一", "组合框11", "模式一"},
        {"dd33=a", "单选框26", "y"},
        {"dd33=a", "单选框27", "n"},
        {"dd33=A", "单选框27", "y"},
        {"hbtitle=a", "单选框28", "y"},
        {"hbtitle=x", "单选框29", "y"},
        {"zctx=b", "选择框35", "n"},
        {"zctx1=5", "组合框13", "5"},
        {"z2=33", "组合框2", "33"},
        {"ys=255", "颜色选择器1", "255"},
        {"y6=  两端 空白  ", "编辑框6", "两端 空白"},
        {"z3=向上", "组合框3", "向左"},
        {"z12=2.0", "组合框12", "2.0"},
        {"z1=宋体", "组合框1", "黑体"},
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
    // The first case ticks nothing and checks the listed controls are disabled. The later cases
    // show tick and combo dependencies: for example, 组合框9 at 居中 disables the custom position
    // fields 28 and 29, while 自定义 enables them.
    const Case cases[] = {
        {{},
         {},
         {},
         {"编辑框4", "编辑框6", "组合框1", "编辑框28", "滑块条1", "编辑框34", "单选框26"}},
        {{"选择框4", "选择框16"}, {}, {"编辑框4", "编辑框6", "超级按钮40", "组合框5"}, {"编辑框5"}},
        {{"选择框27"}, {{"组合框9", "居中"}}, {"编辑框27", "组合框9"}, {"编辑框28", "编辑框29"}},
        {{"选择框27"}, {{"组合框9", "自定义"}}, {"编辑框28", "编辑框29"}, {}},
        {{}, {{"组合框9", "自定义"}}, {}, {"编辑框28", "组合框9"}},
        {{"选择框29"}, {{"组合框11", "模式一"}}, {"组合框11", "滑块条1"}, {}},
        {{"选择框29"}, {{"组合框11", "模式二"}}, {"组合框11"}, {"滑块条1"}},
        {{"选择框33", "选择框31", "选择框34"},
         {},
         {"超级按钮58", "单选框27", "编辑框34", "编辑框35"},
         {}},
        {{"选择框35"}, {}, {"组合框13"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticked.join(',').toStdString());
        EditOptions options;
        // 选择框35 is ticked by default, so each case clears it first and only the case's own ticks
        // count.
        options.setTicked("选择框35", false);
        for (const QString& box : c.ticked)
            options.setTicked(box, true);
        for (const auto& [control, value] : c.values)
            options.setValue(control, value);
        const QHash<QString, bool> enabled = options.EnabledStates();
        for (const QString& control : c.enabled)
            EXPECT_TRUE(enabled.value(control)) << control.toStdString();
        for (const QString& control : c.disabled) {
            // A disabled control must appear in the map. A missing key would read as false and
            // pass by accident otherwise.
            EXPECT_TRUE(enabled.contains(control)) << control.toStdString();
            EXPECT_FALSE(enabled.value(control)) << control.toStdString();
        }
    }
}

TEST(EditOptionRules, StartButtonGlobalOptionsAndExclusion)
{
    EditOptions options;
    // The thirty boxes that count for StartEnabled.
    EXPECT_EQ(EditOptions::StartOptionBoxes().size(), 30);
    options.setTicked("选择框36", true);
    // With the same ticks, argument 0 gives false and argument 1 gives true.
    EXPECT_FALSE(options.StartEnabled(0));
    EXPECT_TRUE(options.StartEnabled(1));
    options.setTicked("选择框36", false);
    options.setTicked("选择框31", true);
    // 选择框31 adds only global tool options, so ticking it alone does not allow a start.
    EXPECT_FALSE(options.StartEnabled(1)) << "the global options do not count";

    // With 选择框31 ticked, the thread count comes from 编辑框34, whose default is 2, giving " -threads
    // 2".
    EXPECT_EQ(options.GlobalToolOptions(), " -threads 2");
    options.setTicked("选择框32", true);
    options.setValue("编辑框34", "4");
    // Each argument starts with a space so it can be appended directly to a command. Threads come
    // before hwaccel.
    EXPECT_EQ(options.GlobalToolOptions(), " -threads 4 -hwaccel auto");
    for (const char* count : {"", "abc", "-1"}) {
        options.setValue("编辑框34", count);
        // An empty, non-numeric or negative count drops -threads entirely, but hwaccel stays.
        EXPECT_EQ(options.GlobalToolOptions(), " -hwaccel auto") << count;
    }
    options.setTicked("选择框31", false);
    options.setTicked("选择框32", false);
    EXPECT_EQ(options.GlobalToolOptions(), "");

    options.setTicked("选择框9", true);
    options.setTicked("选择框8", true);
    // 选择框8 and 选择框9 exclude each other: ticking one unticks the other, whichever is ticked last.
    EXPECT_FALSE(options.isTicked("选择框9"));
    options.setTicked("选择框9", true);
    EXPECT_FALSE(options.isTicked("选择框8"));
    options.setTicked("选择框25", true);
    options.setTicked("选择框26", true);
    EXPECT_TRUE(options.isTicked("选择框25")) << "portrait and landscape may both be ticked";
    // The three ticked boxes, 25, 26 and 9, give their captions in this order.
    EXPECT_EQ(options.TickedCaptions(), (QStringList{"竖屏改横屏", "横屏改竖屏", "逆时90度"}));
}
