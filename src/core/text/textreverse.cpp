/*
 * Reverses by whole code points: converting to UCS-4 first keeps each surrogate pair together.
 */
#include "textreverse.h"

#include <QList>

QString ReverseText(const QString& text)
{
    const QList<uint> characters = text.toUcs4();
    QList<uint> reversed(characters.rbegin(), characters.rend());
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(reversed.constData()),
                             reversed.size());
}
