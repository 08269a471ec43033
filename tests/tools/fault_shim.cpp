// Preloaded into mkctool by the save tests: fails the k-th call of one of
// write, fsync, close or rename that touches the folder under test.
//
//   MKC_FAULT_DIR   the folder whose files count (calls elsewhere pass through)
//   MKC_FAULT_FUNC  write | fsync | close | rename  (unset: count only)
//   MKC_FAULT_AT    k, 1-based
//   MKC_FAULT_ERRNO the error to report (a number)
//   MKC_FAULT_LOG   where to write, at exit, each function's count and the
//                   path of the injected failure

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum Func { Write, Fsync, Close, Rename, FuncCount };
constexpr const char* FuncNames[FuncCount] = {"write", "fsync", "close", "rename"};

char folder[PATH_MAX];
bool ready = false;
int failFunc = -1;
long failAt = 0;
int failErrno = EIO;
long counts[FuncCount];
char injectedAt[PATH_MAX];

template <typename F> F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

__attribute__((constructor)) void setUp() {
    const char* dir = std::getenv("MKC_FAULT_DIR");
    if (!dir || !realpath(dir, folder)) {
        return;
    }
    if (const char* f = std::getenv("MKC_FAULT_FUNC")) {
        for (int i = 0; i < FuncCount; ++i) {
            if (std::strcmp(f, FuncNames[i]) == 0) {
                failFunc = i;
            }
        }
    }
    if (const char* at = std::getenv("MKC_FAULT_AT")) {
        failAt = std::atol(at);
    }
    if (const char* e = std::getenv("MKC_FAULT_ERRNO")) {
        failErrno = std::atoi(e);
    }
    ready = true;
}

__attribute__((destructor)) void report() {
    const char* log = std::getenv("MKC_FAULT_LOG");
    if (!ready || !log) {
        return;
    }
    char text[PATH_MAX + 200];
    const int n = std::snprintf(
        text, sizeof text, "write %ld\nfsync %ld\nclose %ld\nrename %ld\ninjected %s\n",
        counts[Write], counts[Fsync], counts[Close], counts[Rename], injectedAt);
    const int fd =
        static_cast<int>(syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_TRUNC, 0644));
    if (fd >= 0) {
        syscall(SYS_write, fd, text, static_cast<size_t>(n));
        syscall(SYS_close, fd);
    }
}

bool inFolder(const char* path) {
    const size_t len = std::strlen(folder);
    return std::strncmp(path, folder, len) == 0 && (path[len] == '/' || path[len] == '\0');
}

bool fdInFolder(int fd, char* path) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = syscall(SYS_readlinkat, AT_FDCWD, link, path, PATH_MAX - 1);
    if (n <= 0) {
        return false;
    }
    path[n] = '\0';
    return inFolder(path);
}

// Counts the call when it touches the folder; true when it is the one to fail.
bool shouldFail(Func f, const char* path) {
    if (!ready || !inFolder(path)) {
        return false;
    }
    if (++counts[f] != failAt || f != failFunc) {
        return false;
    }
    std::strncpy(injectedAt, path, sizeof injectedAt - 1);
    return true;
}

bool shouldFailFd(Func f, int fd) {
    char path[PATH_MAX];
    return ready && fdInFolder(fd, path) && shouldFail(f, path);
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t count) {
    if (shouldFailFd(Write, fd)) {
        errno = failErrno;
        return -1;
    }
    return next<ssize_t (*)(int, const void*, size_t)>("write")(fd, buf, count);
}

int fsync(int fd) {
    if (shouldFailFd(Fsync, fd)) {
        errno = failErrno;
        return -1;
    }
    return next<int (*)(int)>("fsync")(fd);
}

int close(int fd) {
    const bool fail = shouldFailFd(Close, fd);
    const int result = next<int (*)(int)>("close")(fd); // closed even when it fails
    if (fail) {
        errno = failErrno;
        return -1;
    }
    return result;
}

int rename(const char* from, const char* to) {
    if (shouldFail(Rename, to)) {
        errno = failErrno;
        return -1;
    }
    return next<int (*)(const char*, const char*)>("rename")(from, to);
}

} // extern "C"
