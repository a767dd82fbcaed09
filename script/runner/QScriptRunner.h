#pragma once
// Runs the game's script one frame at a time: honours the pending waits, then fetches
// and executes lines of the top call-stack entry until one stops the frame, the script
// ends, 999 lines of one entry have run, or the frame has fetched kFrameFetchCeiling lines
// in all. Command lines are dispatched by their command number through the handlers of the
// command rows (CommandRows.cpp); text lines go to the top-most text window.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/serialize/SaveParticipant.h"
#include "foundation/types/QValue.h"
#include "script/compiler/QCommandTable.h"
#include "script/data/QDataFileReader.h"
#include "script/runner/QScriptCallStack.h"

class ILayerContentLink;
class ILayerLink;
class ILayerManagerLink;
class IMusicPlayerLink;
class ISoundEffectLink;
class QInputState;
class QScope;
class QSerialize;
class QSystemCore;

// The game core's objects that the commands act on, through the operations the runner
// declares in script/links/; any may be null (its commands then do nothing, and its waits
// never hold). bgm and voice are the music and the voice player.
struct QScriptRunnerLinks {
    ILayerManagerLink* layers = nullptr;
    IMusicPlayerLink* bgm = nullptr;
    IMusicPlayerLink* voice = nullptr;
    ISoundEffectLink* soundEffects = nullptr;
    QInputState* input = nullptr;
};

class QScriptRunner : public ISaveParticipant {
public:
    // Lines one frame fetches across all entries: far above what sub-routine calls of a
    // real frame run, low enough that a call that recurses without waiting still lets the
    // frame end (and a quit request be served).
    static constexpr std::int32_t kFrameFetchCeiling = 100000;
    // Call-stack entries; a call beyond them reports its line and ends the script.
    static constexpr std::size_t kMaxCallDepth = 65536;

    // scope: the run-time variables, which outlive the runner.
    explicit QScriptRunner(QScope& scope, const QScriptRunnerLinks& links = {});
    // Empties the stack and leaves exactly one empty local scope.
    ~QScriptRunner();
    QScriptRunner(const QScriptRunner&) = delete;
    QScriptRunner& operator=(const QScriptRunner&) = delete;

    void SetLinks(const QScriptRunnerLinks& links) { m_Links = links; }

    // One frame; false when the running script has ended (or there is none).
    bool Run();
    // Empties the innermost local scope, then replaces the running script.
    void StartScript(std::string_view name);
    void CallSub(std::string_view file, std::string_view label, std::vector<QValue> values);
    void ReturnSub(std::vector<QValue> values);
    void ClearStack();

    // Groups "QSN", "SFL" and one "SCF" per stack entry; restoring them selects the data file
    // again and clears every wait.
    void Exchange(QSerialize& serializer) override;
    // Reads the same groups into fresh records, reading no script.
    void CheckSaved(QSerialize& serializer) const override;

    // The string of argument i of the running command; "" when the line gives none.
    std::string GetStringArg(std::size_t i);

    QScriptCallStack& GetCallStack() { return m_CallStack; }
    const QDataFileReader& GetDataFile() const { return m_DataFile; }

    // Saved ("QSN").
    std::string QdtFName;         // data file of "@FDF", empty: none
    std::int32_t QdtCallNum = -1; // its array (0-9), -1 none
    std::int32_t QdtCnt = 0;      // values "@FDN" has read since "@FDF"

    // Waits. m_WaitTime in milliseconds.
    std::int32_t m_WaitTime = 0;
    bool m_IsClickWait = false;
    bool m_IsLayerWait = false;
    bool m_IsMusicWait = false;
    bool m_IsVoiceWait = false;

private:
    using Handler = void (QScriptRunner::*)();
    // The command list names the handlers below.
    friend std::span<const QCommandRow> CommandRows();

    void InitCommandTable();
    void ShowTextLine(const std::string& text, bool passed);
    bool CheckWait();

