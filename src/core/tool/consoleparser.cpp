#include "consoleparser.h"

#include <QCoreApplication>
#include <QStringList>

namespace {
const QStringList& MarkersOf(const QString& status)
{
    // The closing statistics line reads "0kB" up to ffmpeg 6 and "0KiB" from ffmpeg 7.
    static const QStringList done{QStringLiteral("global headers:0kB"),
                                  QStringLiteral("global headers:0KiB")};
    static const QStringList ioError{QStringLiteral("Input/output error")};
    static const QStringList missing{QStringLiteral("No such file or directory")};
    static const QStringList none;
    if (status == RunStatus::Done)
        return done;
    if (status == RunStatus::InputOutputError)
        return ioError;
    if (status == RunStatus::FileMissing)
        return missing;
    return none;
}

// The longest marker, less one: what a piece must keep of the one before it so that a marker
// cut by a read boundary is still found, in the piece where it ends.
constexpr qsizetype kCarriedCharacters = 32;
} // namespace

QString ConsoleParser::StatusOf(const QString& text, qsizetype newFrom)
{
    for (const QString& status :
         {RunStatus::Done, RunStatus::InputOutputError, RunStatus::FileMissing}) {
        for (const QString& marker : MarkersOf(status)) {
            const qsizetype from = qMax<qsizetype>(0, newFrom - marker.size() + 1);
            if (text.indexOf(marker, from) >= 0)
                return status;
        }
    }
    return RunStatus::Running;
}

static QString TrimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

bool ConsoleParser::feed(const QByteArray& piece, ConsoleReport* report)
{
    m_outputText += m_outputDecoder.decode(piece);
    QByteArray bytes = piece;
    // Progress lines end with blanks and a lone carriage return; after these two replacements
    // consecutive progress lines run on in one line.
    bytes.replace("\n", "\r\n");
    bytes.replace(" \r", " ");
    // The decoder keeps a character split between two reads for the next piece.
    const QString chunk = m_decoder.decode(bytes);
    if (chunk.isEmpty())
        return false;

    const qsizetype timeAt = chunk.indexOf(QStringLiteral("time="));
    if (timeAt >= 0) {
        const QString time = TrimBlanks(chunk.mid(timeAt + 5, 8));
        if (!time.contains(u'-'))
            m_elapsed = time;
    }
    if (report) {
        report->status = StatusOf(m_carried + chunk, m_carried.size());
        report->elapsed = m_elapsed;
    }
    m_carried = chunk.right(kCarriedCharacters);
    m_consoleText += chunk;
    m_consoleText += QStringLiteral("\r\n");
    return true;
}

bool RunStatus::IsDoneWord(const QString& status)
{
    return status == Done || status == QStringLiteral(">任务完成<") || status == DoneWithDamage;
}

QString RunStatus::ShownStatus(const QString& word)
{
    return QCoreApplication::translate("RunStatus", word.toUtf8().constData());
}
