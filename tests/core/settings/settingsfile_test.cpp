/*
 * Checks SettingsFile, which reads and writes single keys of an INI file, and ReadStartupChoices,
 * which builds the opening state from that file. Each test sets the raw bytes through the fixture,
 * opens a SettingsFile on the same path, and then compares both the values read and the exact
 * bytes left after writes.
 */
#include "settings/settingsfile.h"
#include "settings/startupchoices.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>

// All tests use data/config.ini in the run directory. writeRaw makes the data folder first.
// readRaw gives an empty array when the file cannot be opened, so a missing file compares as no
// bytes.
class SettingsFileTest : public RunDirectoryFixture
{
protected:
    QString iniPath() const { return path("data/config.ini"); }
    void writeRaw(const QByteArray& bytes) const
    {
        QDir().mkpath(path("data"));
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray readRaw() const
    {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(SettingsFileTest, MissingFileGivesDefaultsAndFirstWriteCreatesIt)
{
    SettingsFile settings(iniPath());
    EXPECT_EQ(settings.ReadSetting("批量剪辑视频", "y4", "3"), "3");
    EXPECT_EQ(settings.ReadSetting("批量剪辑视频", "y4"), "");
    QDir().mkpath(path("data"));
    ASSERT_TRUE(settings.WriteSetting("批量剪辑视频", "y4", "5"));
    // A file created by the first write uses bare line feeds.
    EXPECT_EQ(readRaw(), QStringLiteral("[批量剪辑视频]\ny4=5\n").toUtf8());
    EXPECT_EQ(settings.ReadSetting("批量剪辑视频", "y4", "3"), "5");
}

TEST_F(SettingsFileTest, WriteReplacesOneValueAndKeepsEverythingElse)
{
    writeRaw("; note\r\n[a]\r\nk=1\r\nother = 2\r\n\r\n[b]\r\nk=3\r\n");
    SettingsFile settings(iniPath());
    settings.WriteSetting("a", "k", "新");
    settings.WriteSetting("a", "added", "x");
    settings.WriteSetting("c", "k", "4");
    // The changed value is replaced in place, and the new key goes after the last key of its
    // section but before the blank line. The new section goes at the end, and all of them keep the
    // file's own CR LF endings.
    EXPECT_EQ(QString::fromUtf8(readRaw()),
              "; note\r\n[a]\r\nk=新\r\nother = 2\r\nadded=x\r\n\r\n[b]\r\nk=3\r\n[c]\r\nk=4\r\n");
    EXPECT_EQ(settings.ReadSetting("a", "other"), "2");
    EXPECT_EQ(settings.ReadSetting("b", "k"), "3");
    EXPECT_EQ(settings.ReadSetting("A", "K"), "新") << "names compare without case";
}

TEST_F(SettingsFileTest, ReadDropsBlanksAndOnePairOfQuotes)
{
    writeRaw("[s]\nblank=   a b  \nquoted=\"\"x\"\"\nhalf=\"x\nempty=\n");
    SettingsFile settings(iniPath());
    // Only the surrounding spaces and one outer pair of quotes are taken off, so a doubly quoted x
    // keeps one pair. A lone opening quote stays, and an empty value reads as empty, not as the
    // default.
    EXPECT_EQ(settings.ReadSetting("s", "blank"), "a b");
    EXPECT_EQ(settings.ReadSetting("s", "quoted"), "\"x\"");
    EXPECT_EQ(settings.ReadSetting("s", "half"), "\"x");
    EXPECT_EQ(settings.ReadSetting("s", "empty", "d"), "");
}

TEST_F(SettingsFileTest, LongValueIsCutToTheReadBuffer)
{
    SettingsFile settings(iniPath());
    QDir().mkpath(path("data"));
    settings.WriteSetting("s", "ascii", QString(20000, u'a'));
    // Reads keep at most 10239 bytes of UTF-8. So 20000 ASCII letters give 10239, while 5000
    // three-byte characters give 3413 whole ones (10239 bytes), since a 3414th would need 10242.
    EXPECT_EQ(settings.ReadSetting("s", "ascii").size(), 10239);
    settings.WriteSetting("s", "wide", QString(5000, u'字'));
    const QString wide = settings.ReadSetting("s", "wide");
    EXPECT_EQ(wide, QString(3413, u'字')) << "cut at a character boundary";
}

TEST_F(SettingsFileTest, GbkFileFromWindowsIsRead)
{
    // These bytes are not UTF-8 and use CR LF lines; the reads below must still find the section
    // and keys in them.
    writeRaw("\x5b\xc5\xfa\xc1\xbf\xd7\xaa\xbb\xbb\xca\xd3\xc6\xb5\x5d\x0d\x0a\xb1\xa3\xb4\xe6\xb7"
             "\xbd\xca\xbd\x3d\x61\x0d\x0a\xb1\xa3\xb4\xe6\xce\xbb\xd6\xc3\x3d\x2f\xca\xd3\xc6\xb5"
             "\x2f\xd0\xc2\x0d\x0a");
    SettingsFile settings(iniPath());
    EXPECT_EQ(settings.ReadSetting("批量转换视频", "保存方式"), "a");
    EXPECT_EQ(settings.ReadSetting("批量转换视频", "保存位置"), "/视频/新");
    settings.WriteSetting("批量转换视频", "保存方式", "b");
    EXPECT_EQ(QString::fromUtf8(readRaw()), "[批量转换视频]\r\n保存方式=b\r\n保存位置=/视频/新\r\n")
        << "rewritten as UTF-8";
}

TEST_F(SettingsFileTest, GarbageOrTruncatedFileGivesDefaults)
{
    // Binary bytes, a section header cut before its bracket, and a key cut before its equals sign
    // each read as the default.
    for (const QByteArray& bytes : {QByteArray("\x00\xff\xfe\x01garbage\x80\x81", 12),
                                    QByteArray("[批量转换"), QByteArray("[批量转换视频]\n保存方"),
                                    QStringLiteral("[批量转换视频]\n保存方式").toUtf8()}) {
        writeRaw(bytes);
        SettingsFile settings(iniPath());
        EXPECT_EQ(settings.ReadSetting("批量转换视频", "保存方式", "b"), "b");
    }
}

TEST_F(SettingsFileTest, ValueWithLineBreakStaysOneValue)
{
    SettingsFile settings(iniPath());
    QDir().mkpath(path("data"));
    // Line breaks in a written value become spaces, so on reading back the value cannot open a
    // section or key of its own.
    settings.WriteSetting("s", "k", "a\n[x]\nk2=evil");
    EXPECT_EQ(settings.ReadSetting("x", "k2"), "");
    EXPECT_EQ(settings.ReadSetting("s", "k"), "a [x] k2=evil");
}

TEST_F(SettingsFileTest, StartupChoices)
{
    writeRaw("[批量转换视频]\n保存方式=a\n保存位置=" + path("gone/again").toUtf8() +
             "\n[原视频]\n打开位置2=/v2/\n");
    SettingsFile settings(iniPath());
    const StartupChoices choices = ReadStartupChoices(settings, path("新媒体"));
    EXPECT_TRUE(choices.convertSaveBesideSource);
    EXPECT_EQ(choices.convertSaveFolder, path("gone/again"));
    EXPECT_TRUE(QDir(path("gone/again")).exists()) << "a deleted save folder is created again";
    EXPECT_EQ(choices.mergeSaveFolder, path("新媒体"));
    EXPECT_TRUE(QDir(path("新媒体")).exists());
    // Open folders missing from the file fall back to the folder passed in; slot 1 comes from the
    // key ending in 2.
    EXPECT_EQ(choices.lastOpenFolders[0], path("新媒体"));
    EXPECT_EQ(choices.lastOpenFolders[1], "/v2/");
    EXPECT_EQ(choices.lastOpenFolders[3], path("新媒体"));
    EXPECT_EQ(choices.subtitleFontName, "黑体");

    writeRaw("[批量转换视频]\n保存方式=B\n");
    // The same SettingsFile sees the rewritten bytes, so each read goes back to the file instead
    // of keeping what it read before.
    EXPECT_TRUE(ReadStartupChoices(settings, path("新媒体")).convertSaveBesideSource);
    writeRaw("");
    EXPECT_FALSE(ReadStartupChoices(settings, path("新媒体")).convertSaveBesideSource);
}
