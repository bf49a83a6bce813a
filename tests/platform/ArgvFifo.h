// What a started argv helper was given, read from a FIFO so that a test waits for it without sleeping.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <functional>
#include <vector>
#include "core/Types.h"

// Runs start, which should start the argv helper, and returns what the helper was given. The helper
// writes into a FIFO, so the test waits for it without sleeping.
inline std::vector<String> ArgumentsOfStartedHelper(const String& fifo, const std::function<bool()>& start) {
    mkfifo(fifo.c_str(), 0600);
    setenv("KA_ARGV_OUT", fifo.c_str(), 1);
    int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (!start()) {
        close(fd);
        return {"<not started>"};
    }
    // poll reports nothing until the helper opens the FIFO; the time limit only stops a broken
    // helper from hanging the suite.
    String bytes;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, 60000) > 0) {
        char buffer[256];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.append(buffer, size_t(n));
    }
    close(fd);
    std::vector<String> args;
    for (size_t i = 0, end; (end = bytes.find('\0', i)) != String::npos; i = end + 1) args.push_back(bytes.substr(i, end - i));
    return args;
}

