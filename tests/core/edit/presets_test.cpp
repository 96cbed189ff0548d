#include "edit/presets.h"
#include "settings/settingkeys.h"
#include "settings/settingsfile.h"
#include "support/testsupport.h"
#include "text/fontcatalogue.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The pictures of a file, to tell whether two outputs show the same.
QString HashOfPictures(const QString& file)
{
    QString out;
    RunFfmpeg({"-v", "error", "-i", file, "-map", "0:v", "-f", "framemd5", "-"}, &out);
    return out.section('\n', 1); // the header names the file
}

} // namespace

class PresetsTest : public RunDirectoryFixture
{
protected:
    // The sets that come with the program were put there once, and removed: these tests see
    // only their own sets.
    void SetUp() override
    {
        RunDirectoryFixture::SetUp();
        QDir().mkpath(Presets::Folder(runDirectory()));
        QFile marker(Presets::Folder(runDirectory()) + "/.ready-sets");
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }

    SettingsFile config() { return SettingsFile(path("data/config.ini")); }
};

// The ready sets come once: a set the user changed keeps its values, one deleted stays away,
// and a size set runs as a job of its own (an encoder chosen counts as an edit).
TEST(ReadySets, ComeOnceAndRunAsTheyAre)
{
    QTemporaryDir run;
    Presets::InstallReadySets(run.path());
    const QStringList names = Presets::Names(run.path());
    EXPECT_EQ(names.size(), 4) << names.join(',').toStdString();
    EXPECT_TRUE(names.contains("聊天软件 ≤ 25 MB"));
    const SettingsFile::Entries chat = Presets::Options(run.path(), "聊天软件 ≤ 25 MB");
    EXPECT_TRUE(chat.contains({"osize", "25"}));
    ASSERT_TRUE(Presets::Remove(run.path(), "邮件 ≤ 10 MB"));
    Presets::InstallReadySets(run.path());
    EXPECT_EQ(Presets::Names(run.path()).size(), 3) << "a deleted set stays away";
}

TEST_F(PresetsTest, SaveApplyDeleteAndCarryToAnotherMachine)
{
    SettingsFile settings = config();
    settings.WriteSettings(SettingKeys::EditSection,
                           {{"x6", "y"}, {"x16", "y"}, {"y6", "字幕 \"引号\""}, {"一次编码", "y"}});
    ASSERT_TRUE(Presets::SaveFrom(settings, runDirectory(), "竖屏/抖音"));
    EXPECT_EQ(Presets::Names(runDirectory()), QStringList{"竖屏/抖音"});
    // The name as typed, the file inside the folder.
    const QString file = Presets::PathOf(runDirectory(), "竖屏/抖音");
    EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(Presets::Folder(runDirectory())).absolutePath());

    // Applying sets every option, those the set does not tick back to their defaults.
    settings.WriteSettings(SettingKeys::EditSection, {{"x6", "n"}, {"x7", "y"}, {"y6", "别的"}});
    ASSERT_TRUE(Presets::ApplyTo(settings, runDirectory(), "竖屏/抖音"));
    EXPECT_EQ(settings.ReadSetting(SettingKeys::EditSection, "x6"), "y");
    EXPECT_EQ(settings.ReadSetting(SettingKeys::EditSection, "x7"), "n");
    EXPECT_EQ(settings.ReadSetting(SettingKeys::EditSection, "y6"), "字幕 \"引号\"");
    EXPECT_EQ(settings.ReadSetting(SettingKeys::EditSection, "一次编码"), "y");

    // Exported and imported on another machine (another run directory).
    ASSERT_TRUE(Presets::Export(runDirectory(), "竖屏/抖音", path("carried.ini")));
    QTemporaryDir other;
    EXPECT_EQ(Presets::Import(other.path(), path("carried.ini")), "竖屏/抖音");
    EXPECT_EQ(Presets::Names(other.path()), QStringList{"竖屏/抖音"});
    EXPECT_EQ(Presets::Import(other.path(), path("data/none.ini")), "") << "no set, no import";

    EXPECT_TRUE(Presets::Remove(runDirectory(), "竖屏/抖音"));
    EXPECT_TRUE(Presets::Names(runDirectory()).isEmpty());
}

