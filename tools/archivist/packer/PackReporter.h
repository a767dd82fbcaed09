#pragma once
// What the folder packer shows the user: message boxes and a progress dialog with a Cancel
// button. The program backs it with real dialogs; tests fake it.
#include <string>

// The caption of every error box.
inline constexpr char kErrorCaption[] = "エラー";

enum class PackMessageKind {
    kWarning,      // OK button, warning icon
    kQuestion,     // OK and Cancel buttons, question icon
    kInformation,  // OK button, information icon
};

class IPackReporter {
public:
    virtual ~IPackReporter() = default;
    // Shows a message box without owner (texts are code page 932); true when OK was chosen.
    virtual bool ShowMessage(const std::string& text, const std::string& caption, PackMessageKind kind) = 0;
    // The progress dialog: created, then range, status and position; destroyed at the end.
    virtual void OpenProgress() = 0;
    virtual void SetRange(int low, int high) = 0;
    virtual void SetStatus(const std::string& text) = 0;
    virtual void SetPos(int pos) = 0;
    // True once Cancel has been pressed.
    virtual bool CheckCancelButton() = 0;
    virtual void CloseProgress() = 0;
};
