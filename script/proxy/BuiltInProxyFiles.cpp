// The eight files the runtime holds from start-up: the default script, two menu
// definitions, four dialog definitions and an empty animation. Every blank of
// these lines is part of the file.
#include "script/proxy/QProxyFiles.h"

#include <array>
#include <string>

namespace {

// "*" + name starts a file, "**" ends the list, anything else is a line of the
// file started last.
const char* const kMenuAndScriptFiles[] = {
    "*:Null.qan",
    "*:Default.qsn",
    "@CIP 100",
    "@CED",
    "*:Default.qmn",
    "$MNS = \"ﾌｧｲﾙ(&F)\",     \".終了(&Q)\"",
    "$MNS = \"画面表示(&V)\", \".ｳｨﾝﾄﾞｳ(&W)\", \".ﾌﾙｽｸﾘｰﾝ(&F)\"",
    "$MNS = \"ｻｳﾝﾄﾞ(&S)\",    \".ﾎﾞﾘｭｰﾑ(&V)...\"",
    "$MNS = \"ﾍﾙﾌﾟ(&H)\",     \".ﾍﾙﾌﾟ(&H)\", \".\", \".ﾎｰﾑﾍﾟｰｼﾞを表示(&U)\", \".ﾊﾞｰｼﾞｮﾝ情報(&U)\", \".\", \".ｼｽﾃﾑのﾊﾞｰｼﾞｮﾝ(&S)\"",
    "#MNF = 0,15,  0,22,23,  0,41,  0,51,0,52,53,0,54,",
    "*:Normal.qmn",
    "$MNS = \"ﾌｧｲﾙ(&F)\",     \".ﾛｰﾄﾞ(&L)\", \".ｾｰﾌﾞ(&L)\", \".\", \".終了(&Q)\"",
    "$MNS = \"画面表示(&V)\", \".ｳｨﾝﾄﾞｳ(&W)\", \".ﾌﾙｽｸﾘｰﾝ(&F)\"",
    "$MNS = \"文字表示(&M)\", \".表示速度(&S)...\", \".ﾌｫﾝﾄ(&F)...\", \".\", \".既読ﾒｯｾｰｼﾞをｽｷｯﾌﾟ(&P)\", \".ﾒｯｾｰｼﾞの早送り(&N)\" , \".ﾒｯｾｰｼﾞの巻戻し(&R)\"",
    "$MNS = \"ｻｳﾝﾄﾞ(&S)\",    \".ﾎﾞﾘｭｰﾑ(&V)...\", \".CD再生ﾄﾞﾗｲﾌﾞ(&D)\"",
    "$MNS = \"ﾍﾙﾌﾟ(&H)\",     \".ﾍﾙﾌﾟ(&H)\", \".\", \".ﾎｰﾑﾍﾟｰｼﾞを表示(&U)\", \".ﾊﾞｰｼﾞｮﾝ情報(&U)\", \".\", \".ｼｽﾃﾑのﾊﾞｰｼﾞｮﾝ(&S)\"",
    "#MNF = 0,11,12,0,15,  0,22,23,  0,31,32,0,33,34,35,  0,41,42,  0,51,0,52,53,0,54,",
    "**",
};

// The four dialog definitions share one layout and differ in these lines.
struct DialogFile {
    // The name AddFile registers the dialog under.
    const char* name;
    // Each text member is one whole line, appended as it stands at its fixed place in
    // AddDialogFile.
    const char* tfc;
    const char* txa;
    const char* cgf;
    const char* efc;
    const char* bnp;
    const char* btr;
    // Adds the "#BCP=1" line; only the first and the last entries set it.
    bool hasBcp;
};

// The BNP and BTR lines list buttons from 100 up: two in the first entry, three in the second,
// four in the last two.
const std::array<DialogFile, 4> kDialogFiles = {{
    {":TWO.qdg", "#TFC=0,1,100,101", "#TXA=5,5,290,70", "$CGF=\"<300*75:0000FF:150>\"",
     "#EFC=2,10,10,1,0,200,0,0", "#BNP=100,-1,-1,1,2, 101,-1,-1,1,2", "#BTR=100,2, 101,2", true},
    {":TwoSel.qdg", "#TFC=0,1,100,101,102", "#TXA=5,5,180,70", "$CGF=\"<190*75:0000FF:150>\"",
     "#EFC=2,10,10,1,0,128,128,0", "#BNP=100,-1,-1,1,2, 101,-1,-1,1,2, 102,-1,-1,1,2",
     "#BTR=100,2, 101,2, 102,2", false},
    {":ThreeSel.qdg", "#TFC=0,1,100,101,102,103", "#TXA=5,5,180,90", "$CGF=\"<190*96:0000FF:150>\"",
     "#EFC=2,10,10,1,0,128,128,0",
     "#BNP=100,-1,-1,1,2, 101,-1,-1,1,2, 102,-1,-1,1,2, 103,-1,-1,1,2",
     "#BTR=100,2, 101,2, 102,2, 103,2", false},
    {":FOUR.qdg", "#TFC=0,1,100,101,102,103", "#TXA=5,5,180,90", "$CGF=\"<190*96:0000FF:150>\"",
     "#EFC=2,10,10,1,0,200,0,0",
     "#BNP=100,-1,-1,1,2, 101,-1,-1,1,2, 102,-1,-1,1,2, 103,-1,-1,1,2",
     "#BTR=100,2, 101,2, 102,2, 103,2", true},
}};

// The varying lines are interleaved with the shared ones in one fixed order, and the script part
// starts at the ":2" line.
void AddDialogFile(QProxyFiles& files, const DialogFile& dialog)
{
    // AddFile's index is the one every AppendLine below takes.
    const std::int32_t index = files.AddFile(dialog.name);
    files.AppendLine(index, dialog.tfc);
    files.AppendLine(index, dialog.txa);
    files.AppendLine(index, "$TDF=\"<FONT=0><SIZE=20><TRACK=-3><FEED=0><S><ALIGN=center>\"");
    files.AppendLine(index, "#TBP=0,0,0,0");
    files.AppendLine(index, dialog.cgf);
    files.AppendLine(index, "#ALL=0,0");
    files.AppendLine(index, "#EFC=1,10,10,3,0,0,0,0");
    files.AppendLine(index, dialog.efc);
    files.AppendLine(index, "#POS=0,0,0");
    files.AppendLine(index, dialog.bnp);
    files.AppendLine(index, dialog.btr);
    if (dialog.hasBcp)
        files.AppendLine(index, "#BCP=1");
    files.AppendLine(index, ":2");
    // The same four lines are written four times, sixteen lines before @CED.
    for (int blink = 0; blink < 4; ++blink) {
        files.AppendLine(index, "@ADR 2,0,0");
        files.AppendLine(index, "@CWT 100");
        files.AppendLine(index, "@AER");
        files.AppendLine(index, "@CWT 80");
    }
    files.AppendLine(index, "@CED");
}

}  // namespace

// The list files are built first, then the four dialogs.
QProxyFiles::QProxyFiles()
{
    // current stays -1 only until the first entry, which begins with "*".
    std::int32_t current = -1;
    for (const char* entry : kMenuAndScriptFiles) {
        const std::string_view text(entry);
        if (text == "**")
            break;
        // A "*" entry starts a file named by the rest, so "*:Null.qan" becomes ":Null.qan". The
        // next entry starts another file, so that first file gets no lines.
        if (text.front() == '*')
            current = AddFile(text.substr(1));
        else
            AppendLine(current, text);
    }
    for (const DialogFile& dialog : kDialogFiles)
        AddDialogFile(*this, dialog);
    // Cleared after building, so the built-in files start out unmodified.
    m_Modified = false;
}
