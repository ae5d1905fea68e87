#include "platform/detached_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/error_text.h"

namespace tavio {

namespace {

// Closes a descriptor when it goes.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) close(fd);
    }
};

}  // namespace

bool StartDetached(const std::string& executable, const std::vector<std::string>& args,
                   std::string* error) {
    // Everything the children need is made before forking: after fork only async-signal-safe
    // calls are made.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // The exec's failure comes back through a pipe that closes by itself on success.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        if (error) *error = SystemErrorText(errno);
        return false;
    }
    Fd readEnd{fds[0]}, writeEnd{fds[1]};

    const pid_t middle = fork();
    if (middle < 0) {
        if (error) *error = SystemErrorText(errno);
        return false;
    }
    if (middle == 0) {
        setsid();
        const pid_t program = fork();
        if (program == 0) {
            execvp(argv[0], argv.data());
            const int e = errno;
            (void)!write(fds[1], &e, sizeof e);
            _exit(127);
        }
        if (program < 0) {
            const int e = errno;
            (void)!write(fds[1], &e, sizeof e);
        }
        _exit(0);
    }
    close(writeEnd.fd);
    writeEnd.fd = -1;
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int childError = 0;
    ssize_t got;
    do {
        got = read(readEnd.fd, &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
    if (got == static_cast<ssize_t>(sizeof childError)) {
        if (error) *error = executable + ": " + SystemErrorText(childError);
        return false;
    }
    return true;
}

}  // namespace tavio
