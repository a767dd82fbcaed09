/*
 * Fake layer manager, layers and sound players that record the runner's operations as formatted
 * text lines in one shared CCallLog, so a test can compare the exact order of calls across all
 * services. The manager creates a layer on the first GetLayer for its number and keeps one past
 * the highest number asked as the used count; each layer prefixes its lines with its number.
 * Queries such as IsBusy, IsPlaying or FindLayerByKind are not recorded: they answer from public
 * members a test sets beforehand, as are the anime value and the hide list.
 */
#pragma once
// Recording stand-ins for the layer manager, its layers and the sound players: every
// operation appends one line such as "L3.SetCellPosition(2,10,20)" or "Bgm.Play(1)" to
// a shared call list, and the answers the runner asks for are plain members.
#include <cstdarg>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "script/links/LayerManagerLink.h"
#include "script/links/MusicPlayerLink.h"
#include "script/links/SoundEffectLink.h"

// Shared by all recorders in a test; one entry per operation, in call order.
class CCallLog {
public:
    // Formats into 512 bytes; vsnprintf cuts longer text to 511 bytes instead of writing past the
    // buffer, and the format attribute lets GCC and Clang check each call's arguments.
    void Add(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        char text[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        m_Calls.emplace_back(text);
    }
    // Public so tests can read and clear it between runs.
    std::vector<std::string> m_Calls;
};

// A layer that is its own content, active and shown alike: both record as "L<n>.".
class CRecordingLayer : public ILayerLink, public ILayerContentLink {
public:
    // Holds a reference to the log, which must outlive the layer.
    CRecordingLayer(int number, CCallLog& log) : m_Number(number), m_Log(log) {}

    void LoadFile(const std::string& name) override { Add("LoadFile(%s)", name.c_str()); }
    void DiscardPrepared() override { Add("DiscardPrepared()"); }
    ILayerContentLink& GetActiveContent() const override { return const_cast<CRecordingLayer&>(*this); }
    ILayerContentLink& GetShownContent() const override { return const_cast<CRecordingLayer&>(*this); }
    void EnableInput() override { Add("EnableInput()"); }
    void ShowText(const std::string& text, bool passed) override { Add("ShowText(%s,%d)", text.c_str(), passed); }
    void SetPosition(int x, int y) override { Add("SetPosition(%d,%d)", x, y); }
    // Logs the requested count and answers -1 for any count.
    int AddDrawHandles(int count) override
    {
        Add("AddDrawHandles(%d)", count);
        return -1;
    }
    void SetCellPosition(int h, int x, int y) override { Add("SetCellPosition(%d,%d,%d)", h, x, y); }
    void SetAnime(int h, int a) override { Add("SetAnime(%d,%d)", h, a); }
    void QueueAnime(int h, int a) override { Add("QueueAnime(%d,%d)", h, a); }
    void PlayAnime(int h) override { Add("PlayAnime(%d)", h); }
    void StopAnime(int h) override { Add("StopAnime(%d)", h); }
    // bool arguments print through %d as 0 or 1, as the expected lines show.
    void SetCellTrail(int h, int length, int fading, int delay, bool order) override
    {
        Add("SetCellTrail(%d,%d,%d,%d,%d)", h, length, fading, delay, order);
    }
    // Answers m_AnimeValue, which a test sets beforehand.
    QFixed GetAnimeValue(int h) override
    {
        Add("GetAnimeValue(%d)", h);
        return m_AnimeValue;
    }
    void SetButtonChecked(int b, bool on) override { Add("SetButtonChecked(%d,%d)", b, on); }
    void SetButtonEnabled(int b, bool on) override { Add("SetButtonEnabled(%d,%d)", b, on); }
    void SetButtonVisible(int b, bool on) override { Add("SetButtonVisible(%d,%d)", b, on); }
    void SetButtonDecides(int b, bool on) override { Add("SetButtonDecides(%d,%d)", b, on); }
    void SetDrawAnime(int d, int a) override { Add("SetDrawAnime(%d,%d)", d, a); }
    void RefreshStrings() override { Add("RefreshStrings()"); }
    void SetStringText(int i, const std::string& text) override { Add("SetStringText(%d,%s)", i, text.c_str()); }
    void SetStringPosition(int i, int x, int y) override { Add("SetStringPosition(%d,%d,%d)", i, x, y); }
    void SetStringVisible(int i, bool on) override { Add("SetStringVisible(%d,%d)", i, on); }
    void ShowFixedCounter(int i) override { Add("ShowFixedCounter(%d)", i); }
    void HideFixedCounter(int i) override { Add("HideFixedCounter(%d)", i); }
    // Cast to long long so the value matches %lld.
    void SetFixedCounterValue(int i, QFixed v) override { Add("SetFixedCounterValue(%d,%lld)", i, static_cast<long long>(v)); }
    void SetCounterFormat(int i, int f) override { Add("SetCounterFormat(%d,%d)", i, f); }
    void SetCounterPosition(int i, int x, int y) override { Add("SetCounterPosition(%d,%d,%d)", i, x, y); }
    void ShowCounter(int i) override { Add("ShowCounter(%d)", i); }
    void HideCounter(int i) override { Add("HideCounter(%d)", i); }
    void SetCounterValue(int i, QFixed v) override { Add("SetCounterValue(%d,%lld)", i, static_cast<long long>(v)); }
    void AddNumberDisplay(int f, int x, int y, QFixed v) override
    {
        Add("AddNumberDisplay(%d,%d,%d,%lld)", f, x, y, static_cast<long long>(v));
    }
    void AddMarkDisplay(int a, int x, int y) override { Add("AddMarkDisplay(%d,%d,%d)", a, x, y); }
    void ClearDisplays() override { Add("ClearDisplays()"); }
    void SetBarValue(int i, QFixed v) override { Add("SetBarValue(%d,%lld)", i, static_cast<long long>(v)); }
    void SetBarPosition(int i, int x, int y) override { Add("SetBarPosition(%d,%d,%d)", i, x, y); }
    void HideBar(int i) override { Add("HideBar(%d)", i); }

