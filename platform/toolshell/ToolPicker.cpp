/*
 * Shows one host folder in its own tool window and turns the user's choice into an engine path.
 * PickToolPath first hands the request to an installed responder if there is one. Otherwise it
 * starts the window system, opens a CToolWindow and runs CPicker::Frame each frame until the
 * picker is done or the window closes. CPicker keeps the current absolute host folder, the entries
 * that List rebuilds from the active pattern, the selection and the name box text. Accept and
 * double clicks lead to Enter, which changes folder, or to Choose, which converts the path and
 * finishes. MatchToolNameFilter supplies the case-insensitive wildcard test that List applies to
 * files.
 */
#include "platform/toolshell/ToolPicker.h"

#include "platform/fs/HostPath.h"
#include "platform/fs/HostPathForMessage.h"
#include "platform/toolshell/ToolArguments.h"
#include "platform/toolshell/ToolText.h"
#include "platform/toolshell/ToolUi.h"
#include "platform/toolshell/ToolWindow.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/WindowSystemState.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

namespace {

// Guards g_Responder, which SetToolPickResponder swaps and PickToolPath copies; the copy lets the
// responder run outside the lock.
std::mutex g_ResponderLock;
ToolPickResponder g_Responder;

// Client size in pixels of the picker's window, handed over through CToolWindowDesc.
constexpr int kPickerWidth = 600;
constexpr int kPickerHeight = 420;

// A "*" records where it sits in the pattern and where in the name it began; on a mismatch the
// match resumes just after that star, with the star taking one more name byte. Example: "ab.bmp"
// against "*.bmp": the star first takes nothing, "." fails on "a" and then on "b", and from name
// position 2 ".bmp" matches to the end.
bool MatchOne(std::string_view name, std::string_view pattern)
{
    // Iterative wildcard match with one back-track point for the last "*".
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    // The cast keeps bytes above 0x7F, such as code page 932 lead bytes, in the range tolower
    // accepts.
    auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up; trailing stars may match nothing, so "abc" matches "abc*", but any
    // other leftover pattern byte fails.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// Equal length and equal bytes after case folding; Accept uses it to find a file whose name
// differs from the typed one only in case.
bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// One listed directory entry; folder decides the sort group, the bracketed display and whether a
// double click enters it or chooses it.
struct Entry {
    std::string name; // UTF-8
    bool folder;
};

// The picker's state and its one frame (ImGui directly: it lists host names, which need not
// have a code page 932 form).
class CPicker {
public:
    // Starts in the request's initial folder when it converts to a host path, else in the working
    // folder; both are made absolute, which the up button and the path joins rely on. An initial
    // name holding "*" or "?" becomes the list pattern instead of name box text. m_Request is a
    // reference, so the request must outlive the picker, as it does in PickToolPath.
    explicit CPicker(const CToolPickRequest& request) : m_Request(request)
    {
        std::string host;
        if (!request.initialFolder.empty() && EngineToHostPath(request.initialFolder, host))
            m_Folder = AbsoluteHostPath(host);
        else
            m_Folder = AbsoluteHostPath(".");
        m_Prompt = ToolUtf8(request.prompt);
        for (const CToolPickFilter& filter : request.filters)
            m_FilterLabels.push_back(ToolUtf8(filter.label) + " (" + ToolUtf8(filter.pattern) + ")");
        const std::string name = ToolUtf8(request.initialName);
        if (name.find_first_of("*?") != std::string::npos)
            m_TypedPattern = name;
        else
            m_Name = name;
        List();
    }

    // Draws one frame and returns false once the picker is done, chosen or cancelled, which ends
    // CToolWindow::Run. A double click is only noted inside the list and acted on after
    // EndListBox, so the List call in Enter and the end of the picker in Choose do not happen
    // while m_Entries is being walked.
    bool Frame(CToolUi& ui)
    {
        bool doubleClicked = false;
        if (!m_Prompt.empty())
            ImGui::TextUnformatted(m_Prompt.c_str());
        if (ImGui::Button("上へ"))
            Enter(fs::path(m_Folder).parent_path().string());
        ImGui::SameLine();
        ImGui::TextUnformatted(m_Folder.c_str());
        // Leaves room under the list for the rows that follow: two frame heights (message line and
        // buttons) for a folder pick, four when the name box and type combo are shown as well.
        const float below = ImGui::GetFrameHeightWithSpacing() * (IsFolderPick() ? 2.0f : 4.0f);
        if (ImGui::BeginListBox("##entries", ImVec2(-1.0f, ImGui::GetContentRegionAvail().y - below))) {
            for (std::size_t i = 0; i < m_Entries.size(); ++i) {
                const Entry& entry = m_Entries[i];
                const std::string shown = entry.folder ? "[" + entry.name + "]" : entry.name;
                // The index as id keeps ImGui ids distinct even when two shown labels are equal.
                ImGui::PushID(static_cast<int>(i));
                if (ImGui::Selectable(shown.c_str(), static_cast<int>(i) == m_Selected,
                                      ImGuiSelectableFlags_AllowDoubleClick)) {
                    m_Selected = static_cast<int>(i);
                    // Selecting a file copies its name into the name box; selecting a folder
                    // leaves the typed name alone.
                    if (!entry.folder)
                        m_Name = entry.name;
                    doubleClicked = ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
                }
                ImGui::PopID();
            }
            ImGui::EndListBox();
        }
        if (doubleClicked && m_Selected >= 0) {
            // Copied by value because Enter rebuilds m_Entries through List.
            const Entry entry = m_Entries[static_cast<std::size_t>(m_Selected)];
            if (entry.folder)
                Enter((fs::path(m_Folder) / entry.name).string());
            else
                Choose((fs::path(m_Folder) / entry.name).string());
        }
        bool ok = false;
        if (!IsFolderPick()) {
            ImGui::TextUnformatted("ファイル名");
            ImGui::SameLine(110.0f);
            ImGui::SetNextItemWidth(-1.0f);
            // EnterReturnsTrue makes Enter in the box count as OK; the text goes back to m_Name
            // only when the user edited it in this frame.
            if (ImGui::InputText("##name", m_NameBuffer, sizeof m_NameBuffer, ImGuiInputTextFlags_EnterReturnsTrue))
                ok = true;
            if (ImGui::IsItemEdited())
                m_Name = m_NameBuffer;
            if (!m_FilterLabels.empty()) {
                ImGui::TextUnformatted("ファイルの種類");
                ImGui::SameLine(110.0f);
                ImGui::SetNextItemWidth(-1.0f);
                std::vector<const char*> labels;
                for (const std::string& label : m_FilterLabels)
                    labels.push_back(label.c_str());
                // Choosing another file type drops any pattern typed in the name box, so the
                // filter's own pattern applies, and lists again.
                if (ImGui::Combo("##filter", &m_Filter, labels.data(), static_cast<int>(labels.size()))) {
                    m_TypedPattern.clear();
                    List();
                }
            }
        }
        if (!m_Error.empty())
            ImGui::TextColored(ImVec4(0.8f, 0.0f, 0.0f, 1.0f), "%s", m_Error.c_str());
        else
            ImGui::NewLine();
        const float buttonWidth = 100.0f;
        // Puts the two 100-pixel buttons flush right: the content's right edge minus two button
        // widths and one item spacing.
        ImGui::SetCursorPosX(ImGui::GetWindowContentRegionMax().x - buttonWidth * 2.0f - ImGui::GetStyle().ItemSpacing.x);
        // The Enter key counts as OK and Escape as Cancel, even while the name box has the focus.
        if (ImGui::Button("OK", ImVec2(buttonWidth, 0.0f)) || ui.WasPressed(QToolKey::Enter))
            ok = true;
        ImGui::SameLine();
        if (ImGui::Button("キャンセル", ImVec2(buttonWidth, 0.0f)) || ui.WasPressed(QToolKey::Escape))
            m_Done = true;
        // Accept runs at most once per frame, whether OK, the Enter key or the name box asked for
        // it.
        if (ok)
            Accept();
        // Rewrites the edit buffer from m_Name at the end of every frame, so changes made by a
        // selection or by Accept show in the next frame; a name longer than 1023 bytes is cut in
        // the box.
        std::snprintf(m_NameBuffer, sizeof m_NameBuffer, "%s", m_Name.c_str());
        return !m_Done;
    }

    // True with the engine path that Choose stored; an empty result means cancelled or closed
    // without a choice.
    bool Chosen(std::string& enginePath) const
    {
        enginePath = m_Result;
        return !m_Result.empty();
    }

private:
    bool IsFolderPick() const { return m_Request.kind == QToolPickKind::Folder; }

    // Precedence: a pattern typed in the name box, then the selected filter's pattern, then "*"
    // when there are no filters or the index is out of range.
    std::string Pattern() const
    {
        if (!m_TypedPattern.empty())
            return m_TypedPattern;
        if (m_Filter >= 0 && static_cast<std::size_t>(m_Filter) < m_Request.filters.size())
            return ToolUtf8(m_Request.filters[static_cast<std::size_t>(m_Filter)].pattern);
        return "*";
    }

    // Rebuilds the entries of m_Folder: names starting with "." are skipped, folders are always
    // kept, and files only when not picking a folder and the pattern matches. A listing error ends
    // the loop, keeping whatever was read, possibly nothing. The selection is reset because the
    // indices change.
    void List()
    {
        m_Entries.clear();
        m_Selected = -1;
        std::error_code error;
        const std::string pattern = Pattern();
        for (fs::directory_iterator it(m_Folder, error), end; !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (name.empty() || name[0] == '.')
                continue;
            // A failed type query counts as not a folder, so such an entry is listed only if it
            // passes the file test.
            std::error_code typeError;
            const bool folder = it->is_directory(typeError);
            if (folder || (!IsFolderPick() && MatchToolNameFilter(name, pattern)))
                m_Entries.push_back({name, folder});
        }
        // Folders sort before files; within each group names compare with ASCII case folded, so
        // "a.bmp" comes before "B.bmp".
        std::sort(m_Entries.begin(), m_Entries.end(), [](const Entry& a, const Entry& b) {
            if (a.folder != b.folder)
                return a.folder;
            return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                                [](char x, char y) {
                                                    return std::tolower(static_cast<unsigned char>(x)) <
                                                           std::tolower(static_cast<unsigned char>(y));
                                                });
        });
    }

    // Switches to folder, made absolute, clears the error line and lists it.
    void Enter(const std::string& folder)
    {
        m_Folder = AbsoluteHostPath(folder);
        m_Error.clear();
        List();
    }

    // Only a host path with an engine form finishes the picker; otherwise the error line names the
    // path and the picker stays open.
    void Choose(const std::string& hostPath)
    {
        std::string engine;
        if (!HostToEnginePath(AbsoluteHostPath(hostPath), engine)) {
            m_Error = "この名前は使えません: " + hostPath;
            return;
        }
        m_Result = engine;
        m_Done = true;
    }

    // A folder pick chooses the selected folder or, with none selected, the folder shown. In a
    // file pick the name box decides: an empty box opens a selected folder, a wildcard becomes the
    // list pattern, a folder name is entered, and a file name is chosen if it exists as typed or
    // with different case.
    void Accept()
    {
        m_Error.clear();
        if (IsFolderPick()) {
            if (m_Selected >= 0)
                Choose((fs::path(m_Folder) / m_Entries[static_cast<std::size_t>(m_Selected)].name).string());
            else
                Choose(m_Folder);
            return;
        }
        if (m_Name.empty()) { // Enter on a selected folder opens it
            if (m_Selected >= 0 && m_Entries[static_cast<std::size_t>(m_Selected)].folder)
                Enter((fs::path(m_Folder) / m_Entries[static_cast<std::size_t>(m_Selected)].name).string());
            return;
        }
        if (m_Name.find_first_of("*?") != std::string::npos) {
            // The wildcard moves from the name box into the list pattern; typing "*.dib" lists
            // only such files until another filter is picked.
            m_TypedPattern = m_Name;
            m_Name.clear();
            List();
            return;
        }
        fs::path typed(m_Name);
        // A relative name is taken against the folder shown, so a name such as "sub/x.bmp" reaches
        // into a subfolder.
        fs::path full = typed.is_absolute() ? typed : fs::path(m_Folder) / typed;
        std::error_code error;
        // The name box is emptied first, so a folder's name does not carry over into the folder it
        // opens.
        if (fs::is_directory(full, error)) {
            m_Name.clear();
            Enter(full.string());
            return;
        }
        // The name as typed, else one that differs only in case.
        if (!fs::is_regular_file(full, error)) {
            bool found = false;
            // Scans the parent folder for a regular file equal but for case; if several qualify,
            // the first one the iteration yields wins.
            for (fs::directory_iterator it(full.parent_path(), error), end; !error && it != end; it.increment(error)) {
                if (SameNameIgnoringCase(it->path().filename().string(), full.filename().string()) &&
                    it->is_regular_file(error)) {
                    full = it->path();
                    found = true;
                    break;
                }
            }
            if (!found) {
                m_Error = "ファイルが見つかりません: " + m_Name;
                return;
            }
        }
        Choose(full.string());
    }

    const CToolPickRequest& m_Request;
    std::string m_Folder; // host, absolute
    std::string m_Prompt;
    std::vector<std::string> m_FilterLabels;
    // Index into m_Request.filters, bound to the combo; Pattern checks its range.
    int m_Filter = 0;
    std::string m_TypedPattern; // a pattern typed in the name box replaces the filter's
    std::vector<Entry> m_Entries;
    // Index into m_Entries, -1 for none; each List resets it.
    int m_Selected = -1;
    // UTF-8 text of the name box; m_NameBuffer is the copy ImGui edits, rewritten from this at the
    // end of each frame.
    std::string m_Name;
    char m_NameBuffer[1024] = {};
    // UTF-8 message shown in red above the buttons; when empty, a blank line keeps the layout.
    std::string m_Error;
    // Engine path; empty until Choose succeeds.
    std::string m_Result;
    // Set by a successful Choose and by Cancel or Escape; Frame returns its negation.
    bool m_Done = false;
};

} // namespace

