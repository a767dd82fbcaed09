// The runner's handler table: one slot per command number, empty for commands that
// other interpreters handle (animation programs) and for unknown ones.
#include "script/runner/QScriptRunner.h"

namespace {

// Pairs a command's three letters with the member function that runs it; the slots array in
// InitCommandTable holds one row per handled command.
struct HandlerSlot {
    // The three letters plus the string literal's terminating null fill all four bytes. Only the
    // first three are passed to CommandNumber.
    char name[4];
    // A parameterless member of QScriptRunner; Run calls it as (this->*handler)() after evaluating
    // the line's arguments into the top entry.
    void (QScriptRunner::*handler)();
};

} // namespace

// Builds the dispatch table that Run indexes by a fetched line's command id. Each row's letters go
// through CommandNumber to get its slot. A command whose slot stays null, or whose id lies past
// the table, is passed over by Run with its arguments never evaluated. If two rows ever gave one
// number, the later row would win.
void QScriptRunner::InitCommandTable()
{
    // Member pointers to private handlers: the table is built inside the class's scope.
    const HandlerSlot slots[] = {
        {"CFM", &QScriptRunner::CmdCFM}, {"CED", &QScriptRunner::CmdCED}, {"CJP", &QScriptRunner::CmdCJP},
        {"CJC", &QScriptRunner::CmdCJC}, {"CJS", &QScriptRunner::CmdCJS}, {"CDF", &QScriptRunner::CmdCDF},
        {"CSA", &QScriptRunner::CmdCSA}, {"CSS", &QScriptRunner::CmdCSS}, {"CIF", &QScriptRunner::CmdCIF},
        {"CWT", &QScriptRunner::CmdCWT}, {"CCW", &QScriptRunner::CmdCCW}, {"CCT", &QScriptRunner::CmdCCT},
        {"CIT", &QScriptRunner::CmdCIT}, {"CIE", &QScriptRunner::CmdCIE}, {"CWC", &QScriptRunner::CmdCWC},
        {"CIP", &QScriptRunner::CmdCIP}, {"CIR", &QScriptRunner::CmdCIR}, {"CLS", &QScriptRunner::CmdCLS},
        {"CSM", &QScriptRunner::CmdCSM}, {"CSJ", &QScriptRunner::CmdCSJ}, {"CSE", &QScriptRunner::CmdCSE},
        {"CSD", &QScriptRunner::CmdCSD}, {"SBC", &QScriptRunner::CmdSBC}, {"SBR", &QScriptRunner::CmdSBR},
        {"SBA", &QScriptRunner::CmdSBA}, {"SBG", &QScriptRunner::CmdSBG}, {"FRD", &QScriptRunner::CmdFRD},
        {"LLD", &QScriptRunner::CmdLLD}, {"LLP", &QScriptRunner::CmdLLP}, {"LCL", &QScriptRunner::CmdLCL},
        {"LCA", &QScriptRunner::CmdLCA}, {"LUD", &QScriptRunner::CmdLUD}, {"LUT", &QScriptRunner::CmdLUT},
        {"LFA", &QScriptRunner::CmdLFA}, {"LFS", &QScriptRunner::CmdLFS}, {"LFE", &QScriptRunner::CmdLFE},
        {"LPG", &QScriptRunner::CmdLPG}, {"LPA", &QScriptRunner::CmdLPA}, {"LSH", &QScriptRunner::CmdLSH},
        {"LDG", &QScriptRunner::CmdLDG}, {"LDB", &QScriptRunner::CmdLDB}, {"LDT", &QScriptRunner::CmdLDT},
        {"ANC", &QScriptRunner::CmdANC}, {"ANB", &QScriptRunner::CmdANB}, {"ANP", &QScriptRunner::CmdANP},
        {"ANS", &QScriptRunner::CmdANS}, {"AND", &QScriptRunner::CmdAND}, {"ANL", &QScriptRunner::CmdANL},
        {"ANV", &QScriptRunner::CmdANV}, {"BSW", &QScriptRunner::CmdBSW}, {"BCO", &QScriptRunner::CmdBCO},
        {"BCE", &QScriptRunner::CmdBCE}, {"BCH", &QScriptRunner::CmdBCH}, {"BCR", &QScriptRunner::CmdBCR},
        {"BCP", &QScriptRunner::CmdBCP}, {"TUD", &QScriptRunner::CmdTUD}, {"TCT", &QScriptRunner::CmdTCT},
        {"TCP", &QScriptRunner::CmdTCP}, {"TCV", &QScriptRunner::CmdTCV}, {"NSS", &QScriptRunner::CmdNSS},
        {"NSH", &QScriptRunner::CmdNSH}, {"NSV", &QScriptRunner::CmdNSV}, {"NCC", &QScriptRunner::CmdNCC},
        {"NCS", &QScriptRunner::CmdNCS}, {"NCH", &QScriptRunner::CmdNCH}, {"NCV", &QScriptRunner::CmdNCV},
        {"NDS", &QScriptRunner::CmdNDS}, {"NDM", &QScriptRunner::CmdNDM}, {"NDD", &QScriptRunner::CmdNDD},
        {"PBV", &QScriptRunner::CmdPBV}, {"PBS", &QScriptRunner::CmdPBS}, {"PBH", &QScriptRunner::CmdPBH},
        {"FWN", &QScriptRunner::CmdFWN}, {"FWS", &QScriptRunner::CmdFWS}, {"FRN", &QScriptRunner::CmdFRN},
        {"FRS", &QScriptRunner::CmdFRS}, {"MNF", &QScriptRunner::CmdMNF}, {"MVP", &QScriptRunner::CmdMVP},
        {"FDF", &QScriptRunner::CmdFDF}, {"FDN", &QScriptRunner::CmdFDN}, {"FRA", &QScriptRunner::CmdFRA},
        {"SML", &QScriptRunner::CmdSML}, {"SMD", &QScriptRunner::CmdSMD}, {"SMP", &QScriptRunner::CmdSMP},
        {"SME", &QScriptRunner::CmdSME}, {"SMS", &QScriptRunner::CmdSMS}, {"SMF", &QScriptRunner::CmdSMF},
        {"SMY", &QScriptRunner::CmdSMY}, {"SMW", &QScriptRunner::CmdSMW}, {"SMI", &QScriptRunner::CmdSMI},
        {"SVL", &QScriptRunner::CmdSVL}, {"SVD", &QScriptRunner::CmdSVD}, {"SVP", &QScriptRunner::CmdSVP},
        {"SVE", &QScriptRunner::CmdSVE}, {"SVS", &QScriptRunner::CmdSVS}, {"SVF", &QScriptRunner::CmdSVF},
        {"SVY", &QScriptRunner::CmdSVY}, {"SVW", &QScriptRunner::CmdSVW}, {"SVI", &QScriptRunner::CmdSVI},
        {"SVN", &QScriptRunner::CmdSVN}, {"SEL", &QScriptRunner::CmdSEL}, {"SEP", &QScriptRunner::CmdSEP},
        {"SEE", &QScriptRunner::CmdSEE}, {"SES", &QScriptRunner::CmdSES}, {"SEF", &QScriptRunner::CmdSEF},
        {"MCL", &QScriptRunner::CmdMCL}, {"MCH", &QScriptRunner::CmdMCH}, {"MCS", &QScriptRunner::CmdMCS},
        {"EBP", &QScriptRunner::CmdEBP}, {"EOP", &QScriptRunner::CmdEOP},
    };
    // Resizes the table to kCommandCount null slots and drops any handlers from an earlier call,
    // so every command absent from slots is left empty.
    m_CommandTable.assign(kCommandCount, nullptr);
    // There is no bounds check here, so every listed name must give a CommandNumber below
    // kCommandCount.
    for (const HandlerSlot& slot : slots)
        m_CommandTable[static_cast<std::size_t>(CommandNumber(slot.name[0], slot.name[1], slot.name[2]))] = slot.handler;
}