    // Returned by GetAnimeValue; tests overwrite it.
    QFixed m_AnimeValue = -100000000;

private:
    // Formats into 480 bytes, leaving room within the log's 512 for the "L<n>." prefix, at most 13
    // bytes for an int; the text goes through %s so a '%' in it is not read as a format.
    void Add(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        char text[480];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        m_Log.Add("L%d.%s", m_Number, text);
    }

    int m_Number;
    CCallLog& m_Log;
};

// Owns the recording layers and answers the runner's layer queries from members the test sets.
class CRecordingLayerBase : public ILayerManagerLink {
public:
    explicit CRecordingLayerBase(CCallLog& log) : m_Log(log) {}

    // The fake is strict: a number outside the table fails the test rather than indexing it.
    ILayerLink* GetLayer(int n) override
    {
        // An out-of-range number is logged like a call, so an unexpected request shows in the
        // compared list.
        if (n < 0 || n >= kLayerCount) {
            m_Log.Add("GetLayer out of range %d", n);
            return nullptr;
        }
        // Used count is one past the highest number ever asked, e.g. asking for 2 makes it 3;
        // GetUsedLayerCount reports it.
        m_Used = std::max(m_Used, n + 1);
        auto& layer = m_Layers[n];
        // Made on first use and kept, so values set on a layer stay for later calls.
        if (!layer)
            layer = std::make_unique<CRecordingLayer>(n, m_Log);
        return layer.get();
    }
    // Goes through GetLayer, so a test touching a layer also raises the used count.
    CRecordingLayer& Layer(int n) { return static_cast<CRecordingLayer&>(*GetLayer(n)); }
    int GetUsedLayerCount() const override { return m_Used; }
    int FindLayerByKind(int kind) override
    {
        // m_Kinds is ordered by layer number, so walking it backwards returns the highest-numbered
        // layer of that kind; -1 when none matches.
        for (auto it = m_Kinds.rbegin(); it != m_Kinds.rend(); ++it)
            if (it->second == kind)
                return it->first;
        return -1;
    }
    // Busy comes from m_Busy, while IsIdle always answers true.
    bool IsBusy() override { return m_Busy; }
    bool IsIdle() override { return true; }
    void DiscardAllPrepared() override { m_Log.Add("DiscardAllPrepared()"); }
    void UpdateLayers() override { m_Log.Add("UpdateLayers()"); }
    void SetScreenTransition(int m, int s) override { m_Log.Add("SetScreenTransition(%d,%d)", m, s); }
    void SetDialogTransition(int m, int s) override { m_Log.Add("SetDialogTransition(%d,%d)", m, s); }
    void AddLayerEffect(int layer, int kind, int apply, int release, int cycle, const std::vector<int>& options) override
    {
        m_Log.Add("AddLayerEffect(%d,%d,%d,%d,%d,[%s])", layer, kind, apply, release, cycle, Join(options).c_str());
    }
    void ApplyLayerEffects() override { m_Log.Add("ApplyLayerEffects()"); }
    void EndLayerEffects() override { m_Log.Add("EndLayerEffects()"); }
    void LoadCgMotion(const std::string& file) override { m_Log.Add("LoadCgMotion(%s)", file.c_str()); }
    void AddCgMotion(int mode, int time, const RECT& a, const RECT& b, int speed) override
    {
        // Rectangles print as {left,top,right,bottom}.
        m_Log.Add("AddCgMotion(%d,%d,{%d,%d,%d,%d},{%d,%d,%d,%d},%d)", mode, time, a.left, a.top, a.right, a.bottom,
                  b.left, b.top, b.right, b.bottom, speed);
    }
    void OpenDialog(const std::string& file, int x, int y, const std::string& message) override
    {
        m_Log.Add("OpenDialog(%s,%d,%d,%s)", file.c_str(), x, y, message.c_str());
    }
    void OpenButtonDialog(const std::string& file, int x, int y, const std::vector<int>& pairs) override
    {
        m_Log.Add("OpenButtonDialog(%s,%d,%d,[%s])", file.c_str(), x, y, Join(pairs).c_str());
    }
    void PlayMovie(const std::string& file, int setting, bool flag) override
    {
        m_Log.Add("PlayMovie(%s,%d,%d)", file.c_str(), setting, flag);
    }
    // Stored, not logged; tests read m_SystemHideLayer.
    void SetSystemHideLayers(std::vector<int> layers) override { m_SystemHideLayer = std::move(layers); }

