#pragma once

#include <QString>
#include <QStringList>

class PassContext;
struct EditEntry;

// The user's own tool lines, one per line, with "[input]", "[output]" and "[title]" standing for
// the current work file, the next one and the entry's title.
namespace CustomCommands {

inline const QString ExampleOne =
    QStringLiteral(R"(-i [input] -metadata title="[title]" [output])");
inline const QString ExampleTwo =
    QStringLiteral(R"(-i [input] -metadata comment="文字内容可以改" [output])");
QString Instructions();

// The commands file's text: UTF-8, or GBK when the bytes are not UTF-8; empty when missing.
QString Read(const QString& path);
// Written as UTF-8, replacing the file; false when it could not be written.
bool Write(const QString& path, const QString& text);

// The arguments one line runs with, or none when the line is skipped (blank, or without both
// "[input]" and "[output]"). The line is split into arguments first (double quotes group, as
// a command line is read), and the placeholders are replaced inside the arguments, so a path
// stays one argument whatever it holds; a lone "[output]" becomes "-y" and the path.
QStringList LineArguments(const QString& line, const QString& input, const QString& output,
                          const QString& title, const QString& globalToolOptions);

// The first line whose double quotes do not pair up (it would swallow "[output]"), or empty.
QString UnbalancedLine(const QString& text);

} // namespace CustomCommands

// The user's own lines, first or last of the edit order: every usable line in turn, each a pass
// of its own.
bool CustomCommandsPass(PassContext& job, EditEntry& entry);
