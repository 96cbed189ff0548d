/*
 * Tests the font scan and the text reversal. ScanFonts runs over the system folders and over a
 * temporary folder that holds one copied collection file and one file that is not a font. The
 * tests also cover FaceNameOf, the fallback and empty cases of FontSelection, and ReverseText on
 * mixed, empty and emoji text.
 */
#include "support/testsupport.h"
#include "text/fontcatalogue.h"
#include "text/textreverse.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

TEST(FontCatalogue, ListsFontFilesByFaceAndLeavesOutTheRest)
{
    const QList<FontEntry> system = ScanFonts(FontFolders());
    ASSERT_FALSE(system.isEmpty()) << "the CJK fonts are installed with the program";
    const auto cjk = std::find_if(system.begin(), system.end(), [](const FontEntry& font) {
        return font.filePath.endsWith(".ttc") && font.item.contains("CJK");
    });
    ASSERT_NE(cjk, system.end());

    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("sub"));
    // The copy's name has a space and Chinese characters in it. The expected item shows that file
    // name in parentheses after the face name.
    ASSERT_TRUE(QFile::copy(cjk->filePath, dir.filePath("sub/中文 字体.ttc")));
    QFile notAFont(dir.filePath("fonts.dir"));
    ASSERT_TRUE(notAFont.open(QIODevice::WriteOnly));
    notAFont.write("not a font");
    notAFont.close();
    const QList<FontEntry> fonts = ScanFonts({dir.path()});
    ASSERT_EQ(fonts.size(), 1);
    EXPECT_EQ(fonts[0].filePath, dir.filePath("sub/中文 字体.ttc"));
    EXPECT_EQ(fonts[0].item, FaceNameOf(cjk->filePath) + "(中文 字体)");
    EXPECT_EQ(FaceNameOf(dir.filePath("fonts.dir")), "");

    // An unmatched name falls back to index 0, while an empty list gives -1.
    EXPECT_EQ(FontSelection(system, "黑体"), 0) << "a name no item carries selects the first";
    EXPECT_EQ(FontSelection(system, cjk->item), cjk - system.begin());
    EXPECT_EQ(FontSelection({}, "黑体"), -1);
}

TEST(TextReverse, ReversesByCharacters)
{
    EXPECT_EQ(ReverseText("abc你好"), "好你cba");
    EXPECT_EQ(ReverseText("一二三"), "三二一");
    EXPECT_EQ(ReverseText(""), "");
    // The emoji is one surrogate pair. It comes out whole after reversal, so the reversal swaps
    // characters, not 16-bit units.
    const QString withEmoji = QString::fromUtf8("a😀b");
    EXPECT_EQ(ReverseText(withEmoji), QString::fromUtf8("b😀a"));
    EXPECT_EQ(ReverseText(ReverseText("字幕 text")), "字幕 text");
}
