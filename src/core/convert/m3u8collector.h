#pragma once

#include <QString>
#include <QStringList>

// Picks stream playlist addresses out of copied text: every address ending its run at white
// space, cut at a quote or a semicolon, that names ".m3u8" (any case) and is neither among those
// picked from the same text nor a line of the box already (whole addresses compared). Returns
// them one per line (CR LF after each); empty when there is none.
QString CollectPlaylistAddresses(const QString& copiedText, const QString& boxText);

// The rows the convert list holds after "确定": the addresses picked out of the box as above
// (a pasted page gives only its addresses); with duplicates dropped, the list's rows then
// those, each whole address once; otherwise those alone.
QStringList TransferAddresses(const QStringList& listRows, const QString& boxText,
                              bool dropDuplicates);