// Splits at ";" and tries each piece with its leading spaces removed; empty pieces match nothing.
// Example: "x.dib" against "*.bmp; *.dib" fails the first piece, then " *.dib" is trimmed to
// "*.dib" and matches. "*.*" is tested apart because MatchOne would demand a dot.
bool MatchToolNameFilter(std::string_view name, std::string_view patterns)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = patterns.find(';', start);
        std::string_view one = patterns.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        while (!one.empty() && one.front() == ' ')
            one.remove_prefix(1);
        // "*.*" means every name, also one without a dot.
        if (one == "*.*" || (!one.empty() && MatchOne(name, one)))
            return true;
        if (end == std::string_view::npos)
            return false;
        start = end + 1;
    }
}

// Swaps under the lock and hands back the old responder, so a test can put it back afterwards.
ToolPickResponder SetToolPickResponder(ToolPickResponder responder)
{
    std::lock_guard guard(g_ResponderLock);
    ToolPickResponder previous = std::move(g_Responder);
    g_Responder = std::move(responder);
    return previous;
}

// Both outputs are cleared first, so a false return leaves enginePath empty unless a responder
// wrote it. A set responder answers alone: the window system is not started and noPicker stays
// empty. The responder is copied out of the lock before the call, so it may itself call
// SetToolPickResponder.
bool PickToolPath(const CToolPickRequest& request, std::string& enginePath, std::string* noPicker)
{
    enginePath.clear();
    if (noPicker)
        noPicker->clear();
    // Why nothing could be shown: the window system's reason, else a plain one.
    const auto setNoPicker = [noPicker](const std::string& reason) {
        if (noPicker)
            *noPicker = reason.empty() ? std::string("no display") : reason;
    };
    ToolPickResponder responder;
    {
        std::lock_guard guard(g_ResponderLock);
        responder = g_Responder;
    }
    if (responder)
        return responder(request, enginePath);
    const bool started = InitWindowSystem();
    // Without a started window system, or with a headless one, there is nothing to pick on: a line
    // goes to stderr and the reason to noPicker.
    if (!started || window_system::IsHeadless()) {
        const std::string line = ToolUtf8(request.title) + ": no display to choose on\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        // A driver asked for by name that shows nothing (dummy) has no failure of its own.
        setNoPicker(started ? std::string() : HostNameForMessage(GetWindowSystemError()));
        return false;
    }
    CToolWindowDesc desc;
    desc.caption = request.title;
    desc.width = kPickerWidth;
    desc.height = kPickerHeight;
    // The prompt is passed as an extra text so the window's font gets its glyphs; CToolWindow adds
    // the caption's own.
    desc.extraTexts.push_back(request.prompt);
    CToolWindow window(desc);
    // A window that did not open hands its own failure text to noPicker.
    if (!window.IsOpen()) {
        setNoPicker(window.GetOpenFailure());
        return false;
    }
    CPicker picker(request);
    // Run returns when Frame returns false or when the window is asked to close; a close without a
    // choice leaves the result empty, so Chosen returns false.
    window.Run([&picker](CToolUi& ui) { return picker.Frame(ui); });
    return picker.Chosen(enginePath);
}
