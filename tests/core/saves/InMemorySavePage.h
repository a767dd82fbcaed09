#pragma once
// A save page held as an in-memory file: two pages of 3 x 2 slots, no pictures but the
// thumbnails' black frames, and quick modes without pictures of their own (they ask in a box).
#include "script/proxy/QProxyFiles.h"

#include <cstdint>
#include <string>

// Adds the page under name (":….qsv") unless it is there; frames is the number of "$SVW"
// pictures. Returns name.
inline std::string InMemorySavePage(const std::string& name, int frames)
{
    if (g_ProxyFiles.Find(name) >= 0)
        return name;
    const std::int32_t file = g_ProxyFiles.AddFile(name);
    std::string pictures = "$SVW=";
    for (int i = 0; i < frames; ++i)
        pictures.append(i == 0 ? "" : ",").append("\"<64*48:000000>\"");
    g_ProxyFiles.AppendLine(file, pictures);
    for (const char* line :
         {"#SVG=0,0,20,20,20,0,2,-1,-1,-1,-1,-1", "#SVR=600,0,40,20,-1,-1,-1,-1,-1", "#SVL=10,30,120,80,2,2,0",
          "#SVP=0,0,32,24", "#SVS=0,0,110,70,-1,-1,-1,-1,-1,-1", "#SVF=0,0,10,-1", "#SVN=0,0,-1",
          "#SVD=0,0,8,-1,-1,-1", "#SVT=0,0,0,0", "$SVX=\"\",\"\"", "#SVU=0,0,-1"})
        g_ProxyFiles.AppendLine(file, line);
    for (int mode = 0; mode < 4; ++mode) {
        g_ProxyFiles.AppendLine(file, "#SVQ=200,100,-1,0,0,0,-1");
        g_ProxyFiles.AppendLine(file, "#SVO=10,60,80,30,-1,-1,-1,-1,-1,6");
        g_ProxyFiles.AppendLine(file, "#SVC=110,60,80,30,-1,-1,-1,-1,-1,4");
    }
    g_ProxyFiles.AppendLine(file, "#SVV=0,0,-1,-1");
    return name;
}
