/*
 * Turns the command line into one folder to pack and hands it to the packer, which reports through
 * an IPackReporter. CArchivistReporter maps messages onto tool message boxes and forwards progress
 * calls to a CProgressDialog it holds from OpenProgress until CloseProgress. Outside that span the
 * progress calls do nothing and CheckCancelButton is false.
 */
#include "tools/archivist/app/ArchivistApp.h"

#include "platform/fs/HostFile.h"
#include "platform/toolshell/ToolShell.h"
#include "tools/archivist/app/ProgressDialog.h"
#include "tools/archivist/packer/PackFolder.h"

namespace {

int Pack(const std::string& engineFolder, IPackReporter& reporter)
{
    // Any result other than kPacked counts as failed.
    return PackFolder(engineFolder, reporter) == PackResult::kPacked ? kArchivistDone : kArchivistFailed;
}

} // namespace

int RunArchivist(const std::vector<std::string>& arguments, IPackReporter& reporter)
{
    // More than one argument is refused before any is looked at, so nothing is packed.
    if (arguments.size() > 1) {
        reporter.ShowMessage("複数のフォルダをドラッグ＆ドロップすることはできません.", kErrorCaption,
                             PackMessageKind::kWarning);
        return kArchivistFailed;
    }
    if (arguments.empty()) {
        CToolPickRequest pick;
        pick.kind = QToolPickKind::Folder;
        pick.title = "Archivist フォルダ圧縮";
        pick.prompt = "圧縮するフォルダを選択してください.";
        std::string folder, noPicker;
        if (!PickToolPath(pick, folder, &noPicker)) {
            if (noPicker.empty())
                return kArchivistDone;  // cancelled: nothing to say
            // No display to choose on is no cancel: the user learns why nothing was packed.
            reporter.ShowMessage("ウィンドウを開けません: " + noPicker, kErrorCaption, PackMessageKind::kWarning);
            return kArchivistFailed;
        }
        return Pack(folder, reporter);
    }
    std::string argument = arguments[0];
    if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"')
        argument = argument.substr(1, argument.size() - 2);
    // Absolute and normalised: "." names the working folder itself, so its parent holds the
    // archive.
    std::string folder;
    // The && chain stops at the first failure, so an empty argument never reaches the conversion,
    // and a path that cannot be converted is never looked up on the host.
    const bool isFolder = !argument.empty() && ToolArgumentToEnginePath(argument, folder) &&
                          HostFileExists(folder, true) && !HostFileExists(folder, false);
    if (!isFolder) {
        reporter.ShowMessage("圧縮するフォルダをドラッグ＆ドロップしてください.", kErrorCaption,
                             PackMessageKind::kWarning);
        return kArchivistFailed;
    }
    return Pack(folder, reporter);
}

CArchivistReporter::CArchivistReporter() = default;
CArchivistReporter::~CArchivistReporter() = default;

bool CArchivistReporter::ShowMessage(const std::string& text, const std::string& caption, PackMessageKind kind)
{
    // Only the question offers a choice; every kind returns true only when the answer is OK, and
    // kInformation leaves the switch for the information box below.
    switch (kind) {
    case PackMessageKind::kWarning:
        return ShowToolMessage(text, caption, QMessageBoxKind::Warning) == kAnswerOk;
    case PackMessageKind::kQuestion:
        // The only question asks to replace an archive: without a display, the old one stays.
        return AskToolConfirmation(text, caption, QMessageBoxButtons::OkCancel, kAnswerOk, kAnswerCancel,
                                   "画面がないため確認できません. 既存のファイルはそのままにして終了します.") == kAnswerOk;
    case PackMessageKind::kInformation:
        break;
    }
    return ShowToolMessage(text, caption, QMessageBoxKind::Information) == kAnswerOk;
}

void CArchivistReporter::OpenProgress()
{
    // Replaces and destroys any dialog already held. When Create finds no display the dialog is
    // kept anyway, so Ctrl-C can still cancel through CheckCancelButton.
    m_Progress = std::make_unique<CProgressDialog>();
    m_Progress->Create();
}

void CArchivistReporter::SetRange(int low, int high)
{
    if (m_Progress)
        m_Progress->SetRange(low, high);
}

void CArchivistReporter::SetStatus(const std::string& text)
{
    if (m_Progress)
        m_Progress->SetStatus(text);
}

void CArchivistReporter::SetPos(int pos)
{
    if (m_Progress)
        m_Progress->SetPos(pos);
}

bool CArchivistReporter::CheckCancelButton()
{
    // Without a dialog there is nothing to cancel, so this is false.
    return m_Progress && m_Progress->CheckCancelButton();
}

void CArchivistReporter::CloseProgress()
{
    m_Progress.reset();
}