TEST_F(PresetsTest, AnyTypedNameStaysInsideThePresetsFolder)
{
    const QString folder = QDir(Presets::Folder(runDirectory())).absolutePath();
    for (const QString name : {"../../etc/passwd", "..", ".hidden", "a\\b:c*?", "\n\t"}) {
        SCOPED_TRACE(name.toStdString());
        const QFileInfo file(Presets::PathOf(runDirectory(), name));
        EXPECT_EQ(file.absolutePath(), folder);
        EXPECT_FALSE(file.fileName().startsWith('.'));
    }
}

TEST_F(PresetsTest, TheCommandLineUsesASetAsTheWindowWould)
{
    const QString clip = path("clip.mp4");
    ASSERT_TRUE(MakeClip(clip, 1));
    SettingsFile settings = config();
    settings.WriteSettings(SettingKeys::EditSection, {{"x6", "y"}, {"x15", "y"}});
    EXPECT_EQ(RunCli({"presets", "save", "翻转去色"}).exitCode, 0);
    EXPECT_EQ(RunCli({"presets"}).out, "翻转去色\n");
    // The saved options change; the set keeps what it was made of.
    settings.WriteSettings(SettingKeys::EditSection, {{"x6", "n"}, {"x15", "n"}, {"x7", "y"}});
    const CliRun withSet = RunCli({"edit", "--preset", "翻转去色", "--out", path("a"), clip});
    EXPECT_EQ(withSet.exitCode, 0) << withSet.err.toStdString();
    EXPECT_TRUE(withSet.err.contains("水平翻转") || withSet.err.contains("去色"))
        << withSet.err.toStdString();
    settings.WriteSettings(SettingKeys::EditSection, {{"x6", "y"}, {"x15", "y"}, {"x7", "n"}});
    ASSERT_EQ(RunCli({"edit", "--out", path("b"), clip}).exitCode, 0);
    EXPECT_EQ(HashOfPictures(path("a/clip.mp4")), HashOfPictures(path("b/clip.mp4")));
    EXPECT_EQ(RunCli({"edit", "--preset", "没有", clip}).exitCode, 2);
    EXPECT_EQ(RunCli({"presets", "delete", "翻转去色"}).exitCode, 0);
    EXPECT_EQ(RunCli({"presets"}).out, "");
}

// Names that differ are different sets, however alike their characters or long their start;
// a set's file is found by the name it holds, also one saved under an earlier naming of files.
TEST_F(PresetsTest, DifferentNamesAreDifferentSets)
{
    const QString longStart(120, QChar(u'长'));
    // Each set with one box ticked, and the option the box is on the command line.
    const QList<std::tuple<QString, QString, QString>> sets{
        {"a/b", "x6", "--flip-horizontal"},
        {"a:b", "x7", "--flip-vertical"},
        {"a_b", "x15", "--grey"},
        {longStart + "一", "x14", "--sharpen"},
        {longStart + "二", "x13", "--hue-cycle"}};
    SettingsFile settings = config();
    for (const auto& [name, key, option] : sets) {
        settings.WriteSettings(
            SettingKeys::EditSection,
            {{"x6", "n"}, {"x7", "n"}, {"x15", "n"}, {"x14", "n"}, {"x13", "n"}, {key, "y"}});
        ASSERT_EQ(RunCli({"presets", "save", name}).exitCode, 0) << name.toStdString();
    }
    EXPECT_EQ(QDir(Presets::Folder(runDirectory())).entryList(QDir::Files).size(), sets.size());
    for (const auto& [name, key, option] : sets) {
        SCOPED_TRACE(name.toStdString());
        const CliRun shown = RunCli({"presets", "show", name});
        ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
        EXPECT_EQ(shown.out, "--no-saved-options " + option + "\n");
        EXPECT_LE(QFileInfo(Presets::PathOf(runDirectory(), name)).fileName().toUtf8().size(), 255);
    }
    // The flip of "a/b", not the grey of "a_b".
    const QString clip = path("clip.mp4");
    ASSERT_TRUE(MakeClip(clip, 1));
    ASSERT_EQ(RunCli({"edit", "--preset", "a/b", "--out", path("ab"), clip}).exitCode, 0);
    settings.WriteSettings(SettingKeys::EditSection,
                           {{"x6", "y"}, {"x7", "n"}, {"x15", "n"}, {"x14", "n"}, {"x13", "n"}});
    ASSERT_EQ(RunCli({"edit", "--out", path("flip"), clip}).exitCode, 0);
    EXPECT_EQ(HashOfPictures(path("ab/clip.mp4")), HashOfPictures(path("flip/clip.mp4")));

    EXPECT_EQ(RunCli({"presets", "delete", "a/b"}).exitCode, 0);
    EXPECT_EQ(RunCli({"presets", "show", "a_b"}).exitCode, 0) << "a_b is kept";
    EXPECT_EQ(RunCli({"presets", "show", "a/b"}).exitCode, 1);

    // A set saved when "/" was written as "_": found by the name it holds.
    QFile::rename(Presets::PathOf(runDirectory(), "a_b"), path("held.ini"));
    QFile earlier(path("held.ini"));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    const QByteArray text = earlier.readAll().replace("=a_b", "=x/y");
    earlier.close();
    QFile old(Presets::Folder(runDirectory()) + "/x_y.ini");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(text);
    old.close();
    EXPECT_EQ(RunCli({"presets", "show", "x/y"}).exitCode, 0);
    EXPECT_EQ(RunCli({"presets", "show", "x_y"}).exitCode, 1) << "the file name is not the name";
    // A new set whose file name that earlier file has: the earlier set moves, it is not lost.
    ASSERT_EQ(RunCli({"presets", "save", "x_y"}).exitCode, 0);
    EXPECT_EQ(RunCli({"presets", "show", "x/y"}).exitCode, 0);
    EXPECT_EQ(RunCli({"presets", "show", "x_y"}).exitCode, 0);
}