    // Argument access for the handlers. Absent arguments read 0, "" or null.
    QScriptFile& Top() { return *m_CallStack.Top(); }
    std::size_t ArgCount() { return Top().Argument.size(); }
    QFixed FixedArg(std::size_t i);
    std::int32_t WholeArg(std::size_t i);
    bool TruthArg(std::size_t i) { return WholeArg(i) != 0; }
    const QValue* RefArg(std::size_t i);
    std::vector<int> WholeArgsFrom(std::size_t first);
    void StoreNumber(std::size_t i, QFixed value);
    void StoreWhole(std::size_t i, std::int64_t value) { StoreNumber(i, value * kFixedOne); }
    // Ends this frame's run after the command.
    void StopFrame() { Top().m_IsStop = true; }
    // Label targets move the cursor; any other target is a file for StartScript.
    void JumpTo(const std::string& target);
    // Layer of whole argument 0; null (after a report) outside 0-999 or without layers.
    ILayerLink* LayerArg();
    // The content that layer's commands address (its active content), null as LayerArg.
    ILayerContentLink* ContentArg();
    // "@SBA"/"@SBG": values into the referenced variables, pairwise.
    void TakeValues(const std::vector<QValue>& values, const char* numberIntoString, const char* stringIntoNumber);

    // Control, variable and sub-routine commands.
    void CmdCFM();
    void CmdCED();
    void CmdCJP();
    void CmdCJC();
    void CmdCJS();
    void CmdCDF();
    void CmdCSA();
    void CmdCSS();
    void CmdCIF();
    void CmdCWT();
    void CmdCCW();
    void CmdCCT();
    void CmdCIT();
    void CmdCIE();
    void CmdCWC();
    void CmdCIP();
    void CmdCIR();
    void CmdCLS();
    void CmdCSM();
    void CmdCSJ();
    void CmdCSE();
    void CmdCSD();
    void CmdSBC();
    void CmdSBR();
    void CmdSBA();
    void CmdSBG();
    void CmdFRD();

    // Layer manager commands.
    void CmdLLD();
    void CmdLLP();
    void CmdLCL();
    void CmdLCA();
    void CmdLUD();
    void CmdLUT();
    void CmdLFA();
    void CmdLFS();
    void CmdLFE();
    void CmdLPG();
    void CmdLPA();
    void CmdLSH();
    void CmdLDG();
    void CmdLDB();
    void CmdLDT();
    // Animations, buttons, strings, counters and bars of one layer.
    void CmdANC();
    void CmdANB();
    void CmdANP();
    void CmdANS();
    void CmdAND();
    void CmdANL();
    void CmdANV();
    void CmdBSW();
    void CmdBCO();
    void CmdBCE();
    void CmdBCH();
    void CmdBCR();
    void CmdBCP();
    void CmdTUD();
    void CmdTCT();
    void CmdTCP();
    void CmdTCV();
    void CmdNSS();
    void CmdNSH();
    void CmdNSV();
    void CmdNCC();
    void CmdNCS();
    void CmdNCH();
    void CmdNCV();
    void CmdNDS();
    void CmdNDM();
    void CmdNDD();
    void CmdPBV();
    void CmdPBS();
    void CmdPBH();

    // Settings, data files, menus and movies.
    void CmdFWN();
    void CmdFWS();
    void CmdFRN();
    void CmdFRS();
    void CmdMNF();
    void CmdMVP();
    void CmdFDF();
    void CmdFDN();
    void CmdFRA();
    // Music, voice and sound effects. The music ("@SM.") and voice ("@SV.") commands run one
    // operation on their player, waiting on their own flag.
    enum class PlayerOp {
        Prepare, PrepareAndLoop, PrepareAndPlayOnce, PlayOnce, PlayLoop, Stop, FadeOut, WaitTime, WaitForEnd, IsPlaying
    };
    void RunPlayerCommand(IMusicPlayerLink* player, bool& waitFlag, PlayerOp op);
    void CmdSML();
    void CmdSMD();
    void CmdSMP();
    void CmdSME();
    void CmdSMS();
    void CmdSMF();
    void CmdSMY();
    void CmdSMW();
    void CmdSMI();
    void CmdSVL();
    void CmdSVD();
    void CmdSVP();
    void CmdSVE();
    void CmdSVS();
    void CmdSVF();
    void CmdSVY();
    void CmdSVW();
    void CmdSVI();
    void CmdSVN();
    void CmdSEL();
    void CmdSEP();
    void CmdSEE();
    void CmdSES();
    void CmdSEF();
    // Cursor and debugging aids.
    void CmdMCL();
    void CmdMCH();
    void CmdMCS();
    void CmdEBP();
    void CmdEOP();

    QScope& m_Scope;
    QScriptRunnerLinks m_Links;
    QScriptCallStack m_CallStack;
    QDataFileReader m_DataFile;
    std::vector<Handler> m_CommandTable;   // kCommandCount slots, by command number
    std::int32_t m_RunningLine = -1;   // line index of the command being executed
};
