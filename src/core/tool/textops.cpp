/*
 * Helpers that read numbers, clock texts and path parts out of text and write them back. No call
 * keeps state for the next, and a missing part gives an empty text, 0 or NaN, as each function's
 * contract says.
 */
#include "textops.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

double LeadingNumber(const QString& text)
{
    qsizetype at = 0;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t'))
        ++at;
    const qsizetype start = at;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        ++at;
    bool seenDigit = false;
    // The unicode() < 128 test keeps the scan to ASCII 0–9, since isDigit also accepts the digits
    // of other scripts.
    while (at < text.size() && text[at].isDigit() && text[at].unicode() < 128) {
        ++at;
        seenDigit = true;
    }
    // No exponent is read: "1e3" gives 1, while ".5" gives 0.5.
    if (at < text.size() && text[at] == u'.') {
        ++at;
        while (at < text.size() && text[at].isDigit() && text[at].unicode() < 128) {
            ++at;
            seenDigit = true;
        }
    }
    if (!seenDigit)
        return 0.0;
    bool ok = false;
    const double value = text.mid(start, at - start).toDouble(&ok);
    return ok ? value : 0.0;
}

QString NumberText(double value)
{
    return QString::number(value, 'g', 13);
}

QString TextBetween(const QString& text, QString startMarker, QString endMarker)
{
    // #引号 in either marker is replaced by a double quote before the search, and the end marker is
    // looked for only after the start marker.
    static const QString quoteWord = QStringLiteral("#引号");
    startMarker.replace(quoteWord, QStringLiteral("\""));
    endMarker.replace(quoteWord, QStringLiteral("\""));
    const qsizetype start = text.indexOf(startMarker);
    if (start < 0)
        return {};
    const qsizetype from = start + startMarker.size();
    const qsizetype end = text.indexOf(endMarker, from);
    if (end < 0)
        return {};
    return text.mid(from, end - from);
}

QString TextBefore(const QString& text, const QString& marker)
{
    const qsizetype at = text.indexOf(marker);
    return at < 0 ? QString() : text.left(at);
}

QString TextAfterLast(const QString& text, const QString& marker)
{
    const qsizetype at = text.lastIndexOf(marker);
    return at < 0 ? QString() : text.mid(at + marker.size());
}

static bool IsAddress(const QString& path)
{
    return path.contains(QStringLiteral("://"));
}

QString FolderOf(const QString& path)
{
    if (IsAddress(path))
        return {};
    const qsizetype at = path.lastIndexOf(u'/');
    // The folder keeps its slash: "/a/b.mp4" gives "/a/".
    return at < 0 ? QString() : path.left(at + 1);
}

static QString NamePart(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString ExtensionOf(const QString& path)
{
    const QString name = NamePart(path);
    qsizetype dot = -1;
    // The last dot counts unless a blank follows it: "a.b.mp4" gives ".mp4", and "v1.0 final"
    // gives no extension.
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == u'.')
            dot = i;
        else if (name[i] == u' ')
            dot = -1;
    }
    return dot < 0 ? QString() : name.mid(dot);
}

QString FileNameOf(const QString& path, WithExtension withExtension)
{
    const QString name = NamePart(path);
    if (withExtension == WithExtension::Yes)
        return name;
    return name.left(name.size() - ExtensionOf(path).size());
}

int ClockToSeconds(const QString& clockText)
{
    if (clockText.isEmpty())
        return 0;
    // Read by position: "01:02:03" gives 3600 + 120 + 3 = 3723.
    const double hours = LeadingNumber(clockText.mid(0, 2));
    const double minutes = LeadingNumber(clockText.mid(3, 2));
    const double seconds = LeadingNumber(clockText.right(2));
    return static_cast<int>(hours * 3600 + minutes * 60 + seconds);
}

qint64 TimeTextToSeconds(const QString& timeText)
{
    if (!timeText.contains(u':'))
        return 0;
    // Fields may have any width: "100:5:7.9" gives 360000 + 300 + 7, and fields past the third are
    // ignored.
    const QStringList parts = timeText.split(u':');
    if (parts.size() < 3)
        return 0;
    const auto field = [&](int i) { return static_cast<qint64>(LeadingNumber(parts[i])); };
    return field(0) * 3600 + field(1) * 60 + field(2);
}

QString SecondsToClock(qint64 seconds)
{
    qint64 minutes = 0;
    if (seconds >= 60) {
        minutes = seconds / 60;
        seconds %= 60;
    }
    qint64 hours = 0;
    if (minutes >= 60) {
        hours = minutes / 60;
        minutes %= 60;
    }
    // right(2) keeps only the last two digits, so 100 hours show as "00".
    const auto two = [](qint64 v) { return (QStringLiteral("00") + QString::number(v)).right(2); };
    return two(hours) + u':' + two(minutes) + u':' + two(seconds);
}

int RunPercent(int elapsedSeconds, int totalSeconds)
{
    if (totalSeconds == 0)
        return 0;
    const double quotient = static_cast<double>(elapsedSeconds) / totalSeconds;
    // Example: 1 of 8 is 0.125, rounded half up to 0.13, and shown as 13.
    const double hundredths = std::floor(quotient * 100.0 + 0.5) / 100.0;
    return static_cast<int>(hundredths * 100.0);
}

double ParseNumber(const QString& text)
{
    bool ok = false;
    // The C locale reads "1.5" whatever the user's locale is. Trailing letters make the read fail
    // ("12abc" is NaN), and infinities are turned into NaN.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value) ? value : std::nan("");
}

double ParseRate(const QString& text)
{
    const QStringList parts = text.split(u'/');
    if (parts.size() == 2) {
        const double numerator = ParseNumber(parts[0]);
        const double denominator = ParseNumber(parts[1]);
        // The negated test also catches a NaN denominator: "30/0" and "30/x" both give NaN.
        if (!(denominator > 0))
            return std::nan("");
        return numerator / denominator;
    }
    return ParseNumber(text);
}

QString RateText(const QString& text)
{
    const QStringList parts = text.split(u'/');
    if (parts.size() == 2)
        return NumberText(ParseNumber(parts[0])) + u'/' + NumberText(ParseNumber(parts[1]));
    return NumberText(ParseNumber(text));
}
