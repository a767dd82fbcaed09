#pragma once
// Archivist's one job: pack the folder named on the command line, or chosen in the folder
// picker when there is no argument, into "<folder>.dat" beside it.
#include <memory>
#include <string>
#include <vector>

#include "tools/archivist/packer/PackReporter.h"

class CProgressDialog;

// What the job came to, also the process's exit status.
enum ArchivistExit : int {
    kArchivistDone = 0,   // archive written, or the picker was cancelled
    kArchivistFailed = 1, // a message told why nothing was written
};

// arguments: the command line without the program name, host paths relative to the working
// folder. Zero: the folder picker (no display to show it on: a message says why, and the job
// fails); one: that folder ("." is the working folder, packed into ../<its name>.dat); more:
// refused.
int RunArchivist(const std::vector<std::string>& arguments, IPackReporter& reporter);

// The real reporter: message boxes without owner and the progress window.
class CArchivistReporter : public IPackReporter {
public:
    CArchivistReporter();
    ~CArchivistReporter() override;

    bool ShowMessage(const std::string& text, const std::string& caption, PackMessageKind kind) override;
    void OpenProgress() override;
    void SetRange(int low, int high) override;
    void SetStatus(const std::string& text) override;
    void SetPos(int pos) override;
    bool CheckCancelButton() override;
    void CloseProgress() override;

private:
    std::unique_ptr<CProgressDialog> m_Progress;
};
