// The layer contents of the text subsystem, registered with the layer contents' makers.
#include <memory>

#include "layers/contents/ContentKinds.h"
#include "text/window/QQdgFile.h"
#include "text/window/QQtxFile.h"

namespace {
std::unique_ptr<QLayerContent> MakeTextWindow() { return std::make_unique<QQtxFile>(); }
std::unique_ptr<QLayerContent> MakeDialog() { return std::make_unique<QQdgFile>(); }
} // namespace

void RegisterTextWindowContents()
{
    RegisterContentMaker(kContentTextWindow, MakeTextWindow);
    RegisterContentMaker(kContentDialog, MakeDialog);
}
