#include "platform/toolshell/ToolText.h"
#include "platform/text/HostNameText.h"


std::string ToolUtf8(std::string_view cp932)
{
    // A NUL byte (a file may hold one inside a quoted value) ends the shown text: ImGui takes
    // texts as C strings, and a code point 0 would end a font's glyph ranges early.
    cp932 = cp932.substr(0, cp932.find('\0'));
    return EngineTextForDisplay(cp932);
}
