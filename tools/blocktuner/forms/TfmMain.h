#pragma once
// fmMain: BlockTuner's main form. It picks the project file (from the command line or the
// file picker), loads the block game's keys into its controls and saves them on request.
#include <optional>
#include <string>

#include "tools/blocktuner/forms/FormLoop.h"

class TfmMain {
public:
    // Runs the program with its first command-line argument, if any; the exit status.
    int Execute(const std::optional<std::string>& argument);

private:
    // Chooses the file and loads it; false when the program ends instead (a file named on the
    // command line is missing, the picker was cancelled or had no display, the file cannot be
    // read).
    bool FormShow(const std::optional<std::string>& argument);
    // Loads the file's keys; false (the refusal shown) when the file cannot be read.
    bool LoadSettings();
    void SaveSettings();
    void Frame(CToolUi& ui);
    void DesignGroup(CToolUi& ui);
    void OtherGroup(CToolUi& ui);
    void TitleGroup(CToolUi& ui);

    enum class QAction { kNone, kSave, kEasyMode, kHardMode };

    std::string SettingsPath;  // host path of the file being edited
    QBlockSettings m_Settings;
    std::string m_AboutText;   // mmAbout
    QFormRequests m_Requests;
    QAction m_Action = QAction::kNone;
    bool m_LoadRefused = false;  // the chosen file could not be read
    bool m_NoPicker = false;     // no display to show the picker on
};
