/*
 * Pulls playlist addresses out of pasted text and merges them with what the box or the list
 * already holds. AddressesIn finds the addresses and keeps those naming ".m3u8", AddressKey gives
 * the form they are compared in, and both public functions use the key to drop repeats.
 */
#include "m3u8collector.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace {

// Two addresses are the same when they name the same thing: the scheme and the host in any
// case, the rest exactly.
QString AddressKey(const QString& address)
{
    const QUrl url(address);
    return url.isValid() && !url.scheme().isEmpty() ? url.toString() : address;
}

QStringList AddressesIn(const QString& copiedText)
{
    QString text = copiedText;
    text.remove(u'\t');
    static const QRegularExpression address(QStringLiteral(R"([a-zA-z]+://[^\s]*)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList matches;
    auto found = address.globalMatch(text);
    while (found.hasNext())
        matches << found.next().captured(0);
    QStringList picked;
    // Joining and re-splitting at commas turns one run such as "x.m3u8,y.m3u8" into two pieces;
    // each piece is then cut at its first quote, or if it has none at its first semicolon, so
    // x.m3u8"; becomes x.m3u8.
    for (QString piece : matches.join(u',').split(u',')) {
        if (piece.contains(u'"'))
            piece = piece.left(piece.indexOf(u'"'));
        else if (piece.contains(u';'))
            piece = piece.left(piece.indexOf(u';'));
        // A piece is kept when ".m3u8" appears anywhere in it, not only at its end, so
        // "x.m3u8?k=1" is kept too.
        if (piece.contains(QStringLiteral(".m3u8"), Qt::CaseInsensitive))
            picked << piece;
    }
    return picked;
}

} // namespace

QString CollectPlaylistAddresses(const QString& copiedText, const QString& boxText)
{
    QSet<QString> seen;
    for (const QString& line : boxText.split(QRegularExpression(QStringLiteral("\r?\n"))))
        seen.insert(AddressKey(line.trimmed()));
    QString collected;
    for (const QString& piece : AddressesIn(copiedText)) {
        const QString key = AddressKey(piece);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        collected += piece + QStringLiteral("\r\n");
    }
    return collected;
}

QStringList TransferAddresses(const QStringList& listRows, const QString& boxText,
                              bool dropDuplicates)
{
    // What was pasted may be a whole page: only the addresses in it become rows.
    const QStringList lines = AddressesIn(boxText);
    if (!dropDuplicates)
        return lines;
    QSet<QString> seen;
    QStringList rows;
    // The list's rows come first, so an address that is already listed keeps its row and a pasted
    // copy of it is dropped; empty lines are never kept.
    for (const QString& line : listRows + lines) {
        const QString key = AddressKey(line);
        if (line.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        rows << line;
    }
    return rows;
}
