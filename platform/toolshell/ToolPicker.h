#pragma once
// The tools' file and folder picker: a window of its own listing one folder of the host (its
// folders first, then the files its name filter lets through), with a name box, a filter choice
// and OK / Cancel. Filters match without regard to ASCII case: "*.bmp" shows "DOOR.BMP" and
// "Game.qls" shows "GAME.QLS". Without a display the picker answers "cancelled" and says so on
// stderr. Tests answer it with SetToolPickResponder.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class QToolPickKind {
    OpenFile, // an existing file
    Folder,   // an existing folder (the one shown, or the one selected in it)
};

struct CToolPickFilter {
    std::string label;   // code page 932, e.g. "BMP"
    std::string pattern; // ";"-separated wildcards, e.g. "*.bmp;*.dib" ("*" any run, "?" one byte)
};

struct CToolPickRequest {
    QToolPickKind kind = QToolPickKind::OpenFile;
    std::string title;                   // code page 932: the window's caption
    std::string prompt;                  // code page 932: a line above the list (may be empty)
    std::vector<CToolPickFilter> filters; // OpenFile; none = every file
    std::string initialFolder;           // engine path; empty = the working folder
    std::string initialName;             // code page 932: the name box's first text (a pattern
                                         // such as "*.bmp" filters the list instead)
};

// True with the chosen item's engine path ("Z:\..."); false when cancelled, or when no picker
// could be shown: noPicker, when given, then receives why (code page 932, as
// CToolWindow::GetOpenFailure words it: "no display (...)"), and stays empty for a cancel.
bool PickToolPath(const CToolPickRequest& request, std::string& enginePath, std::string* noPicker = nullptr);

using ToolPickResponder = std::function<bool(const CToolPickRequest&, std::string& enginePath)>;
// Installs a responder that answers every picker instead of the user; returns the previous one.
// An empty function restores the real picker.
ToolPickResponder SetToolPickResponder(ToolPickResponder responder);

// name against one wildcard pattern, without regard to ASCII case; a pattern list separated by
// ";" matches when one of them does. Bytes (code page 932 or UTF-8 alike).
bool MatchToolNameFilter(std::string_view name, std::string_view patterns);