    // Comma-separated decimal values with no spaces; an empty vector gives an empty string, so no
    // options print as "[]".
    static std::string Join(const std::vector<int>& values)
    {
        std::string text;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i)
                text += ',';
            text += std::to_string(values[i]);
        }
        return text;
    }

    std::map<int, int> m_Kinds;   // layer number -> kind of its shown content
    // Returned by IsBusy.
    bool m_Busy = false;
    std::vector<int> m_SystemHideLayer;

private:
    CCallLog& m_Log;
    // Filled only by GetLayer; each layer keeps one address while the map grows.
    std::map<int, std::unique_ptr<CRecordingLayer>> m_Layers;
    int m_Used = 0;
};

// Records "<prefix>.Op(args)"; the music and voice players share it.
class CRecordingPlayer : public IMusicPlayerLink {
public:
    // Stores the prefix pointer itself, so the text it points to must outlive the player.
    CRecordingPlayer(const char* prefix, CCallLog& log) : m_Prefix(prefix), m_Log(log) {}

    // Prepare and Play log and report success for any input.
    bool Prepare(const std::string& name) override
    {
        m_Log.Add("%s.Prepare(%s)", m_Prefix, name.c_str());
        return true;
    }
    bool Play(bool loop) override
    {
        m_Log.Add("%s.Play(%d)", m_Prefix, loop);
        return true;
    }
    void Stop() override { m_Log.Add("%s.Stop()", m_Prefix); }
    void FadeOut(int ms) override { m_Log.Add("%s.FadeOut(%d)", m_Prefix, ms); }
    // Queries are not logged; they answer from m_Playing and m_Waiting.
    bool IsPlaying() override { return m_Playing; }
    void SetWaitTime(int ms) override { m_Log.Add("%s.SetWaitTime(%d)", m_Prefix, ms); }
    void WaitForEnd(int ms) override { m_Log.Add("%s.WaitForEnd(%d)", m_Prefix, ms); }
    bool IsWaiting() override { return m_Waiting; }

    bool m_Playing = false;
    bool m_Waiting = false;

private:
    const char* m_Prefix;
    CCallLog& m_Log;
};

// Logs each sound-effect operation under the "Se." prefix; the presentation tests' trailing
// "Se.Play(9)" comes through here.
class CRecordingSoundEffects : public ISoundEffectLink {
public:
    explicit CRecordingSoundEffects(CCallLog& log) : m_Log(log) {}
    void Load(const std::string& name) override { m_Log.Add("Se.Load(%s)", name.c_str()); }
    void Play(int n) override { m_Log.Add("Se.Play(%d)", n); }
    void PlayLoop(int n) override { m_Log.Add("Se.PlayLoop(%d)", n); }
    void Stop(int n) override { m_Log.Add("Se.Stop(%d)", n); }
    void FadeOut(int n, int ms) override { m_Log.Add("Se.FadeOut(%d,%d)", n, ms); }

private:
    CCallLog& m_Log;
};
