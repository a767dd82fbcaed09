/*
 * Moves a player's saved group through the serializer in one fixed member order, so a save and a
 * later restore use the same layout.
 */
#include "sound/players/PlayerWait.h"

#include "foundation/serialize/QSerialize.h"

void QPlayerSavedState::Exchange(QSerialize& serializer, std::string_view tag)
{
    serializer.Start(tag);
    serializer.Set(FileName, "m_FileName");
    serializer.Set(FileNameReady, "m_FileNameReady");
    serializer.Set(FadeSpeed, "m_FadeSpeed");
    serializer.Set(IsPlay, "is_play");
    serializer.Set(Enabled, "m_Enabled");
    serializer.End();
}
