#pragma once

#include <QString>
#include <QStringList>

// Picks stream playlist addresses out of copied text: every address ending its run at white
// space, cut at a quote or a semicolon, that names ".m3u8" (any case) and is neither among those
// picked from the same text nor anywhere in the box already. Returns them one per line (CR LF
// after each); empty when there is none.
QString CollectPlaylistAddresses(const QString& copiedText, const QString& boxText);

// The rows the convert list holds after "确定": with duplicates dropped, its rows then the box's
// lines, each once whatever its letter case; otherwise the box's lines alone. Empty lines are
// left out.
QStringList TransferAddresses(const QStringList& listRows, const QString& boxText,
                              bool dropDuplicates);
