/*
 * Tests named option sets (presets) for the edit job, both through the Presets functions and
 * through the command line. A set is a snapshot of the edit section of the settings file, stored
 * as one file under a presets folder inside a given run directory. Applying a set writes every
 * option back, and options the set does not tick return to their defaults. Export and Import carry
 * a set to another run directory under its original name. Whatever a user types as a name maps to
 * a file directly inside the presets folder.
 */
#include "app/settingkeys.h"
#include "app/settingsfile.h"
#include "jobs/edit/presets.h"
#include "support/testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

class PresetsTest : public RunDirectoryFixture
{
protected:
    SettingsFile config() { return SettingsFile(path("data/config.ini")); }
};

TEST_F(PresetsTest, SaveApplyDeleteAndCarryToAnotherMachine)
{
    SettingsFile settings = config();
    settings.WriteSettings(SettingKeys::EditSection,
                           {{"x6", "y"}, {"x16", "y"}, {"y6", "字幕 \"引号\""}, {"一次编码", "y"}});
    ASSERT_TRUE(Presets::SaveFrom(settings, runDirectory(), "竖屏/抖音"));
    EXPECT_EQ(Presets::Names(runDirectory()), QStringList{"竖屏/抖音"});
    // The name as typed, the file inside the folder.
    const QString file = Presets::PathOf(runDirectory(), "竖屏/抖音");
    // A "/" in the name does not create a subfolder: the file sits directly in the presets folder.
    EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(Presets::Folder(runDirectory())).absolutePath());

    // Applying sets every option, those the set does not tick back to their defaults.
    settings.WriteSettings(SettingKeys::EditSection, {{"x6", "n"}, {"x7", "y"}, {"y6", "别的"}});
    ASSERT_TRUE(Presets::ApplyTo(settings, runDirectory(), "竖屏/抖音"));
    EXPECT_EQ(settings.ReadSetting(SettingKeys::EditSection, "x6"), "y");
    // x7 was ticked after saving, but the set does not tick it, so applying it resets x7 to n.
    EXPECT_EQ(settings.ReadSetting(SettingKeys::EditSection, "x7"), "n");
    // Quotes and spaces in a text value come back unchanged.
    EXPECT_EQ(settings.ReadSetting(SettingKeys::EditSection, "y6"), "字幕 \"引号\"");
    EXPECT_EQ(settings.ReadSetting(SettingKeys::EditSection, "一次编码"), "y");

    // Exported and imported on another machine (another run directory).
    ASSERT_TRUE(Presets::Export(runDirectory(), "竖屏/抖音", path("carried.ini")));
    // A fresh temporary directory acts as the other machine's run directory.
    QTemporaryDir other;
    EXPECT_EQ(Presets::Import(other.path(), path("carried.ini")), "竖屏/抖音");
    EXPECT_EQ(Presets::Names(other.path()), QStringList{"竖屏/抖音"});
    // Importing a file that does not exist returns an empty name and adds nothing.
    EXPECT_EQ(Presets::Import(other.path(), path("data/none.ini")), "") << "no set, no import";

    EXPECT_TRUE(Presets::Remove(runDirectory(), "竖屏/抖音"));
    EXPECT_TRUE(Presets::Names(runDirectory()).isEmpty());
}

TEST_F(PresetsTest, AnyTypedNameStaysInsideThePresetsFolder)
{
    const QString folder = QDir(Presets::Folder(runDirectory())).absolutePath();
    // Traversal, a lone "..", a leading dot, path and wildcard characters, and whitespace-only
    // names are all covered.
    for (const QString name : {"../../etc/passwd", "..", ".hidden", "a\\b:c*?", "\n\t"}) {
        SCOPED_TRACE(name.toStdString());
        const QFileInfo file(Presets::PathOf(runDirectory(), name));
        EXPECT_EQ(file.absolutePath(), folder);
        // Names are also kept from turning into hidden dot-files.
        EXPECT_FALSE(file.fileName().startsWith('.'));
    }
}

TEST_F(PresetsTest, TheCommandLineUsesASetAsTheWindowWould)
{
    const QString clip = path("clip.mp4");
    ASSERT_TRUE(MakeClip(clip, 1));
    SettingsFile settings = config();
    settings.WriteSettings(SettingKeys::EditSection, {{"x6", "y"}, {"x15", "y"}});
    // The command line saves from the same data/config.ini that the settings object just wrote.
    EXPECT_EQ(RunCli({"presets", "save", "翻转去色"}).exitCode, 0);
    EXPECT_EQ(RunCli({"presets"}).out, "翻转去色\n");
    // The saved options change; the set keeps what it was made of.
    settings.WriteSettings(SettingKeys::EditSection, {{"x6", "n"}, {"x15", "n"}, {"x7", "y"}});
    // The stored options now differ from the set, so this run uses only what the set recorded.
    const CliRun withSet = RunCli({"edit", "--preset", "翻转去色", "--out", path("a"), clip});
    EXPECT_EQ(withSet.exitCode, 0) << withSet.err.toStdString();
    EXPECT_TRUE(withSet.out.contains("水平翻转") || withSet.out.contains("去色"))
        << withSet.out.toStdString();
    // The stored options are put back to match the set, so a run without --preset should give
    // identical frames.
    settings.WriteSettings(SettingKeys::EditSection, {{"x6", "y"}, {"x15", "y"}, {"x7", "n"}});
    ASSERT_EQ(RunCli({"edit", "--out", path("b"), clip}).exitCode, 0);
    const auto frames = [](const QString& file) {
        QString out;
        RunFfmpeg({"-v", "error", "-i", file, "-map", "0:v", "-f", "framemd5", "-"}, &out);
        // framemd5 hashes every decoded video frame. Dropping the first line removes the header,
        // which names the file and would make the two outputs differ.
        return out.section('\n', 1); // the header names the file
    };
    EXPECT_EQ(frames(path("a/clip.mp4")), frames(path("b/clip.mp4")));
    // An unknown set name is a usage error, exit code 2.
    EXPECT_EQ(RunCli({"edit", "--preset", "没有", clip}).exitCode, 2);
    EXPECT_EQ(RunCli({"presets", "delete", "翻转去色"}).exitCode, 0);
    EXPECT_EQ(RunCli({"presets"}).out, "");
}
