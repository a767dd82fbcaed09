// QScriptFile::Load: turns the lines of a file into definition values, labels,
// compiled command lines and joined text lines.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "foundation/app/MessageBox.h"
#include "foundation/debug/DebugReport.h"
#include "foundation/paths/FilePaths.h"
#include "foundation/paths/ShownFilePath.h"
#include "foundation/services/EndAskGate.h"
#include "platform/runtime/ThreadEndCheck.h"
#include "platform/text/TextEncodingCheck.h"
#include "script/compiler/CompileLine.h"
#include "script/file/DefinitionValueParsers.h"
#include "script/file/QScriptFile.h"
#include "script/passed/QPassedLine.h"
#include "script/proxy/QProxyReader.h"

namespace {

// Line buffer of the reader, terminating zero included: a longer line ends the reading.
constexpr std::int32_t kLineBufferSize = 99999;
// Lines read between two questions whether the play is ending.
constexpr std::uint32_t kLinesPerEndAsk = 256;

// The lines after a line too long for the buffer are lost, so the user is told which line
// of which file: on the terminal the first time in a run, in the debug window every time.
std::atomic<bool> s_LongLineTold{false};

void ReportLongLine(std::string_view name, std::int32_t number)
{
    ReportErrorOnTerminalOnce(s_LongLineTold, ShownFilePath(name) + " の " + std::to_string(number) +
                                                  " 行目が長すぎます(" + std::to_string(kLineBufferSize - 1) +
                                                  " バイトまで). この行から後は読み込みません.");
}

class ScriptParser {
public:
    explicit ScriptParser(QScriptContent& content) : m_Content(content) {}

    void AddLine(std::string_view line, std::int32_t number)
    {
        const char first = line.empty() ? '\0' : line.front();
        if (first == '\0' || first == '\r' || first == '\n' || first == ';')
            return;
        if ((first == ':' || first == '@') && !m_Join.empty())
            FlushJoin();
        if ((first == '$' || first == '#') && line.size() >= 2) {
            AddDefinition(line);
        } else if (first == ':') {
            AddLabel(line, number);
        } else if (first == '@') {
            AppendCompiled(line, number);
        } else {
            // Text lines join without separator until one ends in '#', '&' or '?'.
            m_Join.append(line);
            m_JoinLine = number;
            const char last = line.back();
            if (last == '#' || last == '&' || last == '?')
                FlushJoin();
        }
    }

    void Finish()
    {
        if (!m_Join.empty())
            FlushJoin();
    }

private:
    void AppendCompiled(std::string_view text, std::int32_t number)
    {
        QParsedLine parsed;
        CompileLine(text, number, parsed);
        m_Content.m_Lines.push_back(std::move(parsed));
    }

    void FlushJoin()
    {
        AppendCompiled(m_Join, m_JoinLine);
        m_Join.clear();
    }

    void AddLabel(std::string_view line, std::int32_t number)
    {
        if (line.size() > 4) {
            const std::string text(line);
            ReportErrorF("長すぎるラベル(%s)が定義されている.", text.c_str());
            return;
        }
        // The first definition of a label wins.
        m_Content.m_Labels.emplace(QScriptFile::MakeKey(line),
                                   static_cast<std::int32_t>(m_Content.m_Lines.size()));
        AppendCompiled(line, number);
    }

    void AddDefinition(std::string_view line)
    {
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            ReportErrorF("等号 = のない定義行があります.");
            return;
        }
        QDefinitionValues& values = m_Content.m_Definitions[QScriptFile::MakeKey(line)];
        const bool strings = line.front() == '$';
        std::size_t pos = equals + 1;
        for (;;) {
            const std::string_view rest = line.substr(pos);
            std::size_t stop;
            if (strings) {
                std::string value;
                stop = ParseStringValue(rest, value);
                values.m_Strings.push_back(std::move(value));
            } else {
                QFixed value = 0;
                stop = ParseNumberValue(rest, value);
                values.m_Numbers.push_back(value);
            }
            if (stop >= rest.size())
                break;
            pos += stop + 1;   // past the ','
        }
    }

