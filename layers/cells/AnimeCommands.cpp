/*
 * The animation commands are free functions in a table indexed by command number; the table is
 * built on first use and shared. A handler receives the control, the handle number, the handle's
 * animation and the file whose current line's arguments the step has just evaluated. A missing
 * argument reads as 0 or as an empty string. Picture commands set the current placement and
 * recompute its drawn position. Flow commands move m_Line, add to m_Wait or set the published
 * value. CCP hands the handle over to a queued animation.
 */
#include "layers/cells/AnimeCommands.h"

#include <algorithm>
#include <array>
#include <string>

#include "foundation/debug/DebugReport.h"
#include "foundation/types/SaturatedInt.h"
#include "layers/anime/QAnimeHandle.h"
#include "layers/cells/QCellControl.h"
#include "script/compiler/QCommandTable.h"
#include "script/file/QScriptFile.h"

namespace {

constexpr std::size_t Slot(const char (&name)[4])
{
    return static_cast<std::size_t>(CommandNumber(name[0], name[1], name[2]));
}

QFixed Fixed(QAnimeHandle& anime, QScriptFile& file, size_t i)
{
    return i < file.Argument.size() ? anime.m_Scope.GetNumber(file.Argument[i]) : 0;
}

int Whole(QAnimeHandle& anime, QScriptFile& file, size_t i)
{
    // Integer division truncates toward zero, so negative fractions move up toward 0.
    return static_cast<int>(Fixed(anime, file, i) / kFixedOne);
}

// The wait argument at place waitIndex when the line has exactly that many plus one, the
// warning when it has more.
void TakeWait(QAnimeHandle& anime, QScriptFile& file, size_t waitIndex, const char* name)
{
    // ADR's wait sits at place 3: four arguments add the fourth to the wait, three add nothing,
    // and five or more warn and add nothing.
    const size_t count = file.Argument.size();
    if (count == waitIndex + 1)
        anime.m_Wait += Whole(anime, file, waitIndex);
    else if (count > waitIndex + 1)
        ReportWarning("命令行@%s の引数が多すぎます.", name);
}

// The placement of a picture: placed with its size when the cell control has it, without a
// size (at base + offset) otherwise.
void PlaceCurrent(QCellControl& control, QAnimeHandle& anime)
{
    QCellPlacement& place = anime.m_Current;
    // With no picture, the drawn position keeps its old value.
    if (place.m_Picture < 0)
        return;
    if (place.m_Picture < control.GetCgCount()) {
        int width = 0, height = 0;
        control.GetCgSize(place.m_Picture, &width, &height);
        place.Place(width, height);
    } else {
        place.m_DrawX = AddSaturated(place.m_BaseX, place.m_OffsetX);
        place.m_DrawY = AddSaturated(place.m_BaseY, place.m_OffsetY);
    }
}

void ShowPicture(QCellControl& control, QAnimeHandle& anime, QScriptFile& file, int origin)
{
    QCellPlacement& place = anime.m_Current;
    place.m_Picture = Whole(anime, file, 0);
    place.m_OffsetX = Whole(anime, file, 1);
    place.m_OffsetY = Whole(anime, file, 2);
    place.m_Origin = origin;
    PlaceCurrent(control, anime);
}

void Jump(QAnimeHandle& anime, QScriptFile& file, const std::string& label)
{
    if (label.empty())
        anime.m_Line = 0;
    else if (label.front() == ':')
        anime.m_Line = file.FindLabel(label);
}

std::string Text(QAnimeHandle& anime, QScriptFile& file, size_t i)
{
    return i < file.Argument.size() ? anime.m_Scope.GetString(file.Argument[i]) : std::string();
}

AnimeStep CmdADR(QCellControl& control, int, QAnimeHandle& anime, QScriptFile& file)
{
    ShowPicture(control, anime, file, 1);
    TakeWait(anime, file, 3, "ADR");
    return AnimeStep::Continue;
}

AnimeStep CmdADA(QCellControl& control, int, QAnimeHandle& anime, QScriptFile& file)
{
    // ADA reads its origin code from the fourth argument; ADR always uses 1, which subtracts no
    // size.
    ShowPicture(control, anime, file, Whole(anime, file, 3));
    TakeWait(anime, file, 4, "ADA");
    return AnimeStep::Continue;
}

AnimeStep CmdADB(QCellControl& control, int handle, QAnimeHandle& anime, QScriptFile& file)
{
    control.SetAlpha(handle, Whole(anime, file, 0));
    TakeWait(anime, file, 1, "ADB");
    return AnimeStep::Continue;
}

AnimeStep CmdAER(QCellControl&, int, QAnimeHandle& anime, QScriptFile& file)
{
    // Clears only the picture; TakeChanged then notices it and the step passes -1 to the control.
    anime.m_Current.m_Picture = -1;
    TakeWait(anime, file, 0, "AER");
    return AnimeStep::Continue;
}

AnimeStep CmdACS(QCellControl&, int, QAnimeHandle& anime, QScriptFile& file)
{
    anime.m_Value = Fixed(anime, file, 0);
    return AnimeStep::Continue;
}

AnimeStep CmdAES(QCellControl&, int, QAnimeHandle& anime, QScriptFile& file)
{
    anime.m_EndValue = Fixed(anime, file, 0);
    // CED and StopAnime publish the first value, and PauseAnime publishes the second.
    anime.m_PauseValue = Fixed(anime, file, 1);
    return AnimeStep::Continue;
}

AnimeStep CmdALP(QCellControl&, int, QAnimeHandle& anime, QScriptFile& file)
{
    anime.m_Line = file.FindNumberLabel(anime.m_AnimeNumber);
    return AnimeStep::Continue;
}

AnimeStep CmdCCP(QCellControl& control, int handle, QAnimeHandle& anime, QScriptFile&)
{
    if (anime.m_Queue.empty())
        return AnimeStep::Continue;
    // QueueAnime also appends at the back, so the newest queued number is taken first.
    const int next = anime.m_Queue.back();
    anime.m_Queue.pop_back();
    if (next < 0) {
        control.SetAnime(handle, next);  // removes this animation
        return AnimeStep::End;
    }
    // SetAnime reuses the same animation object, resets it and clears the queue; PlayAnime then
    // starts it with value 0.
    control.SetAnime(handle, next);
    control.PlayAnime(handle);
    return AnimeStep::Continue;
}

// CFM has a table entry, so it runs as a known command instead of being reported.
AnimeStep CmdCFM(QCellControl&, int, QAnimeHandle&, QScriptFile&) { return AnimeStep::Continue; }

AnimeStep CmdCDF(QCellControl&, int, QAnimeHandle& anime, QScriptFile& file)
{
    // Runs from the last argument backward; an element index below 1 still defines one element.
    for (size_t i = file.Argument.size(); i-- > 0;) {
        const QValue& reference = file.Argument[i];
        anime.m_Scope.DefineLocal(reference.text, std::max<std::int64_t>(QScope::ElementIndex(reference), 1));
    }
    return AnimeStep::Continue;
}

AnimeStep CmdCJP(QCellControl&, int, QAnimeHandle& anime, QScriptFile& file)
{
    Jump(anime, file, Text(anime, file, 0));
    return AnimeStep::Continue;
}

AnimeStep CmdCIF(QCellControl&, int, QAnimeHandle& anime, QScriptFile& file)
{
    if (Fixed(anime, file, 0) != 0)
        Jump(anime, file, Text(anime, file, 1));
    return AnimeStep::Continue;
}

AnimeStep CmdCWT(QCellControl&, int, QAnimeHandle& anime, QScriptFile& file)
{
    anime.m_Wait += Whole(anime, file, 0);
    return AnimeStep::Continue;
}

AnimeStep CmdCED(QCellControl&, int, QAnimeHandle& anime, QScriptFile&)
{
    anime.m_Value = anime.m_EndValue;
    // Stops without Reset, so m_Line and m_Wait remain and a later PlayAnime resumes after this
    // line.
    anime.m_Stopped = true;
    return AnimeStep::Continue;
}

// One table for every cell control: it never changes after it is built.
const std::array<AnimeCommand, kCommandCount>& CommandTable()
{
    // Commands without an entry stay null, and the step reports them as unknown lines.
    static const auto table = [] {
        std::array<AnimeCommand, kCommandCount> t{};
        t[Slot("ADR")] = CmdADR;
        t[Slot("ADA")] = CmdADA;
        t[Slot("ADB")] = CmdADB;
        t[Slot("AER")] = CmdAER;
        t[Slot("ACS")] = CmdACS;
        t[Slot("AES")] = CmdAES;
        t[Slot("ALP")] = CmdALP;
        t[Slot("CCP")] = CmdCCP;
        t[Slot("CFM")] = CmdCFM;
        t[Slot("CDF")] = CmdCDF;
        t[Slot("CJP")] = CmdCJP;
        t[Slot("CIF")] = CmdCIF;
        t[Slot("CWT")] = CmdCWT;
        t[Slot("CED")] = CmdCED;
        return t;
    }();
    return table;
}

} // namespace

AnimeCommand FindAnimeCommand(std::int32_t number)
{
    if (number < 0 || number >= kCommandCount)
        return nullptr;
    return CommandTable()[static_cast<size_t>(number)];
}
