#pragma once
// The decoder path of CDIBSurfaceImpl::Load for surfaces with a drawing handle.
#include <string>

class CDIBSurfaceImpl;

// 0; 1 no decoder accepted the file (also an unreadable one), 2 size, 3 surface, 4 render,
// kPictureLoadStopped (ImageLoader.h) at the thread's end: the surface is then left empty.
int LoadThroughLoader(CDIBSurfaceImpl& surface, const std::string& name);
