/*
 * Default key tests: any nonzero byte is pressed, and pushed when the previous buffer's byte was
 * zero.
 */
#include "foundation/input/KeyStateBase.h"

bool CKeyStateBase::IsPress(int key) { return IsKey(key) && CurrentBuffer()[key] != 0; }

bool CKeyStateBase::IsPush(int key)
{
    return IsKey(key) && CurrentBuffer()[key] != 0 && PreviousBuffer()[key] == 0;
}

const std::uint8_t* CKeyStateBase::GetKeyData() { return CurrentBuffer().data(); }
