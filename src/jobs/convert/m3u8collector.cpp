/*
 * Holds two text helpers: one pulls stream playlist addresses out of pasted text, and the other
 * merges box lines with the existing list rows.
 */
#include "m3u8collector.h"

#include <QRegularExpression>

QString CollectPlaylistAddresses(const QString& copiedText, const QString& boxText)
{
    QString text = copiedText;
    // Removing tabs joins an address that was split by a tab.
    text.remove(u'\t');
    static const QRegularExpression address(QStringLiteral(R"([a-zA-z]+://[^\s]*)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList matches;
    auto found = address.globalMatch(text);
    while (found.hasNext())
        matches << found.next().captured(0);
    QString pieces = matches.join(QStringLiteral("\r\n"));
    // Commas split addresses just as line breaks do, so "a.m3u8,b.m3u8" gives two pieces.
    pieces.replace(u',', QStringLiteral("\r\n"));
    QString collected;
    for (QString piece : pieces.split(QStringLiteral("\r\n"))) {
        if (piece.isEmpty())
            continue;
        // A quote takes precedence over a semicolon, and only the text before the first one is
        // kept.
        if (piece.contains(u'"'))
            piece = piece.left(piece.indexOf(u'"'));
        else if (piece.contains(u';'))
            piece = piece.left(piece.indexOf(u';'));
        // Duplicates are found by substring containment, so a piece already contained in the
        // collected text or in the box is dropped.
        if (!piece.contains(QStringLiteral(".m3u8"), Qt::CaseInsensitive) ||
            collected.contains(piece) || boxText.contains(piece))
            continue;
        collected += piece + QStringLiteral("\r\n");
    }
    return collected;
}

QStringList TransferAddresses(const QStringList& listRows, const QString& boxText,
                              bool dropDuplicates)
{
    QStringList lines =
        QString(boxText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    QStringList rows;
    if (!dropDuplicates) {
        for (const QString& line : std::as_const(lines)) {
            if (!line.isEmpty())
                rows << line;
        }
        return rows;
    }
    QString collected;
    // List rows come first, so a duplicate keeps the list's row. The case-insensitive containment
    // test also drops any line contained in an earlier one.
    for (const QString& line : listRows + lines) {
        if (line.isEmpty() || collected.contains(line, Qt::CaseInsensitive))
            continue;
        collected += line + QStringLiteral("\r\n");
        rows << line;
    }
    return rows;
}
