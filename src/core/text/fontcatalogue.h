#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One usable font file: the item shown in the font list and the file it belongs to.
struct FontEntry
{
    QString item;      // face name + "(" + file name without extension + ")"
    QString filePath;  // full path, handed to the subtitle filter as it is
    int faceIndex = 0; // the face's place in a font collection
    QString faceName;
};

// The font folders of the system and of the user that exist, in a fixed order.
QStringList FontFolders();
// The face name of the first font in a font file; empty for anything that is no font.
QString FaceNameOf(const QString& path);
// The face names of every font in a scalable font file (TrueType or OpenType, a collection
// holds several), in their order; empty for anything else, bitmap fonts among them.
QStringList FaceNamesOf(const QString& path);
// Every face of every scalable font file below the folders, recursively, in path order; an
// item text that is there already (the same font in two folders) is left out.
QList<FontEntry> ScanFonts(const QStringList& folders);
// The item to select: the one whose text is the remembered name; else the first face made for
// Chinese (a name carried over from elsewhere, such as "黑体"); else the first; -1 for none.
int FontSelection(const QList<FontEntry>& fonts, const QString& subtitleFontName);