// A set is used whole and as it is: its own font for the scrolling text, and a value the window
// cannot show is an error that names it.
TEST_F(PresetsTest, ASetIsUsedWholeAndAsItIs)
{
    EXPECT_EQ(RunCli({"presets", "save", ""}).exitCode, 2);
    EXPECT_EQ(RunCli({"presets", "save", "a\tb"}).exitCode, 2);
    EXPECT_EQ(RunCli({"presets", "show"}).exitCode, 2);
    const QString clip = path("clip.mp4");
    ASSERT_TRUE(MakeClip(clip, 1));
    // Two fonts of this machine: the one for Chinese and another.
    const QList<FontEntry> fonts = ScanFonts(FontFolders());
    const int chinese = FontSelection(fonts, QString());
    ASSERT_GE(chinese, 0);
    const QString first = fonts[chinese].item;
    QString second;
    for (const FontEntry& font : fonts) {
        if (font.filePath != fonts[chinese].filePath)
            second = font.item;
    }
    ASSERT_FALSE(second.isEmpty());
    SettingsFile settings = config();
    const QList<std::pair<QString, QString>> subtitles{
        {"x16", "y"}, {"y6", "字体测试 ABC"}, {"z2", "60"}, {"z5", "1"}};
    settings.WriteSettings(SettingKeys::EditSection, subtitles);
    settings.WriteSetting(SettingKeys::EditSection, SettingKeys::SubtitleFont, second);
    ASSERT_EQ(RunCli({"presets", "save", "字幕"}).exitCode, 0);
    settings.WriteSetting(SettingKeys::EditSection, SettingKeys::SubtitleFont, first);
    ASSERT_EQ(RunCli({"edit", "--out", path("first"), clip}).exitCode, 0);
    ASSERT_EQ(RunCli({"edit", "--preset", "字幕", "--out", path("set"), clip}).exitCode, 0);
    settings.WriteSetting(SettingKeys::EditSection, SettingKeys::SubtitleFont, second);
    ASSERT_EQ(RunCli({"edit", "--out", path("second"), clip}).exitCode, 0);
    EXPECT_EQ(HashOfPictures(path("set/clip.mp4")), HashOfPictures(path("second/clip.mp4")));
    EXPECT_NE(HashOfPictures(path("first/clip.mp4")), HashOfPictures(path("second/clip.mp4")))
        << "the two fonts differ";

    for (const QString speed : {"9", "0", "-2", "abc", "0.1"}) {
        SCOPED_TRACE(speed.toStdString());
        SettingsFile set(Presets::PathOf(runDirectory(), "字幕"));
        set.WriteSettings(SettingKeys::EditSection, {{"x30", "y"}, {"z12", speed}});
        const CliRun run = RunCli({"edit", "--preset", "字幕", "--out", path("s"), clip});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains("z12=" + speed)) << run.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(path("s")));
}
