#pragma once
#include "foundation/window/WindowHook.h"

#include <string>

// Keeps the program's start values, then takes the working folder as the file layer's base.
void SetWinMainParameters(void* instance, void* previousInstance, const char* commandLine, int showCommand);
void* GetInstanceHandle();

// Hooks of the calling thread's application window; nothing on a thread without one.
void AddWindowHook(IWindowHook* hook);
void RemoveWindowHook(IWindowHook* hook);
// The calling thread's application window; null when none.
WindowHandle GetMainWindowHandle();
