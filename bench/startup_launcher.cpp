// Starts a program on the X display and waits for a top-level window with the
// given title to be mapped; prints one line: the milliseconds from just
// before the fork to the map, the window's width and height, and the
// program's peak resident memory in KiB (VmHWM, read as soon as the map is
// seen). Then kills the program. Used by startup_bench.py.
//
// usage: mkc_startup_launcher TITLE PROGRAM [ARG...]

#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// A window may be gone by the time its title is asked for; Xlib's default
// handler would end this program for that.
int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

bool hasTitle(Display* display, Window window, const std::string& title) {
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    const bool read = XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type,
                                         &format, &items, &after, &value) == Success;
    const bool same = read && value && format == 8 &&
                      std::string(reinterpret_cast<const char*>(value), items) == title;
    if (value) {
        XFree(value);
    }
    return same;
}

// VmHWM of a live process, in KiB.
std::optional<long> peakResidentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return std::nullopt;
}

void endChild(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: mkc_startup_launcher TITLE PROGRAM [ARG...]\n");
        return 2;
    }
    const std::string title = argv[1];
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignoreXErrors);
    const int connection = XConnectionNumber(display);
    // The program makes its own connection; it must not inherit this one.
    fcntl(connection, F_SETFD, FD_CLOEXEC);
    XSelectInput(display, XDefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return 1;
    }
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }

    const Clock::time_point deadline = start + std::chrono::seconds(30);
    Window mapped = 0;
    Clock::time_point mappedAt;
    while (!mapped && Clock::now() < deadline) {
        while (!mapped && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            const Clock::time_point seen = Clock::now();
            if (event.type == MapNotify && hasTitle(display, event.xmap.window, title)) {
                mapped = event.xmap.window;
                mappedAt = seen;
            }
        }
        if (mapped) {
            break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "%s ended (status %d) before a window \"%s\" was mapped\n",
                         argv[2], status, title.c_str());
            return 1;
        }
        pollfd readable{connection, POLLIN, 0};
        poll(&readable, 1, 1);
    }
    if (!mapped) {
        endChild(pid);
        std::fprintf(stderr, "no window \"%s\" was mapped within 30 s\n", title.c_str());
        return 1;
    }
    // First the memory, before the program goes on to paint.
    const std::optional<long> peak = peakResidentKib(pid);
    XWindowAttributes attributes{};
    const bool sized = XGetWindowAttributes(display, mapped, &attributes) != 0;
    endChild(pid);
    XCloseDisplay(display);
    if (!peak || !sized) {
        std::fprintf(stderr, "could not read the program's memory or its window's size\n");
        return 1;
    }
    std::printf("%.2f %d %d %ld\n",
                std::chrono::duration<double, std::milli>(mappedAt - start).count(),
                attributes.width, attributes.height, *peak);
    return 0;
}