    QScriptContent& m_Content;
    std::string m_Join;          // pending text (grows as needed)
    std::int32_t m_JoinLine = 0; // source line of the pending text's last part
};

// Watches the lines of one file for text saved in UTF-8 instead of code page 932: its letters
// would come out garbled, its names unfound, and nothing else would say why.
class EncodingWatch {
public:
    void AddLine(std::string_view line)
    {
        if (!m_WellFormedUtf8 || std::all_of(line.begin(), line.end(), [](char c) { return (c & 0x80) == 0; }))
            return;
        m_NonAscii = true;
        m_WellFormedUtf8 = IsWellFormedUtf8(line);
        m_NotCp932 = m_NotCp932 || !IsCp932Text(line);
    }

    // One report (debug window and terminal) per file and process, and one box per process:
    // a newcomer sees neither the terminal nor the debug window, only garbled text.
    void ReportFor(std::string_view name) const
    {
        if (!m_NonAscii || !m_WellFormedUtf8 || !m_NotCp932)
            return;
        static std::mutex lock;
        static std::set<std::string> reported;
        bool first = false;
        {
            std::lock_guard guard(lock);
            if (!reported.emplace(name).second)
                return;
            first = reported.size() == 1;
        }
        const std::string text =
            ShownFilePath(name) + " は UTF-8 のファイルです: CP932 で保存してください (iconv -f UTF-8 -t CP932).";
        // The box first: the debug window the report opens would end up behind the game window
        // that the box comes up over. Its letters garble, and so do the marks that end a text
        // line and the choices of a dialog: the game may stop at its first page.
        if (first)
            ShowMessageBox("警告", text + "\nこのまま続けますが、CP932 で保存し直すまで、ゲームは正しく動かないことがあります.");
        ReportErrorAlsoOnTerminal(text);
    }

private:
    bool m_NonAscii = false;
    bool m_WellFormedUtf8 = true;
    bool m_NotCp932 = false;
};

}  // namespace

void ResetLongLineReportForTest()
{
    s_LongLineTold = false;
}

bool QScriptFile::Load(std::string_view name, std::int32_t startLine)
{
    Clear();
    auto content = std::make_shared<QScriptContent>();
    content->m_FileName = std::string(name);
    if (name.empty() || name.front() != ':')
        content->m_Folder = GetPathFolder(name);

    QProxyReader reader;
    // A file of any size: its read stops when the play ends, and the script is then cut short
    // before its first line rather than missing.
    reader.GetDataFile().SetEndAnswering(true);
    if (const int opened = reader.Open(name); opened != 0) {
        reader.Close();
        content->m_CutShort = opened == 4 && IsThreadEndAsked();
        m_Content = std::move(content);
        return m_Content->m_CutShort;
    }
    bool cut = false;
    {
        std::vector<char> buffer(kLineBufferSize);
        ScriptParser parser(*content);
        EncodingWatch encoding;
        std::int32_t number = 0;
        // Codes 1 (end), 2 (line too long) and 3 (file gone) all end the reading, and so does
        // the end of the play: a file of millions of lines is left where it is.
        int code = 0;
        CEndAskGate ending(kLinesPerEndAsk);
        while (!(cut = ending.IsEndAsked()) && (code = reader.ReadLine(buffer.data(), kLineBufferSize)) == 0) {
            const std::string_view line(buffer.data());
            encoding.AddLine(line);
            parser.AddLine(line, ++number);
        }
        parser.Finish();
        if (code == 2)
            ReportLongLine(name, number + 1);
        // No box while the play ends.
        if (!cut)
            encoding.ReportFor(name);
    }
    reader.Close();
    content->m_CutShort = cut;
    m_Content = std::move(content);

    // A script cut short keeps the read marks of its whole self: fewer lines would drop them.
    if (QPassedLine* passed = QPassedLine::GetCurrent(); passed && !cut && GetLowerExtension(name) == "qsn")
        m_PassedIndex = passed->AddFile(name, GetLineCount());
    ApplyStartLine(startLine);
    return true;
}
