/*
 * Each writer adds one ":" file to g_ProxyFiles and appends its lines in the order shown, picture
 * lines first. Names go through QuotedLine.
 */
#include "blockgame/stage/StageDefinitions.h"

#include <string>

#include "script/proxy/QProxyFiles.h"

namespace {

std::string DoubleQuotes(const std::string& text)
{
    std::string out;
    for (char c : text) {
        // Each quote is doubled: a"b becomes a""b.
        out += c;
        if (c == '"')
            out += '"';
    }
    return out;
}

std::string PlainQuotedLine(int width, int height)
{
    // Gives a plain picture of width by height. Ten cells of 32 by five of 16 give
    // "<320*80:000000:255>".
    return "$CGF = \"<" + std::to_string(width) + "*" + std::to_string(height) + ":000000:255>\"";
}

} // namespace

std::string QuotedLine(const char* key, const std::string& name)
{
    return std::string(key) + " = \"" + DoubleQuotes(name) + "\"";
}

void WriteBackCg(const std::string& background, const std::string& secondBlocks)
{
    const std::int32_t f = g_ProxyFiles.AddFile(":BackCG.qan");
    g_ProxyFiles.AppendLine(f, QuotedLine("$CGF", background));
    // The second picture and its "#ALL = 1,1" line are written only for a non-empty name, so the
    // file holds one or two pictures.
    if (!secondBlocks.empty())
        g_ProxyFiles.AppendLine(f, QuotedLine("$CGF", secondBlocks));
    g_ProxyFiles.AppendLine(f, "#ALL = 0,0");
    if (!secondBlocks.empty())
        g_ProxyFiles.AppendLine(f, "#ALL = 1,1");
}

void WriteBlockCg(const std::string& blocks, int stageWidth, int stageHeight, int cellWidth, int cellHeight)
{
    const std::int32_t f = g_ProxyFiles.AddFile(":BlockCG.qan");
    g_ProxyFiles.AppendLine(f, QuotedLine("$CGF", blocks));
    g_ProxyFiles.AppendLine(f, PlainQuotedLine(stageWidth, stageHeight));
    // The break-piece picture is 10 cells across and 5 down. With 32 x 16 cells it is 320 x 80.
    g_ProxyFiles.AppendLine(f, PlainQuotedLine(10 * cellWidth, 5 * cellHeight));
    g_ProxyFiles.AppendLine(f, "#ALL = 0,0");
    g_ProxyFiles.AppendLine(f, "#ALL = 1,1");
    // This is the only line built by AddLine, with the cell width and height passed as the values
    // for its two %d fields.
    g_ProxyFiles.AddLine(f, "#DIV = 2,2, 0,0, %d,%d, 10,5", cellWidth, cellHeight);
}

void WriteRacketCg(const std::string& racket, const std::string& hit)
{
    const std::int32_t f = g_ProxyFiles.AddFile(":RacketCG.qan");
    g_ProxyFiles.AppendLine(f, QuotedLine("$CGF", racket));
    g_ProxyFiles.AppendLine(f, QuotedLine("$CGF", hit));
    for (const char* line : {"#ALL = 0,0", "#ALL = 1,1", ":1", "@ADR 1,0,0", "@CWT 150", "@ADR 0,0,0", "@CED"})
        g_ProxyFiles.AppendLine(f, line);
}

void WriteBallCg(const std::string& ball, const std::string& penetrating)
{
    const std::int32_t f = g_ProxyFiles.AddFile(":BallCG.qan");
    g_ProxyFiles.AppendLine(f, QuotedLine("$CGF", ball));
    g_ProxyFiles.AppendLine(f, QuotedLine("$CGF", penetrating));
    g_ProxyFiles.AppendLine(f, "#ALL = 0,0");
    g_ProxyFiles.AppendLine(f, "#ALL = 1,1");
}

void WriteBallEffectCg(const std::string& ball)
{
    const std::int32_t f = g_ProxyFiles.AddFile(":BallEffectCG.qan");
    g_ProxyFiles.AppendLine(f, QuotedLine("$CGF", ball));
    g_ProxyFiles.AppendLine(f, "#ALL = 0,0");
}

void WriteMessageText(const std::string& line)
{
    const std::int32_t f = g_ProxyFiles.AddFile(":MsgText.qst");
    g_ProxyFiles.AppendLine(f, line);
}

void WriteSoundEffects(const std::string (&files)[7])
{
    const std::int32_t f = g_ProxyFiles.AddFile(":SEffect.qse");
    // Always seven lines, in array order. An empty name still gets its line, with an empty value.
    for (const std::string& file : files)
        g_ProxyFiles.AppendLine(f, QuotedLine("$SEF", file));
}
