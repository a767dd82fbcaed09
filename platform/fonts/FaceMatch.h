#pragma once
// Which installed font file a face name of the game names.
#include <optional>
#include <string>
#include <string_view>

struct FaceFile {
    std::string path;     // host path of the font file
    int index = 0;        // face index inside the file (collections)
    std::string family;   // the family found, UTF-8
};

// The face for a name (CP932 bytes, as games write it):
// - the usual Windows Japanese faces map to the IPA faces: "ＭＳ ゴシック" to IPAGothic,
//   "ＭＳ 明朝" to IPAMincho, the proportional "Ｐ" forms to IPAPGothic and IPAPMincho
//   (blanks, letter case and full-width Latin letters do not matter);
// - any other name is asked of fontconfig for Japanese text, and its answer is taken when
//   it has kana and kanji (fontconfig answers something for every name, often a face
//   without Japanese);
// - else IPAGothic.
// Empty when not even IPAGothic is installed.
std::optional<FaceFile> MatchFace(std::string_view cp932Name);
