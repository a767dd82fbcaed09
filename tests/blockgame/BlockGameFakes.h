/*
 * Every fake except the host writes into one CallLog that the test owns and passes by reference,
 * so the log must outlive the fakes; the host logs nothing and answers from public fields the test
 * sets. CFakeBlockLayers creates a layer for a number the first time it is asked for it and gives
 * each layer a reference to the one PictureFiles map it owns. Pictures added to m_Files later are
 * therefore still seen by a layer's next LoadFile. A layer's pictures come only from LoadFile: a
 * generated ":…qan" definition yields one picture per "$CGF" line, and any other name yields one
 * picture.
 */
#pragma once
// Stand-ins for what the block game drives: layers that keep pictures in memory and log every
// operation but the pixel ones, a layer manager, the music and effect players, and the game
// core's host operations. Every fake writes to one shared log, e.g. "L6 LoadFile :MsgText.qst",
// "UpdateLayers", "PlayEffect 2", so a test reads the order of a scene's calls.
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "blockgame/links/BlockHost.h"
#include "blockgame/links/BlockLayers.h"
#include "blockgame/links/BlockSound.h"
#include "script/proxy/QProxyFiles.h"

using CallLog = std::vector<std::string>;

// A picture held in memory; a name that does not load gives 0 x 0 with no pixels.
struct FakePicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;   // 0xAARRGGBB, row-major

    static FakePicture Filled(int w, int h, std::uint32_t color)
    {
        // w * h is multiplied as int before the cast, so the caller must keep the area in range;
        // Picture caps it at 1 << 28.
        return FakePicture{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h), color)};
    }
    // No bounds check here: GetPixel and SetPixel test x and y first. Example: on a 400-wide
    // picture, (3, 2) is index 3 + 2 * 400 = 803.
    std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(x + y * width)]; }
};

// Picture files by full name, shared by the fake layers (what the disk would hold).
using PictureFiles = std::map<std::string, FakePicture>;

class CFakeBlockLayer : public IBlockLayer {
public:
    CFakeBlockLayer(int number, CallLog& log, const PictureFiles& files) : m_Number(number), m_Log(log), m_Files(files) {}

    void LoadFile(const std::string& name) override
    {
        Log("LoadFile " + name);
        m_Loaded = name;
        // Each load replaces every earlier picture, so picture indices restart at 0.
        m_Pictures.clear();
        // A definition needs both the leading ':' and the ".qan" end: ":Ball.qan" is read from the
        // in-memory files, while "Ball.qan" is looked up in the shared picture files.
        if (name.size() > 4 && name.substr(name.size() - 4) == ".qan" && name[0] == ':')
            LoadCgDefinition(name);
        else
            m_Pictures.push_back(Picture(name));
    }
    void DiscardPrepared() override { Log("DiscardPrepared"); }
    void SetPosition(int x, int y) override { Log("SetPosition " + Pair(x, y)); }
    // Size of picture 0; 0 x 0 when nothing loaded.
    void GetPictureSize(int* w, int* h) override
    {
        *w = m_Pictures.empty() ? 0 : m_Pictures[0].width;
        *h = m_Pictures.empty() ? 0 : m_Pictures[0].height;
    }
    // Hands out handle 0 whatever the count.
    int AddDrawHandles(int count) override
    {
        Log("AddDrawHandles " + std::to_string(count));
        return 0;
    }
    void SetAnime(int handle, int animation) override { Log("SetAnime " + Pair(handle, animation)); }
    void StartAnime(int handle, int animation) override { Log("StartAnime " + Pair(handle, animation)); }
    void PlayAnime(int handle) override { Log("PlayAnime " + std::to_string(handle)); }
    void SetCellPosition(int handle, int x, int y) override
    {
        Log("SetCellPosition " + std::to_string(handle) + " " + Pair(x, y));
    }
    void SetCellClip(int handle, const RECT* clip) override
    {
        // The clip is dereferenced, so callers must pass a rectangle.
        Log("SetCellClip " + std::to_string(handle) + " " + Pair(clip->left, clip->top) + " " + Pair(clip->right, clip->bottom));
    }
    void SetCellAlpha(int handle, int opacity) override { Log("SetCellAlpha " + Pair(handle, opacity)); }
    // An unknown picture or a point outside it reads as 0, which is alpha 0 in the 0xAARRGGBB
    // layout.
    std::uint32_t GetPixel(int picture, int x, int y) override
    {
        FakePicture* p = Find(picture);
        return p && x >= 0 && y >= 0 && x < p->width && y < p->height ? p->At(x, y) : 0;
    }
    // Writes outside the picture are dropped.
    void SetPixel(int picture, int x, int y, std::uint32_t color) override
    {
        FakePicture* p = Find(picture);
        if (p && x >= 0 && y >= 0 && x < p->width && y < p->height)
            p->At(x, y) = color;
    }
    void FillPictureRect(int picture, int left, int top, int right, int bottom, std::uint32_t color) override
    {
        Log("FillPictureRect " + std::to_string(picture) + " " + Pair(left, top) + " " + Pair(right, bottom) + " " +
            std::to_string(color));
    }
    void CopyPictureRect(int source, const RECT* r, int target, int x, int y) override
    {
        Log("CopyPictureRect " + std::to_string(source) + " " + Pair(r->left, r->top) + " " + Pair(r->right, r->bottom) +
            " " + std::to_string(target) + " " + Pair(x, y));
    }
    // Unlike GetPictureSize, this takes a picture index; an index outside the loaded pictures
    // gives 0 x 0.
    void GetCgSize(int picture, int* w, int* h) override
    {
        FakePicture* p = Find(picture);
        *w = p ? p->width : 0;
        *h = p ? p->height : 0;
    }
    void RefreshStrings() override { Log("RefreshStrings"); }
    void SetStringPosition(int index, int x, int y) override
    {
        Log("SetStringPosition " + std::to_string(index) + " " + Pair(x, y));
    }
    void SetStringVisible(int index, bool on) override { Log("SetStringVisible " + Pair(index, on ? 1 : 0)); }
    // Every string measures 200 x 40, whatever its index.
    void GetStringExtent(int, int* w, int* h) override
    {
        *w = 200;
        *h = 40;
    }

