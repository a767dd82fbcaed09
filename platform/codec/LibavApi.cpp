/*
 * Loads the libav libraries at run time and fills a table of function pointers from them.
 * LoadLibav runs LoadOnce a single time per process and keeps its answer. LoadOnce hands
 * LoadLibavFrom either the sonames the headers were built against or, when a test asked for
 * failure, a library that is not there. LoadLibavFrom opens each library, then looks each listed
 * function up across all of them. Only a successful load goes on to quiet libav's logging.
 */
#include "platform/codec/LibavApi.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <string>

extern "C" {
#include <libavutil/log.h>
#include <libavutil/macros.h>
}

namespace {

// Builds a soname from a name and a major version: avformat with a major of 60 gives
// "libavformat.so.60".
#define QLS_SONAME(lib, major) "lib" #lib ".so." AV_STRINGIFY(major)
// The libraries the headers were built against: libavformat brings libavcodec and libavutil.
constexpr const char* kLibavLibraries[] = {
    QLS_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR), QLS_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR),
    QLS_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR),     QLS_SONAME(swresample, LIBSWRESAMPLE_VERSION_MAJOR),
    QLS_SONAME(swscale, LIBSWSCALE_VERSION_MAJOR),
};
#undef QLS_SONAME

// Read only by the process's first LoadLibav, so setting it after that call changes nothing.
std::atomic<bool> g_FailForTesting {false};
LibavApi g_Api;

bool LoadOnce()
{
    constexpr const char* kAbsentLibrary[] = {"libqls-absent.so.0"};
    std::string failure;
    const auto libraries = g_FailForTesting ? std::span<const char* const>(kAbsentLibrary)
                                            : std::span<const char* const>(kLibavLibraries);
    if (!LoadLibavFrom(libraries, g_Api, &failure)) {
        // Once per process: every later media call fails like one on an undecodable file.
        std::fprintf(stderr, "Movies and compressed sounds are unavailable: %s\n", failure.c_str());
        return false;
    }
    g_Api.av_log_set_level(AV_LOG_QUIET);
    return true;
}

}  // namespace

bool LoadLibavFrom(std::span<const char* const> libraries, LibavApi& api, std::string* failure)
{
    void* handles[8] = {};
    // A list of more than eight libraries fails before any is opened.
    if (libraries.size() > std::size(handles))
        return false;
    for (std::size_t i = 0; i < libraries.size(); ++i) {
        // Never closed: the functions are used to the exit.
        handles[i] = dlopen(libraries[i], RTLD_NOW | RTLD_LOCAL);
        if (!handles[i]) {
            if (failure)
                *failure = dlerror();
            return false;
        }
    }
    // Libraries are searched in list order, so the first one that exports a name supplies its
    // function.
    auto find = [&](const char* name) -> void* {
        for (std::size_t i = 0; i < libraries.size(); ++i)
            if (void* symbol = dlsym(handles[i], name))
                return symbol;
        return nullptr;
    };
    bool complete = true;
// Every name is still looked up after one is missing, but only the first missing name goes into
// *failure.
#define QLS_LIBAV_RESOLVE(name)                                 \
    api.name = reinterpret_cast<decltype(&::name)>(find(#name)); \
    if (!api.name && complete && failure)                       \
        *failure = "no function " #name;                        \
    complete = complete && api.name != nullptr;
    QLS_LIBAV_FUNCTIONS(QLS_LIBAV_RESOLVE)
#undef QLS_LIBAV_RESOLVE
    return complete;
}

bool LoadLibav()
{
    // A function-local static is initialised once even when threads race, so concurrent first
    // callers wait for the one load.
    static const bool loaded = LoadOnce();
    return loaded;
}

const LibavApi& Libav()
{
    return g_Api;
}

void FailLibavLoadForTesting()
{
    g_FailForTesting = true;
}
