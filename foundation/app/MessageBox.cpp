#include "foundation/app/MessageBox.h"

#include "foundation/app/AppManager.h"
#include "foundation/app/AppObject.h"
#include "foundation/app/ModalMessagePump.h"
#include "platform/window/MessageBox.h"

namespace {

int ShowOverMyWindow(CMessageBoxRequest request)
{
    CAppObject* app = CAppManager::GetMyApp();
    if (!app)
        return ShowPlatformMessageBox(request);
    CWindow& window = app->GetWindow();
    request.parent = window.GetHandle();
    const bool wasShown = window.IsCursorShown();
    window.SetCursorVisible(true);
    const int answer = ShowPlatformMessageBox(request);
    window.SetCursorVisible(wasShown);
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
    request.betweenFrames = [&pump] { pump.Turn(); };
    ShowOverMyWindow(std::move(request));
}

void ShowErrorMessage(const std::string& caption, const std::string& text)
{
    CMessageBoxRequest request;
    request.caption = caption;
    request.text = text;
    request.kind = QMessageBoxKind::Error;
    ShowOverMyWindow(std::move(request));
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
