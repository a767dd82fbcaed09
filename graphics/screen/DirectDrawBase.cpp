/*
 * Keeps one count of screen objects for the whole process. The first constructor builds the shared
 * display from the test factory when one is set, else from CreateDisplayDevice, and the last
 * destructor resets it. Initialize ignores its argument.
 */
#include "graphics/screen/DirectDrawBase.h"

#include "foundation/log/ErrorLog.h"

std::unique_ptr<IDisplayDevice> CDirectDrawBase::s_DirectDraw;
int CDirectDrawBase::s_InstanceCount = 0;
CDirectDrawBase::DeviceFactory CDirectDrawBase::s_Factory;

void CDirectDrawBase::SetDeviceFactory(DeviceFactory factory) { s_Factory = std::move(factory); }

CDirectDrawBase::CDirectDrawBase(bool emulationOnly)
{
    if (++s_InstanceCount == 1)
        Initialize(emulationOnly);
}

CDirectDrawBase::~CDirectDrawBase()
{
    if (--s_InstanceCount == 0)
        ReleaseDirectDraw();
}

int CDirectDrawBase::Initialize(bool)
{
    s_DirectDraw = s_Factory ? s_Factory() : CreateDisplayDevice();
    if (!s_DirectDraw) {
        g_ErrorLog.Printf("CDirectDrawBase::InitializeでHAL初期化に失敗");
        return 1;
    }
    return 0;
}

void CDirectDrawBase::ReleaseDirectDraw() { s_DirectDraw.reset(); }
