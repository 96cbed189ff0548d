/*
 * Checks ToolCommand, which fills a pattern's {name} slots either with plain values or with option
 * text split into arguments. It gives two views of the result: arguments() as a list for the
 * process and text() as a printable line. SplitCommandLine and RenderArguments are the split and
 * the join, and a rendered list splits back to itself.
 */
#include "support/testsupport.h"
#include "tool/toolcommand.h"

TEST(ToolCommand, SplitCommandLine_BlanksQuotesAndBackslashes)
{
    struct Case
    {
        QString text;
        QStringList arguments;
    };
    // Only double quotes group text; single quotes are plain characters. A backslash escapes only
    // a quote, or a backslash standing before a quote. "" yields an empty argument, and "a""b"
    // yields a literal quote.
    const Case cases[] = {
        {R"( -i "a b.mp4" -y)", {"-i", "a b.mp4", "-y"}},
        {R"(a\b c)", {R"(a\b)", "c"}},
        {R"("a\"b")", {R"(a"b)"}},
        {R"(a\\"b c")", {R"(a\b c)"}},
        {R"('x y')", {"'x", "y'"}},
        {R"("")", {""}},
        {R"("a""b")", {R"(a"b)"}},
        {"  ", {}},
        {"-vf \"drawtext=text='a b'\"", {"-vf", "drawtext=text='a b'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(SplitCommandLine(c.text), c.arguments);
    }
}

TEST(ToolCommand, PathsStayWholeArgumentsWhateverTheirCharacters)
{
    const QString source = QStringLiteral("/tmp/视频 文件/it's \"q\" -y.mp4");
    const QString base = QStringLiteral("/tmp/出 口/a b");
    // A slot stays one argument whatever quotes, blanks or leading dashes its value holds.
    ToolCommand command(QStringLiteral(R"({opts} -i "{src}" -vcodec copy -y "{base}.{fmt}")"));
    command.setOptions("opts", " -threads 4 -hwaccel auto")
        .set("src", source)
        .set("base", base)
        .set("fmt", "mkv");
    EXPECT_EQ(command.arguments(), (QStringList{"-threads", "4", "-hwaccel", "auto", "-i", source,
                                                "-vcodec", "copy", "-y", base + ".mkv"}));
    EXPECT_EQ(command.text(), " -threads 4 -hwaccel auto -i \"" + source + "\" -vcodec copy -y \"" +
                                  base + ".mkv\"");
}

TEST(ToolCommand, EmptyOptionsAddNothingAndValuesAreNotSubstitutedTwice)
{
    ToolCommand command(QStringLiteral("{opts} -i {src}"));
    // Values are put in once, so a value that looks like a slot stays literal. An empty option
    // slot adds no argument, and text() keeps the blank that follows it in the pattern.
    command.setOptions("opts", "").set("src", "{opts}");
    EXPECT_EQ(command.arguments(), (QStringList{"-i", "{opts}"}));
    EXPECT_EQ(command.text(), " -i {opts}");
}

TEST(ToolCommand, RenderArgumentsQuotesWhatNeedsIt)
{
    // Only arguments with blanks or quotes, or empty ones, are quoted, and an inner quote becomes
    // \".
    EXPECT_EQ(RenderArguments({"-i", "a b.mp4", "", R"(x"y)"}), R"( -i "a b.mp4" "" "x\"y")");
    EXPECT_EQ(SplitCommandLine(RenderArguments({"-i", "a b.mp4", R"(x"y)"})),
              (QStringList{"-i", "a b.mp4", R"(x"y)"}));
}

TEST(ToolCommand, OptionTextsGluedInThePatternStayArgumentsOfTheirOwn)
{
    // {rate}{codec} follow the closing quote with no blank, so option text carries its own leading
    // blank and still splits into separate arguments.
    ToolCommand command(QStringLiteral(R"({opts} -i "{in}"{rate}{codec} -y "{out}")"));
    command.setOptions("opts", "")
        .setOptions("rate", " -r 25")
        .setOptions("codec", " -vcodec copy")
        .set("in", "/w/1a.mkv")
        .set("out", "/o/a b.mp4");
    EXPECT_EQ(command.text(), R"( -i "/w/1a.mkv" -r 25 -vcodec copy -y "/o/a b.mp4")");
    EXPECT_EQ(command.arguments(),
              (QStringList{"-i", "/w/1a.mkv", "-r", "25", "-vcodec", "copy", "-y", "/o/a b.mp4"}));
}
