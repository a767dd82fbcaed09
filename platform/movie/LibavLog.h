#pragma once
// libav writes its notes to stderr unless told otherwise; the engine reports its own failures.
void QuietLibav();
