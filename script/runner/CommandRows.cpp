// The one list of script commands: each row names a command, gives the signature its
// arguments are compiled by and says who carries it out (for the runner: its handler). A new
// command is one row here and its handler.
#include "script/compiler/QCommandTable.h"
#include "script/runner/QScriptRunner.h"

namespace {

using R = QScriptRunner;

constexpr QCommandRow RunByCellAnimator(std::string_view entry) { return {entry, nullptr, QCommandServer::CellAnimator}; }
constexpr QCommandRow ReadWithDeclarations(std::string_view entry) { return {entry, nullptr, QCommandServer::Declarations}; }
constexpr QCommandRow CarriedOutByNobody(std::string_view entry) { return {entry, nullptr, QCommandServer::None}; }

}  // namespace

std::span<const QCommandRow> CommandRows()
{
    // Member pointers to the runner's private handlers: CommandRows is its friend.
    static constexpr QCommandRow kRows[] = {
        // control, variables, waits, sub-routines
        {"@CFM A.", &R::CmdCFM},
        {"@CDF a.", &R::CmdCDF},
        {"@CSA aNN.", &R::CmdCSA},
        {"@CSS aN.", &R::CmdCSS},
        {"@CIF NS", &R::CmdCIF},
        {"@CJP S", &R::CmdCJP},
        {"@CJC NS.", &R::CmdCJC},
        {"@CJS NS.", &R::CmdCJS},
        {"@CED ", &R::CmdCED},
        {"@CWT N", &R::CmdCWT},
        {"@CCW ", &R::CmdCCW},
        {"@CCT N", &R::CmdCCT},
        {"@CLS n", &R::CmdCLS},
        {"@CWC S", &R::CmdCWC},
        {"@FRD nN", &R::CmdFRD},
        {"@CIT S", &R::CmdCIT},
        {"@CIE ", &R::CmdCIE},
        {"@CIP A.", &R::CmdCIP},
        {"@CIR n", &R::CmdCIR},
        {"@CSM SSN", &R::CmdCSM},
        {"@CSJ S", &R::CmdCSJ},
        {"@CSE ", &R::CmdCSE},
        {"@CSD ", &R::CmdCSD},
        {"@SBC SA.", &R::CmdSBC},
        {"@SBRA.", &R::CmdSBR},
        {"@SBAa.", &R::CmdSBA},
        {"@SBGa.", &R::CmdSBG},
        // variable declarations: read by the game core from its declaration file (with "@CDF")
        ReadWithDeclarations("@CDW a."),
        ReadWithDeclarations("@CDG a."),
        // layers
        {"@LLD NS", &R::CmdLLD},
        {"@LLP NNNS", &R::CmdLLP},
        {"@LCL N", &R::CmdLCL},
        {"@LCA ", &R::CmdLCA},
        {"@LUD ", &R::CmdLUD},
        {"@LUT NN", &R::CmdLUT},
        {"@LFA NNNN.", &R::CmdLFA},
        {"@LFS ", &R::CmdLFS},
        {"@LFE ", &R::CmdLFE},
        {"@LPA NNNNNNNNNNN", &R::CmdLPA},
        {"@LPG S", &R::CmdLPG},
        {"@LSH N.", &R::CmdLSH},
        {"@LDG NNSS", &R::CmdLDG},
        {"@LDB NNSN.", &R::CmdLDB},
        {"@LDT NN", &R::CmdLDT},
        // animations on layers
        {"@ANC NNNNN", &R::CmdANC},
        {"@ANB NNNNNNNNN", &R::CmdANB},
        {"@ANL NNNN", &R::CmdANL},
        {"@ANP NN", &R::CmdANP},
        {"@ANS NN", &R::CmdANS},
        {"@AND NN", &R::CmdAND},
        {"@ANV NNn", &R::CmdANV},
        // cell animations: run by the cell animator (which also runs "@CFM", "@CDF", "@CJP", "@CIF", "@CED" and "@CWT")
        RunByCellAnimator("@CCP "),
        RunByCellAnimator("@ALP "),
        RunByCellAnimator("@ADR NNN."),
        RunByCellAnimator("@ADA NNNN."),
        RunByCellAnimator("@ADB N."),
        RunByCellAnimator("@AERN."),
        RunByCellAnimator("@ACS N"),
        RunByCellAnimator("@AES NN"),
        // buttons
        {"@BSW ", &R::CmdBSW},
        {"@BCO NNN", &R::CmdBCO},
        {"@BCE NNN", &R::CmdBCE},
        {"@BCH NNN", &R::CmdBCH},
        {"@BCR NNN", &R::CmdBCR},
        {"@BCP NNN", &R::CmdBCP},
        // text windows
        {"@TUD ", &R::CmdTUD},
        {"@TCT NNS", &R::CmdTCT},
        {"@TCP NNNN", &R::CmdTCP},
        {"@TCV NNN", &R::CmdTCV},
        // counters and on-screen numbers
        {"@NSS NN", &R::CmdNSS},
        {"@NSH NN", &R::CmdNSH},
        {"@NSV NNN", &R::CmdNSV},
        {"@NCC NNNNN", &R::CmdNCC},
        {"@NCS NN", &R::CmdNCS},
        {"@NCH NN", &R::CmdNCH},
        {"@NCV NNN", &R::CmdNCV},
        {"@NDS NNNNN", &R::CmdNDS},
        {"@NDM NNNN", &R::CmdNDM},
        {"@NDD N", &R::CmdNDD},
        // progress bars
        {"@PBV NNN", &R::CmdPBV},
        {"@PBS NNNN", &R::CmdPBS},
        {"@PBH NN", &R::CmdPBH},
        // files, data, settings, menu, movie
        {"@FDF SN", &R::CmdFDF},
        {"@FDN a.", &R::CmdFDN},
        {"@FRA Sn", &R::CmdFRA},
        {"@FRS Ss", &R::CmdFRS},
        {"@FRN Sn", &R::CmdFRN},
        {"@FWS SS", &R::CmdFWS},
        {"@FWN SN", &R::CmdFWN},
        {"@MNF N", &R::CmdMNF},
        {"@MVP SNN", &R::CmdMVP},
        // music, voice, sound effects
        {"@SML S", &R::CmdSML},
        {"@SMD S", &R::CmdSMD},
        {"@SMP ", &R::CmdSMP},
        {"@SME ", &R::CmdSME},
        {"@SMS ", &R::CmdSMS},
        {"@SMF N", &R::CmdSMF},
        {"@SMY N", &R::CmdSMY},
        {"@SMW N", &R::CmdSMW},
        {"@SMI n", &R::CmdSMI},
        {"@SVL S", &R::CmdSVL},
        {"@SVD S", &R::CmdSVD},
        {"@SVP ", &R::CmdSVP},
        {"@SVE ", &R::CmdSVE},
        {"@SVS ", &R::CmdSVS},
        {"@SVF N", &R::CmdSVF},
        {"@SVY N", &R::CmdSVY},
        {"@SVW N", &R::CmdSVW},
        {"@SVI n", &R::CmdSVI},
        {"@SVN N.", &R::CmdSVN},
        {"@SEL S", &R::CmdSEL},
        {"@SEP N", &R::CmdSEP},
        {"@SEE N", &R::CmdSEE},
        {"@SES N", &R::CmdSES},
        {"@SEF NN", &R::CmdSEF},
        // mouse cursor, debug
        {"@MCL S", &R::CmdMCL},
        {"@MCH ", &R::CmdMCH},
        {"@MCS ", &R::CmdMCS},
        {"@EBP ", &R::CmdEBP},
        {"@EOP A.", &R::CmdEOP},
        // compiled, carried out by nobody
        CarriedOutByNobody("@CLR "),
        CarriedOutByNobody("@LTT N"),
        CarriedOutByNobody("@LTB N"),
        CarriedOutByNobody("@SEA "),
    };
    return kRows;
}
