#pragma once
// A save/load page definition ("#SV..." keys) for tests and benchmarks: the page's logic with
// no animations of its own.
#include <string>
#include <vector>

// The lines of a page definition of columns x rows cells and the given page count; animations
// are left out (-1), so the page's logic runs on its own.
inline std::vector<std::string> SavePageLines(int columns, int rows, int pages, bool quickPictures = true)
{
    return {
        quickPictures ? "$SVW=\"<64*48:000000>\",\"<64*48:000000>\",\"<64*48:000000>\",\"<64*48:000000>\""
                      : "$SVW=\"<64*48:000000>\",\"<64*48:000000>\"",
        "#SVG=0,0,20,20,20,0," + std::to_string(pages) + ",-1,-1,-1,-1,-1",
        "#SVR=600,0,40,20,-1,-1,-1,-1,-1",
        "#SVL=10,30,120,80," + std::to_string(columns) + "," + std::to_string(rows) + ",0",
        "#SVP=0,0,96,72",
        "#SVS=0,0,110,70,-1,-1,-1,-1,-1,-1",
        "#SVF=100,0,10,-1",
        "#SVN=0,0,-1",
        "#SVD=100,20,8,-1,-1,-1",
        "#SVT=100,40,100,60",
        "$SVX=\"\",\"\"",
        "#SVU=0,0,-1",
        "#SVQ=200,100,-1,0,0,0,-1", "#SVQ=200,100,-1,0,0,0,-1", "#SVQ=200,100,-1,0,0,0,-1", "#SVQ=200,100,-1,0,0,0,-1",
        "#SVO=10,60,80,30,-1,-1,-1,-1,-1,6", "#SVO=10,60,80,30,-1,-1,-1,-1,-1,6",
        "#SVO=10,60,80,30,-1,-1,-1,-1,-1,6", "#SVO=10,60,80,30,-1,-1,-1,-1,-1,6",
        "#SVC=110,60,80,30,-1,-1,-1,-1,-1,4", "#SVC=110,60,80,30,-1,-1,-1,-1,-1,4",
        "#SVC=110,60,80,30,-1,-1,-1,-1,-1,4", "#SVC=110,60,80,30,-1,-1,-1,-1,-1,4",
        "#SVV=0,0,-1,-1",
    };
}

