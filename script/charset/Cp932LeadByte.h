#pragma once
// The engine's one lead-byte rule lives beside the full-width table.
#include "platform/text/Cp932LeadByte.h"
