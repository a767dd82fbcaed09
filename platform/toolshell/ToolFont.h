#pragma once
// Platform-internal: the tools' font, IPA P Gothic (else IPA Gothic, else ImGui's own) at the
// tools' text size, with ImGui's Japanese ranges and the glyphs of the given UTF-8 texts.
#include <imgui.h>

#include <string>
#include <vector>

inline constexpr float kToolFontPixels = 14.0f;

class CToolFont {
public:
    // Adds the face to the current context's atlas; the object must live as long as the atlas.
    void AddTo(ImFontAtlas& atlas, const std::vector<std::string>& utf8Texts);

private:
    ImVector<ImWchar> m_Ranges;
};
