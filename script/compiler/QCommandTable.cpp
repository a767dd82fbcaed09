#include "script/compiler/QCommandTable.h"

#include <cstring>

namespace {

// Every command with its signature; the list ends at the entry that begins with '-'.
constexpr const char* kCommandList[] = {
    // control, variables, waits, sub-routines
    "@CFM A.", "@CDF a.", "@CSA aNN.", "@CSS aN.", "@CIF NS", "@CJP S", "@CJC NS.", "@CJS NS.",
    "@CED ", "@CWT N", "@CCW ", "@CCT N", "@CLS n", "@CWC S", "@FRD nN", "@CIT S", "@CIE ",
    "@CIP A.", "@CIR n", "@CSM SSN", "@CSJ S", "@CSE ", "@CSD ", "@SBC SA.", "@SBRA.", "@SBAa.",
    "@SBGa.",
    // variable declarations of the project file
    "@CDW a.", "@CDG a.",
    // layers
    "@LLD NS", "@LLP NNNS", "@LCL N", "@LCA ", "@LUD ", "@LUT NN", "@LFA NNNN.", "@LFS ",
    "@LFE ", "@LPA NNNNNNNNNNN", "@LPG S", "@LSH N.", "@LDG NNSS", "@LDB NNSN.", "@LDT NN",
    // animations on layers
    "@ANC NNNNN", "@ANB NNNNNNNNN", "@ANL NNNN", "@ANP NN", "@ANS NN", "@AND NN", "@ANV NNn",
    // cell animations
    "@CCP ", "@ALP ", "@ADR NNN.", "@ADA NNNN.", "@ADB N.", "@AERN.", "@ACS N", "@AES NN",
    // buttons
    "@BSW ", "@BCO NNN", "@BCE NNN", "@BCH NNN", "@BCR NNN", "@BCP NNN",
    // text windows
    "@TUD ", "@TCT NNS", "@TCP NNNN", "@TCV NNN",
    // counters and on-screen numbers
    "@NSS NN", "@NSH NN", "@NSV NNN", "@NCC NNNNN", "@NCS NN", "@NCH NN", "@NCV NNN",
    "@NDS NNNNN", "@NDM NNNN", "@NDD N",
    // progress bars
    "@PBV NNN", "@PBS NNNN", "@PBH NN",
    // files, data, settings, menu, movie
    "@FDF SN", "@FDN a.", "@FRA Sn", "@FRS Ss", "@FRN Sn", "@FWS SS", "@FWN SN", "@MNF N",
    "@MVP SNN",
    // music, voice, sound effects
    "@SML S", "@SMD S", "@SMP ", "@SME ", "@SMS ", "@SMF N", "@SMY N", "@SMW N", "@SMI n",
    "@SVL S", "@SVD S", "@SVP ", "@SVE ", "@SVS ", "@SVF N", "@SVY N", "@SVW N", "@SVI n",
    "@SVN N.", "@SEL S", "@SEP N", "@SEE N", "@SES N", "@SEF NN",
    // mouse cursor, debug
    "@MCL S", "@MCH ", "@MCS ", "@EBP ", "@EOP A.",
    // compiled, without a handler
    "@CLR ", "@LTT N", "@LTB N", "@SEA ",
    "---- ",
};

} // namespace

const QCommandTable g_CommandTable;

QCommandTable::QCommandTable()
{
    for (auto& cell : m_Signatures) {
        cell.fill(0);
        cell[0] = '-';
    }
    for (const char* entry : kCommandList) {
        if (entry[0] == '-')
            break;
        auto& cell = m_Signatures[static_cast<std::size_t>(CommandNumber(entry[1], entry[2], entry[3]))];
        cell.fill(0);
        const std::size_t length = std::strlen(entry);
        if (length > 5)
            std::memcpy(cell.data(), entry + 4, length - 4);   // at most 15 bytes
    }
    m_Precedence.fill(0);
    m_Precedence['`'] = 1;
    m_Precedence['^'] = 2;
    m_Precedence['M'] = 3;
    m_Precedence['*'] = m_Precedence['/'] = 4;
    m_Precedence['%'] = m_Precedence['\\'] = 5;
    m_Precedence['+'] = m_Precedence['-'] = 6;
    m_Precedence['<'] = m_Precedence['>'] = m_Precedence['G'] = m_Precedence['S'] = 7;
    m_Precedence['E'] = m_Precedence['N'] = 7;
    m_Precedence['&'] = m_Precedence['|'] = 8;
    m_Precedence['='] = 9;
}
