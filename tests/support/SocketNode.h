#pragma once
// A socket node at a path of any length, as a program would leave one (bound, never listening).
// A socket's address holds 107 bytes of path at most, which a build folder deep enough passes:
// the node is bound by its bare name from inside its folder, and the working folder given back.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

// True when the node was made; errno tells why not.
inline bool MakeSocketNode(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.empty() || name.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return false;
    }
    name.copy(address.sun_path, name.size());
    const int back = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    bool made = false;
    int error = errno;
    if (back >= 0 && fd >= 0 && ::chdir(folder.c_str()) == 0) {
        made = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        error = errno;
        if (::fchdir(back) != 0) {
            made = false;
            error = errno;
        }
    } else {
        error = errno;
    }
    if (fd >= 0)
        ::close(fd);
    if (back >= 0)
        ::close(back);
    errno = error;
    return made;
}
