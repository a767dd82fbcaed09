#pragma once
// The installed font families a player may choose for Japanese text.
#include <string>
#include <vector>

// The families of the installed outline fonts that cover Japanese, in fontconfig's order, each
// once, named by its Japanese name where the font has one (else its first name) and converted
// to code page 932; a name with no code page 932 form is left out.
std::vector<std::string> ListJapaneseFontFamilies();
