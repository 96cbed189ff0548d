#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Text in an encoding other than UTF-8 (GBK, Big5: files made on Windows), read through the
// system's converter. Bytes the encoding does not know are left out, and counted in
// *unreadBytes. None when this system cannot read the encoding at all.
std::optional<QString> DecodeLegacyText(const QByteArray& bytes, const char* encoding,
                                        int* unreadBytes = nullptr);
