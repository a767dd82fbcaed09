#pragma once
// The display object shared by every screen object of the process: made by the first
// instance, released by the last. Null when the display cannot be used.
#include <functional>
#include <memory>

#include "platform/present/DisplayDevice.h"

class CDirectDrawBase {
public:
    explicit CDirectDrawBase(bool emulationOnly);
    virtual ~CDirectDrawBase();
    CDirectDrawBase(const CDirectDrawBase&) = delete;
    CDirectDrawBase& operator=(const CDirectDrawBase&) = delete;

    // 0, or 1 when the display cannot be opened (logged; the object stays null).
    int Initialize(bool emulationOnly);
    void ReleaseDirectDraw();

    static IDisplayDevice* GetDirectDraw() { return s_DirectDraw.get(); }
    static int GetInstanceCount() { return s_InstanceCount; }
    // Tests make their own display (null: the SDL one again); applies to the next first instance.
    using DeviceFactory = std::function<std::unique_ptr<IDisplayDevice>()>;
    static void SetDeviceFactory(DeviceFactory factory);

private:
    static std::unique_ptr<IDisplayDevice> s_DirectDraw;
    static int s_InstanceCount;
    static DeviceFactory s_Factory;
};
