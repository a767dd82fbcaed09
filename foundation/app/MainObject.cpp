/*
 * Ties each main object to its constructing thread's entry for the object's lifetime.
 */
#include "foundation/app/MainObject.h"

#include "foundation/app/AppManager.h"

CMainObject::CMainObject() { CAppManager::SetMyMainObject(this); }

CMainObject::~CMainObject() { CAppManager::ClearMyMainObject(this); }
