/*
 * Checks that the font scan makes one list item per face of each font file and skips files the
 * subtitle filter cannot use, that a remembered font is chosen again or replaced by a Chinese
 * face, and that text reversal works by whole characters. The scan test copies a system collection
 * into a temporary folder, under a new name and twice, to see how the items are named and how
 * duplicates are dropped.
 */
#include "support/testsupport.h"
#include "text/fontcatalogue.h"
#include "text/textreverse.h"

#include <QDir>
#include <QFile>
#include <QRawFont>
#include <QSet>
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
    ASSERT_TRUE(QFile::copy(cjk->filePath, dir.filePath("sub/中文 字体.ttc")));
    QFile notAFont(dir.filePath("fonts.dir"));
    ASSERT_TRUE(notAFont.open(QIODevice::WriteOnly));
    notAFont.write("not a font");
    notAFont.close();
    // A bitmap font the subtitle filter cannot draw with is left out.
    ASSERT_TRUE(QFile::copy(cjk->filePath, dir.filePath("sub/bitmap.pcf")));
    // The same font in a second folder gives no second item of the same text.
    QDir().mkpath(dir.filePath("again"));
    ASSERT_TRUE(QFile::copy(cjk->filePath, dir.filePath("again/中文 字体.ttc")));
    // The folder holds the collection twice, a non-font file and a bitmap copy, yet only one set
    // of entries should come out.
    const QList<FontEntry> fonts = ScanFonts({dir.path()});
    const QStringList faces = FaceNamesOf(cjk->filePath);
    ASSERT_GT(faces.size(), 1) << "a collection holds several faces";
    ASSERT_EQ(fonts.size(), faces.size()) << "every face of the collection, once";
    for (int i = 0; i < fonts.size(); ++i) {
        // Each item is the face name followed by the file's base name in brackets, and faceIndex
        // follows the order of the faces in the collection.
        EXPECT_EQ(fonts[i].item, faces[i] + "(中文 字体)");
        EXPECT_EQ(fonts[i].faceIndex, i);
    }
    EXPECT_EQ(FaceNameOf(dir.filePath("fonts.dir")), "");

    QStringList items;
    for (const FontEntry& font : system)
        items << font.item;
    EXPECT_EQ(items.size(), QSet<QString>(items.begin(), items.end()).size()) << "no duplicates";
    // A stored name with no matching item still gives an index, and that face must have Chinese
    // glyphs and be a simplified Chinese one. An exact item text gives its own index, and an empty
    // list gives -1.
    const int chosen = FontSelection(system, "黑体");
    ASSERT_GE(chosen, 0);
    EXPECT_TRUE(QRawFont(system[chosen].filePath, 12).supportsCharacter(QChar(0x4E2D)))
        << "a remembered face that is not here gives a face with Chinese glyphs";
    EXPECT_TRUE(system[chosen].faceName.contains(" SC")) << "simplified Chinese first";
    EXPECT_EQ(FontSelection(system, cjk->item), cjk - system.begin());
    EXPECT_EQ(FontSelection({}, "黑体"), -1);
}

TEST(TextReverse, ReversesByCharacters)
{
    EXPECT_EQ(ReverseText("abc你好"), "好你cba");
    EXPECT_EQ(ReverseText("一二三"), "三二一");
    EXPECT_EQ(ReverseText(""), "");
    // A character outside the basic plane is two UTF-16 units; it must move as one, not have its
    // halves swapped.
    const QString withEmoji = QString::fromUtf8("a😀b");
    EXPECT_EQ(ReverseText(withEmoji), QString::fromUtf8("b😀a"));
    EXPECT_EQ(ReverseText(ReverseText("字幕 text")), "字幕 text");
}
