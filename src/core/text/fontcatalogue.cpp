/*
 * Finds the scalable font files in the system's and the user's font folders, reads each face's
 * family name straight from the file's table directory and name table, and turns the faces into
 * list entries. ScanFonts walks the folders and calls FaceNamesOf for each file. FaceNamesOf maps
 * the file and hands each face's directory offset to FamilyAt. FontSelection then picks the entry
 * to select from the scanned list. Big16 and Big32 give 0 for any offset outside the data, so a
 * short or odd file gives zeros and empty names instead of reading past its end.
 */
#include "fontcatalogue.h"

#include "tool/textops.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

QStringList FontFolders()
{
    // Only folders that exist now are returned, in the order listed: the system's before the
    // user's.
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

namespace {

// Reads four bytes at the offset as a big-endian number. A negative offset, or one less than four
// bytes from the end, gives 0; for example at = size - 3 gives 0.
quint32 Big32(const QByteArray& data, qsizetype at)
{
    if (at < 0 || at + 4 > data.size())
        return 0;
    const auto* b = reinterpret_cast<const uchar*>(data.constData() + at);
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | b[3];
}

// The two-byte counterpart of Big32, with the same 0 for an offset out of range.
quint16 Big16(const QByteArray& data, qsizetype at)
{
    if (at < 0 || at + 2 > data.size())
        return 0;
    const auto* b = reinterpret_cast<const uchar*>(data.constData() + at);
    return quint16((b[0] << 8) | b[1]);
}

// The family name (name id 1) of the font whose table directory starts at the offset:
// English from the Windows table first, then any Windows name, then a Macintosh one.
QString FamilyAt(const QByteArray& data, qsizetype directory)
{
    // The directory keeps its table count at offset 4 and 16-byte table records from offset 12.
    // Each record is tagged by four characters and holds the table's offset at +8; for example,
    // record 2 starts at directory + 44.
    const quint16 tables = Big16(data, directory + 4);
    qsizetype nameTable = -1;
    for (quint16 i = 0; i < tables; ++i) {
        const qsizetype record = directory + 12 + 16 * i;
        // A later record tagged "name" overrides an earlier one. With none, the face has no family
        // name and the result is empty.
        if (data.mid(record, 4) == "name")
            nameTable = Big32(data, record + 8);
    }
    if (nameTable < 0)
        return {};
    // Offsets are relative to the name table: the record count is at +2 and the start of string
    // storage at +4. The 12-byte records follow from +6, each with platform, language, name id,
    // length and string offset at +0, +4, +6, +8 and +10.
    const quint16 count = Big16(data, nameTable + 2);
    const qsizetype strings = nameTable + Big16(data, nameTable + 4);
    QString windowsAny;
    QString macintosh;
    for (quint16 i = 0; i < count; ++i) {
        const qsizetype record = nameTable + 6 + 12 * i;
        const quint16 platform = Big16(data, record);
        const quint16 language = Big16(data, record + 4);
        if (Big16(data, record + 6) != 1)
            continue;
        const QByteArray bytes =
            data.mid(strings + Big16(data, record + 10), Big16(data, record + 8));
        // Windows names are read as big-endian UTF-16, two bytes at a time, and an odd last byte
        // is dropped. Macintosh names are read as Latin-1.
        if (platform == 3) {
            QString name;
            for (qsizetype at = 0; at + 1 < bytes.size(); at += 2)
                name += QChar(Big16(bytes, at));
            // The first English Windows name ends the search at once. Otherwise the first Windows
            // name beats the first Macintosh one, and empty comes back when there is neither.
            if (language == 0x0409)
                return name;
            if (windowsAny.isEmpty())
                windowsAny = name;
        } else if (platform == 1 && macintosh.isEmpty()) {
            macintosh = QString::fromLatin1(bytes);
        }
    }
    return windowsAny.isEmpty() ? macintosh : windowsAny;
}

bool IsScalableFontFile(const QString& path)
{
    // Only the suffix decides, in any letter case, so a bitmap font or a file with another suffix
    // is turned away before it is opened.
    static const QStringList suffixes{"ttf", "otf", "ttc", "otc"};
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

} // namespace

QStringList FaceNamesOf(const QString& path)
{
    if (!IsScalableFontFile(path))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Mapped, not read: a collection's name tables can lie anywhere in tens of megabytes.
    const uchar* mapped = file.map(0, file.size());
    // QByteArray::fromRawData wraps the mapping without copying it, and the mapping lasts only as
    // long as file, so data must not be kept past this function.
    if (!mapped)
        return {};
    const QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), file.size());
    QList<qsizetype> directories;
    // A collection starts with "ttcf", holds its face count at 8 and one directory offset per face
    // from 12; at most 64 faces are read. Any other file is a single face whose directory is at 0.
    if (data.startsWith("ttcf")) {
        const quint32 count = Big32(data, 8);
        for (quint32 i = 0; i < count && i < 64; ++i)
            directories << Big32(data, 12 + 4 * i);
    } else {
        directories << 0;
    }
    QStringList names;
    for (const qsizetype directory : std::as_const(directories)) {
        const QString name = FamilyAt(data, directory);
        // One face without a readable family name discards the whole file, so the returned names
        // always line up with face indexes 0, 1, 2 and so on.
        if (name.isEmpty())
            return {};
        names << name;
    }
    return names;
}

// Empty when the file yields no face, since QList::value gives a default string for a missing
// index.
QString FaceNameOf(const QString& path)
{
    return FaceNamesOf(path).value(0);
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
    // Sorting gives the list its path order. removeDuplicates then drops a path found twice, for
    // example when one folder is passed twice.
    files.sort();
    files.removeDuplicates();
    QList<FontEntry> fonts;
    QSet<QString> items;
    for (const QString& file : std::as_const(files)) {
        const QStringList faces = FaceNamesOf(file);
        for (int index = 0; index < faces.size(); ++index) {
            // The item text is the face name plus the file name without extension, for example
            // "Sans(sans-bold)". The first file in path order keeps a text, later ones with the
            // same text are skipped, and index stays the face's place in its own file.
            const QString item = faces[index] + u'(' + FileNameOf(file, WithExtension::No) + u')';
            if (items.contains(item))
                continue;
            items.insert(item);
            fonts.append({item, file, index, faces[index]});
        }
    }
    return fonts;
}

int FontSelection(const QList<FontEntry>& fonts, const QString& subtitleFontName)
{
    // An exact match of the remembered item text wins over everything else.
    for (int i = 0; i < fonts.size(); ++i) {
        if (fonts[i].item == subtitleFontName)
            return i;
    }
    // Faces made for Chinese say so in their names.
    for (const QString& mark : {QStringLiteral(" SC"), QStringLiteral("CJK"),
                                QStringLiteral("WenQuanYi"), QStringLiteral("Fallback")}) {
        // The marks are tried in turn, each over the whole list, so an " SC" face anywhere beats a
        // "CJK" face that comes earlier in the list.
        for (int i = 0; i < fonts.size(); ++i) {
            if (fonts[i].faceName.contains(mark))
                return i;
        }
    }
    // -1 comes back only for an empty list.
    return fonts.isEmpty() ? -1 : 0;
}
