/*
 * Runs Xvfb as a child process and learns through a pipe which display number the server picked.
 * start() forks, reads that number back and keeps it; display() then gives it in the form ":N".
 * The destructor ends and reaps the child, so the object has to outlive its clients.
 */
#pragma once
// An X server for one test run, on a display number it picks itself.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace mokorin::test {

class Xvfb {
  public:
    bool start(const char* screen = "640x480x24") {
        if (::access("/tmp/.X11-unix", F_OK) != 0) {
            ::mkdir("/tmp/.X11-unix", 01777);
            ::chmod("/tmp/.X11-unix", 01777);
        }
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            return false;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(pipeFds[0]);
            const std::string fd = std::to_string(pipeFds[1]);
            const int devNull = ::open("/dev/null", O_WRONLY);
            ::dup2(devNull, 1);
            ::dup2(devNull, 2);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        std::string number;
        pollfd fd{pipeFds[0], POLLIN, 0};
        char ch = 0;
        // Waits up to 30 s for each byte, up to the newline that ends the number. A child that
        // cannot exec exits and so closes the last write end; read then returns 0 and number stays
        // empty.
        while (::poll(&fd, 1, 30000) > 0 && ::read(pipeFds[0], &ch, 1) == 1 && ch != '\n') {
            number += ch;
        }
        ::close(pipeFds[0]);
        display_ = ":" + number;
        return !number.empty();
    }
    ~Xvfb() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

} // namespace mokorin::test