    // Public so tests can read or seed pixels; null for an index outside the loaded pictures.
    FakePicture* Find(int picture)
    {
        return picture >= 0 && picture < static_cast<int>(m_Pictures.size()) ? &m_Pictures[static_cast<std::size_t>(picture)]
                                                                              : nullptr;
    }
    const std::string& Loaded() const { return m_Loaded; }

private:
    static std::string Pair(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }
    // Example: layer 6 logging "LoadFile :MsgText.qst" writes "L6 LoadFile :MsgText.qst".
    void Log(const std::string& text) { m_Log.push_back('L' + std::to_string(m_Number) + " " + text); }

    // A plain picture "<W*H:...>" blank at its size (none for a size no surface takes, as on
    // the real layers); a file from the shared files; else none.
    FakePicture Picture(const std::string& name) const
    {
        if (name.size() > 2 && name[0] == '<') {
            int w = 0, h = 0;
            // Example: "<640*480:...>" gives a 640 x 480 picture of 0, while "<40000*10>" or
            // "<0*5>" gives the empty picture. The 64-bit product keeps the area test itself from
            // overflowing: 32767 * 32767 = 1073676289 is over 268435456 and is refused.
            if (std::sscanf(name.c_str(), "<%d*%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 32767 && h <= 32767 &&
                std::int64_t{w} * h <= (std::int64_t{1} << 28))
                return FakePicture::Filled(w, h, 0);
            return FakePicture{};
        }
        auto it = m_Files.find(name);
        // The found picture is returned by value, so pixel writes on a layer never reach the
        // shared files.
        return it != m_Files.end() ? it->second : FakePicture{};
    }
    // The "$CGF" pictures of a generated definition, in order; quotes undoubled.
    void LoadCgDefinition(const std::string& name)
    {
        const std::int32_t index = g_ProxyFiles.Find(name);
        // No such file leaves the layer with no pictures.
        if (index < 0)
            return;
        for (const std::string& line : g_ProxyFiles.GetFile(index).Lines) {
            // Only lines that begin exactly with $CGF = " count; the value starts at offset 8,
            // just past that prefix.
            if (line.rfind("$CGF = \"", 0) != 0)
                continue;
            std::string value;
            // Stops before the last character, the closing quote. A doubled quote adds one quote
            // and skips the second: $CGF = "a""b" gives a"b.
            for (std::size_t i = 8; i + 1 < line.size(); ++i) {
                value += line[i];
                if (line[i] == '"')
                    ++i;
            }
            m_Pictures.push_back(Picture(value));
        }
    }

    int m_Number;
    CallLog& m_Log;
    const PictureFiles& m_Files;
    std::string m_Loaded;
    std::vector<FakePicture> m_Pictures;
};

class CFakeBlockLayers : public IBlockLayers {
public:
    explicit CFakeBlockLayers(CallLog& log) : m_Log(log) {}

