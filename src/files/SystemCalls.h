// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace vyuneta {

// The calls that carry a file's bytes to the disk and put the file in place. Each one answers as
// the system does: -1 and errno on failure. Tests derive from it to fail on purpose, at a given
// byte, at the flush to disk, at the close or at the rename.
class SystemCalls {
public:
    virtual ~SystemCalls() = default;

    virtual ssize_t write(int fd, const void* data, std::size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
};

// The system's own calls.
SystemCalls& systemCalls();

} // namespace vyuneta
