#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One usable font file: the item shown in the font list and the file it belongs to.
struct FontEntry
{
    QString item;     // face name + "(" + file name without extension + ")"
    QString filePath; // full path, handed to the subtitle filter as it is
};

// The font folders of the system and of the user that exist, in a fixed order.
QStringList FontFolders();
// The face name of the first font in a font file; empty for anything that is no font.
QString FaceNameOf(const QString& path);
// Every usable font file below the folders, recursively, in path order.
QList<FontEntry> ScanFonts(const QStringList& folders);
// The item to select: the one whose text is the remembered name, else the first; -1 for none.
int FontSelection(const QList<FontEntry>& fonts, const QString& subtitleFontName);
