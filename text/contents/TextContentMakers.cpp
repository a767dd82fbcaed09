#include "text/contents/TextContentMakers.h"

#include <memory>

#include "layers/contents/ContentKinds.h"
#include "text/contents/QScreenStringContent.h"

namespace {
std::unique_ptr<QLayerContent> MakeScreenStrings() { return std::make_unique<QScreenStringContent>(); }
}

void RegisterTextContentMakers() { RegisterContentMaker(kContentScreenStrings, MakeScreenStrings); }
