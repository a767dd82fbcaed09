#pragma once
// Loading the block game's keys of a project file into the forms' values, and saving them
// back: the thirteen key operations are applied to one line list that is written once.
#include <string>

#include "tools/blocktuner/lines/ProjectLines.h"
#include "tools/blocktuner/settings/BlockSettings.h"

// Reads the keys; a missing key leaves its edits as they are, its check box off. A file that
// cannot be read behaves as one without keys (the result says which it was).
QLinesRead LoadSettings(const std::string& path, QBlockSettings& settings);

struct QSaveResult {
    enum Outcome {
        kSaved,
        kInvalid,      // a number is out of range: nothing written
        kWriteFailed,  // the file could not be read or rewritten: it is as it was
    };
    Outcome m_Outcome = kSaved;
    std::string m_Message;  // kInvalid: the range message; kWriteFailed: kWriteFailedMessage and
                            // on a line of its own why (the system's reason, "File too large")
    QForm m_Form = QForm::kMain;  // kInvalid: the edit that gets the focus
    QEdit m_Edit = QEdit::kBallCount;
};

// Checks every number the save writes, in the order it writes them (the Easy and Hard values
// only when their boxes are on), then rewrites the file once.
QSaveResult SaveSettings(const std::string& path, const QBlockSettings& settings);
