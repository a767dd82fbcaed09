/*
 * Keeps one FreeType library and a cache of opened faces for the whole process. Library() creates
 * both on first use, and they are freed at exit; OpenFace reads and fills the cache.
 */
#include "platform/fonts/FontFaces.h"

#include <map>
#include <utility>

namespace {

struct FontLibrary {
    FontLibrary()
    {
        if (FT_Init_FreeType(&library) != 0)
            library = nullptr;
    }
    ~FontLibrary()
    {
        for (auto& [key, face] : faces) {
            if (face)
                FT_Done_Face(face);
        }
        if (library)
            FT_Done_FreeType(library);
    }

    std::mutex mutex;
    FT_Library library = nullptr;
    std::map<std::pair<std::string, int>, FT_Face> faces;   // null: the file failed
};

FontLibrary& Library()
{
    static FontLibrary library;
    return library;
}

} // namespace

std::unique_lock<std::mutex> FontLock()
{
    return std::unique_lock(Library().mutex);
}

FT_Face OpenFace(const std::string& path, int index)
{
    FontLibrary& lib = Library();
    auto key = std::make_pair(path, index);
    auto it = lib.faces.find(key);
    if (it != lib.faces.end())
        return it->second;
    FT_Face face = nullptr;
    if (!lib.library || FT_New_Face(lib.library, path.c_str(), index, &face) != 0) {
        face = nullptr;
    } else if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0 || face->ascender - face->descender <= 0) {
        FT_Done_Face(face);
        face = nullptr;
    }
    lib.faces.emplace(key, face);
    return face;
}
