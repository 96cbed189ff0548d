#include "legacyencoding.h"

#include <cerrno>
#include <iconv.h>

std::optional<QString> DecodeLegacyText(const QByteArray& bytes, const char* encoding,
                                        int* unreadBytes)
{
    if (unreadBytes)
        *unreadBytes = 0;
    iconv_t converter = iconv_open("UTF-8", encoding);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    QByteArray input = bytes;
    // A byte of these grows to three of UTF-8 at most (a one-byte "€" of GBK).
    QByteArray output(bytes.size() * 3 + 16, Qt::Uninitialized);
    char* in = input.data();
    size_t inLeft = static_cast<size_t>(input.size());
    char* out = output.data();
    size_t outLeft = static_cast<size_t>(output.size());
    while (inLeft > 0) {
        if (iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                break; // cannot happen: the output has room for the largest growth
            // A byte the encoding does not know: counted, and left out.
            if (unreadBytes)
                ++*unreadBytes;
            ++in;
            --inLeft;
        }
    }
    iconv_close(converter);
    output.truncate(output.size() - static_cast<qsizetype>(outLeft));
    return QString::fromUtf8(output);
}
