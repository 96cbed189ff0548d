#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

// Status words of a tool run, in the order they are tested against each piece of output.
namespace RunStatus {
inline const QString Done = QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "任务完成"));
inline const QString InputOutputError =
    QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "输入输出错误"));
inline const QString FileMissing = QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "文件不存在"));
inline const QString Running = QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "正常运行"));
inline const QString Stopped = QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "已停止"));
// A complete output of a source the tool found damaged: the damage is in the output too.
inline const QString DoneWithDamage =
    QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "完成（源文件有损坏）"));
inline const QString Skipped = QStringLiteral(QT_TRANSLATE_NOOP("RunStatus", "已跳过"));
// Whether an entry's word says it ended with a complete output (convert's and edit's own words
// and the damaged source's).
bool IsDoneWord(const QString& status);
// A row word as the interface shows it (the word stays what is stored).
QString ShownStatus(const QString& word);
} // namespace RunStatus

struct ConsoleReport
{
    QString status;
    QString elapsed; // the last good "time=" text, HH:MM:SS
};

// Turns the tool's output, piece by piece as it was read, into status reports and the whole
// console text. Each piece is handled once, so the cost grows with the output's length only.
class ConsoleParser
{
public:
    // Returns false when the piece gave no text (nothing to report).
    bool feed(const QByteArray& piece, ConsoleReport* report);

    const QString& consoleText() const { return m_consoleText; }
    // The tool's output as it wrote it, with no read boundaries marked: what the readers of
    // durations, sizes and errors search, so a marker split by a read is still found.
    const QString& outputText() const { return m_outputText; }

    // The status word of the text from newFrom on; a marker that begins before newFrom counts
    // when it ends after it.
    static QString StatusOf(const QString& text, qsizetype newFrom = 0);

private:
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    QStringDecoder m_outputDecoder{QStringDecoder::Utf8};
    QString m_consoleText;
    QString m_outputText;
    QString m_elapsed;
    QString m_carried; // the end of the previous piece
};
