/*
 * Factory functions that each make one kind of text-subsystem layer content as a fresh object
 * owned by the caller.
 */
#include "text/contents/TextContentMakers.h"

#include <memory>

#include "layers/contents/ContentKinds.h"
#include "text/contents/QScreenStringContent.h"
#include "text/savepage/QQsvFile.h"
#include "text/window/QQdgFile.h"
#include "text/window/QQtxFile.h"

namespace {
std::unique_ptr<QLayerContent> MakeScreenStrings() { return std::make_unique<QScreenStringContent>(); }
std::unique_ptr<QLayerContent> MakeTextWindow() { return std::make_unique<QQtxFile>(); }
std::unique_ptr<QLayerContent> MakeDialog() { return std::make_unique<QQdgFile>(); }
std::unique_ptr<QLayerContent> MakeSavePage() { return std::make_unique<QQsvFile>(); }
} // namespace

// Ties the screen-string, text-window, dialog and save-page content kinds to their makers in the
// layers' content factory, so layers can create these contents by kind.
void RegisterTextContentMakers()
{
    RegisterContentMaker(kContentScreenStrings, MakeScreenStrings);
    RegisterContentMaker(kContentTextWindow, MakeTextWindow);
    RegisterContentMaker(kContentDialog, MakeDialog);
    RegisterContentMaker(kContentSavePage, MakeSavePage);
}
