/*
 * Puts the quit question to the player and maps Yes to 0.
 */
#include "core/shell/ConfirmQuit.h"

#include "foundation/app/MessageBox.h"

int ConfirmQuit()
{
    return AskYesNo("終了確認", "ゲームを終了しますか？", false) ? 0 : 1;
}
