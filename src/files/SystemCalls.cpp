// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SystemCalls.h"

#include <cstdio>
#include <unistd.h>

namespace vyuneta {

ssize_t SystemCalls::write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

int SystemCalls::fsync(int fd) {
    return ::fsync(fd);
}

int SystemCalls::close(int fd) {
    return ::close(fd);
}

int SystemCalls::rename(const char* from, const char* to) {
    return std::rename(from, to);
}

SystemCalls& systemCalls() {
    // Never destroyed: a picture write stuck in a pipe goes on with these calls on a thread of its
    // own while the program ends and its statics are torn down.
    static SystemCalls* const calls = new SystemCalls;
    return *calls;
}

} // namespace vyuneta