    IBlockLayer& Layer(int n) override { return Fake(n); }
    CFakeBlockLayer& Fake(int n)
    {
        // operator[] inserts an empty slot for a new number, so the first call creates the layer.
        // Later calls return the same object, and references stay valid because map nodes do not
        // move.
        std::unique_ptr<CFakeBlockLayer>& layer = m_Layers[n];
        if (!layer)
            layer = std::make_unique<CFakeBlockLayer>(n, m_Log, m_Files);
        return *layer;
    }
    bool IsIdle() override { return m_Idle; }
    void DiscardAllPrepared() override { m_Log.push_back("DiscardAllPrepared"); }
    void UpdateLayers() override { m_Log.push_back("UpdateLayers"); }
    void SetScreenTransition(int method, int speed) override
    {
        m_Log.push_back("ScreenTransition " + std::to_string(method) + " " + std::to_string(speed));
    }
    void SetDialogTransition(int method, int speed) override
    {
        m_Log.push_back("DialogTransition " + std::to_string(method) + " " + std::to_string(speed));
    }
    void OpenDialog(const std::string& file, int x, int y, const std::string& message) override
    {
        m_Log.push_back("OpenDialog " + file + " " + std::to_string(x) + "," + std::to_string(y) + " " + message);
    }

    // Every layer of this manager holds a reference to this map, so it must not be replaced while
    // layers are in use.
    PictureFiles m_Files;
    bool m_Idle = true;

private:
    CallLog& m_Log;
    std::map<int, std::unique_ptr<CFakeBlockLayer>> m_Layers;
};

class CFakeBlockSound : public IBlockSound {
public:
    explicit CFakeBlockSound(CallLog& log) : m_Log(log) {}

    void StopMusic() override { m_Log.push_back("StopMusic"); }
    void PrepareMusic(const std::string& name) override { m_Log.push_back("PrepareMusic " + name); }
    void PlayMusic(bool loop) override { m_Log.push_back(loop ? "PlayMusic loop" : "PlayMusic once"); }
    void FadeOutMusic(int ms) override { m_Log.push_back("FadeOutMusic " + std::to_string(ms)); }
    void SetMusicFadeTime(int ms) override { m_Log.push_back("SetMusicFadeTime " + std::to_string(ms)); }
    void LoadEffects(const std::string& name) override { m_Log.push_back("LoadEffects " + name); }
    void ClearEffects() override { m_Log.push_back("ClearEffects"); }
    void PlayEffect(int n) override { m_Log.push_back("PlayEffect " + std::to_string(n)); }
    void StopEffect(int n) override { m_Log.push_back("StopEffect " + std::to_string(n)); }
    // Gives the same answer for every effect number.
    bool IsEffectPlaying(int) override { return m_EffectPlaying; }

    bool m_EffectPlaying = false;

private:
    CallLog& m_Log;
};

// Keeps its state only in public fields; nothing here writes to the call log.
class CFakeBlockHost : public IBlockHost {
public:
    bool IsDecidePushed() override { return m_Decide; }
    int GetMouseX() override { return m_MouseX; }
    bool IsAbortRequested() override { return m_Abort; }
    int GetLoadPercent() override { return m_LoadPercent; }
    // Only stored, so a test reads m_FixedStep to see the last setting.
    void SetFixedStep(bool on) override { m_FixedStep = on; }
    std::string GetGameFolder() override { return m_GameFolder; }
    void NoteStageLoad(bool loaded) override { m_StageLoads.push_back(loaded); }

    bool m_Decide = false;
    int m_MouseX = 0;
    bool m_Abort = false;
    int m_LoadPercent = 100;
    bool m_FixedStep = true;
    std::string m_GameFolder = "Game";
    std::vector<bool> m_StageLoads;  // what each NoteStageLoad said, in order
};

// The lines of an in-memory file, empty when there is none.
inline std::vector<std::string> ProxyLines(const std::string& name)
{
    const std::int32_t index = g_ProxyFiles.Find(name);
    // Returns the lines by value, so a later rewrite of the file leaves lines already taken
    // unchanged.
    return index < 0 ? std::vector<std::string>{} : g_ProxyFiles.GetFile(index).Lines;
}
