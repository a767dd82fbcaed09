#pragma once

// Asks "ゲームを終了しますか？" (Yes/No, No the default); 0 when the answer is Yes, else 1.
int ConfirmQuit();
