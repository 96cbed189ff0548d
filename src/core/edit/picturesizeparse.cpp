#include "picturesizeparse.h"

#include "tool/mediafacts.h"
#include "tool/textops.h"

namespace {
int NumberAtStart(const QString& text)
{
    return static_cast<int>(LeadingNumber(text));
}

QString WithoutBlanks(QString text)
{
    return text.remove(u' ');
}
} // namespace

QSize PictureSizeParse(QString text)
{
    // The size as shown: a phone's picture is stored on its side with a rotation flag.
    // The facts are kept: the stream points into them.
    const MediaFacts facts = InputFactsOf(text);
    if (const StreamFacts* video = facts.firstVideo()) {
        if (!video->displaySize().isEmpty())
            return video->displaySize();
    }
    const QString yuv = QStringLiteral("yuv420p");
    text.replace(QStringLiteral("yuvj420p"), yuv);
    if (text.contains(QStringLiteral("420p")) && !text.contains(yuv))
        text.replace(QStringLiteral("420p"), yuv);

    // "yuv420p, 1280x720 [SAR 1:1 DAR 16:9], ..."
    const QString lead = yuv + QStringLiteral(", ");
    int width = NumberAtStart(TextBetween(text, lead, QStringLiteral("x")));
    int height = 0;
    if (width > 0) {
        height = NumberAtStart(
            TextBetween(text, lead + QString::number(width) + u'x', QStringLiteral(",")));
    }
    // "yuv420p(tv, bt709), 1920x1080 [SAR 1:1 DAR 16:9]"
    if (width == 0 || height == 0) {
        const QString s = WithoutBlanks(TextBetween(text, yuv, QStringLiteral("[")));
        width = NumberAtStart(TextBetween(s, QStringLiteral("),"), QStringLiteral("x")));
        height = NumberAtStart(TextAfterLast(s, QString::number(width) + u'x'));
    }
    // "yuv420p(progressive), 640x360, 25 fps" with no "[" after it
    if (width == 0 || height == 0) {
        const QString s = WithoutBlanks(TextBetween(text, yuv, QStringLiteral("\r\n")));
        width = NumberAtStart(TextBetween(s, QStringLiteral("),"), QStringLiteral("x")));
        height = NumberAtStart(TextBetween(s, QString::number(width) + u'x', QStringLiteral(",")));
    }
    return QSize(width, height);
}
