// A disk that corrupts data on its way, for programs that take no test seam: loaded with
// LD_PRELOAD, it turns one byte in the middle of the first file whose path ends in
// $SYNC_FLIP_NAME as that file is synced (fsync), before the real sync runs. A program that reads
// its copies back from the disk finds the change; one that trusts the write does not.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static atomic_int flipped;

static void FlipMiddleByte(const char* path) {
    const int fd = open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st;
    unsigned char byte;
    if (fstat(fd, &st) == 0 && st.st_size > 0 && pread(fd, &byte, 1, st.st_size / 2) == 1) {
        byte ^= 0xFF;
        if (pwrite(fd, &byte, 1, st.st_size / 2) != 1) byte = 0;
    }
    close(fd);
}

int fsync(int fd) {
    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    const char* name = getenv("SYNC_FLIP_NAME");
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = name && *name ? readlink(link, path, sizeof path - 1) : -1;
    if (n > 0) {
        path[n] = '\0';
        const size_t length = strlen(name);
        if ((size_t)n >= length && strcmp(path + n - length, name) == 0 &&
            atomic_exchange(&flipped, 1) == 0)
            FlipMiddleByte(path);
    }
    return real(fd);
}
