/*
 * Shows platform message boxes parented to the calling thread's application window, with the
 * cursor forced visible while a box is open. Every box goes through ShowOverMyWindow, which fills
 * in the parent and returns the platform's answer. Boxes from ShowErrorMessage are counted in an
 * atomic, so any thread may show one.
 */
#include "foundation/app/MessageBox.h"

#include "foundation/app/AppManager.h"
#include "foundation/app/AppObject.h"
#include "foundation/app/ModalMessagePump.h"
#include "platform/dialog/MessageBox.h"

#include <atomic>

void RunOverMyWindow(const std::function<void(WindowHandle parent)>& show)
{
    CAppObject* app = CAppManager::GetMyApp();
    // A thread without a registered application shows the box unparented and leaves the cursor
    // alone.
    if (!app) {
        show(nullptr);
        return;
    }
    CWindow& window = app->GetWindow();
    const bool wasShown = window.IsCursorShown();
    window.SetCursorVisible(true);
    show(window.GetHandle());
    window.SetCursorVisible(wasShown);
}

namespace {

std::atomic<int> g_ErrorMessages{0};

int ShowOverMyWindow(CMessageBoxRequest request)
{
    int answer = 0;
    RunOverMyWindow([&](WindowHandle parent) {
        // A null parent leaves the request's own parent field as it was.
        if (parent)
            request.parent = parent;
        answer = ShowPlatformMessageBox(request);
    });
    return answer;
}

} // namespace

void ShowMessageBox(const std::string& caption, const std::string& text)
{
    CMessageBoxRequest request;
    request.caption = caption;
    request.text = text;
    ShowOverMyWindow(std::move(request));
}

void ShowMessageBoxFromPump(const std::string& caption, const std::string& text)
{
    CModalMessagePump pump;
    CMessageBoxRequest request;
    request.caption = caption;
    request.text = text;
    // The pump lives until this function returns, after the box has closed, so its destructor
    // reposts the held messages only then.
    request.betweenFrames = [&pump] { pump.Turn(); };
    ShowOverMyWindow(std::move(request));
}

void ShowErrorMessage(const std::string& caption, const std::string& text)
{
    CMessageBoxRequest request;
    request.caption = caption;
    request.text = text;
    request.kind = QMessageBoxKind::Error;
    ++g_ErrorMessages;
    ShowOverMyWindow(std::move(request));
}

void ShowNonFatalError(const std::string& caption, const std::string& text)
{
    CMessageBoxRequest request;
    request.caption = caption;
    request.text = text;
    // Same box as ShowErrorMessage, but it does not add to the count.
    request.kind = QMessageBoxKind::Error;
    ShowOverMyWindow(std::move(request));
}

int CountErrorMessages()
{
    return g_ErrorMessages.load();
}

bool AskYesNo(const std::string& caption, const std::string& text, bool defaultYes)
{
    CMessageBoxRequest request;
    request.caption = caption;
    request.text = text;
    request.buttons = QMessageBoxButtons::YesNo;
    request.kind = QMessageBoxKind::Question;
    request.defaultAnswer = defaultYes ? kAnswerYes : kAnswerNo;
    return ShowOverMyWindow(std::move(request)) == kAnswerYes;
}
