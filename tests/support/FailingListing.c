// A folder whose listing fails midway, under a whole program, preloaded (LD_PRELOAD) by the tests
// that run a tool as a child process: readdir() of the folder whose path ends in "/" and
// QLS_FAILING_LISTING_FOLDER gives QLS_FAILING_LISTING_AFTER entries ("." and ".." among them),
// then fails with EIO, as the listing of a damaged disk or of a network mount that went away
// does. Every other folder lists as usual. A sanitized program takes it with
// ASAN_OPTIONS=verify_asan_link_order=0.
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

// The failing folder's listing under way, and the entries it has given.
static DIR* g_Listing;
static long g_Given;

static int IsFailingFolder(DIR* dir)
{
    const char* name = getenv("QLS_FAILING_LISTING_FOLDER");
    if (!name || !*name)
        return 0;
    char link[64], path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd(dir));
    const ssize_t length = readlink(link, path, sizeof path - 1);
    const size_t nameLength = strlen(name);
    if (length <= 0 || (size_t)length <= nameLength)
        return 0;
    path[length] = '\0';
    return path[(size_t)length - nameLength - 1] == '/' && strcmp(path + (size_t)length - nameLength, name) == 0;
}

// Whether this read of dir's next entry fails.
static int Fails(DIR* dir)
{
    if (!dir)
        return 0;
    if (dir != g_Listing) {
        if (!IsFailingFolder(dir))
            return 0;
        g_Listing = dir;
        g_Given = 0;
    }
    const char* after = getenv("QLS_FAILING_LISTING_AFTER");
    if (g_Given < (after ? strtol(after, NULL, 10) : 0)) {
        ++g_Given;
        return 0;
    }
    errno = EIO;
    return 1;
}

struct dirent* readdir(DIR* dir)
{
    static struct dirent* (*next)(DIR*);
    if (!next)
        next = (struct dirent * (*)(DIR*)) dlsym(RTLD_NEXT, "readdir");
    return Fails(dir) ? NULL : next(dir);
}

struct dirent64* readdir64(DIR* dir)
{
    static struct dirent64* (*next)(DIR*);
    if (!next)
        next = (struct dirent64 * (*)(DIR*)) dlsym(RTLD_NEXT, "readdir64");
    return Fails(dir) ? NULL : next(dir);
}

// A later listing may get the same handle back.
int closedir(DIR* dir)
{
    static int (*next)(DIR*);
    if (!next)
        next = (int (*)(DIR*))dlsym(RTLD_NEXT, "closedir");
    if (dir == g_Listing)
        g_Listing = NULL;
    return next(dir);
}
