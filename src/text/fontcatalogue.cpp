/*
 * Finds font files in the system and user font folders that exist, reads each file's family name
 * with QRawFont, and builds the "face(file name)" items the font list shows. It also picks the
 * index to select for a remembered item.
 */
#include "fontcatalogue.h"

#include "runner/textops.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRawFont>

QStringList FontFolders()
{
    const QString home = QDir::homePath();
    QStringList folders;
    for (const QString& folder :
         {QStringLiteral("/usr/share/fonts"), QStringLiteral("/usr/local/share/fonts"),
          home + QStringLiteral("/.fonts"), home + QStringLiteral("/.local/share/fonts")}) {
        if (QFileInfo(folder).isDir())
            folders << folder;
    }
    return folders;
}

QString FaceNameOf(const QString& path)
{
    const QRawFont font(path, 12);
    return font.isValid() ? font.familyName() : QString();
}

QList<FontEntry> ScanFonts(const QStringList& folders)
{
    QStringList files;
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::Files,
                        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext())
            files << it.next();
    }
    // Sorting before removeDuplicates gives path order and drops a path found twice, as when one
    // given folder lies inside another.
    files.sort();
    files.removeDuplicates();
    QList<FontEntry> fonts;
    for (const QString& file : std::as_const(files)) {
        const QString face = FaceNameOf(file);
        if (face.isEmpty())
            continue;
        fonts.append({face + u'(' + FileNameOf(file, WithExtension::No) + u')', file});
    }
    return fonts;
}

int FontSelection(const QList<FontEntry>& fonts, const QString& subtitleFontName)
{
    for (int i = 0; i < fonts.size(); ++i) {
        if (fonts[i].item == subtitleFontName)
            return i;
    }
    // When no item matches, the first entry is chosen; -1 comes only from an empty list.
    return fonts.isEmpty() ? -1 : 0;
}
