/*
 * Keeps one X server for the whole process behind a function-local static, so the first request
 * for a display starts it and later requests share it. The constructor forks: the child turns into
 * the server, while the parent waits on a pipe for the display number, and either the display name
 * or the reason for its absence is left set. The command runner is independent of the server and
 * works through a shell pipe.
 */
#include "app/support/Xvfb.h"

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace AppTest {
namespace {

// Only a missing program gets the install hint. Empty PATH entries are skipped, and without PATH
// the two usual folders are searched.
bool FindProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

class Server {
public:
    Server() {
        if (!FindProgram("Xvfb")) {
            why = "Xvfb is not installed (package xvfb; scripts/setup installs it)";
            return;
        }
        // The server picks a free display itself and writes its number once it accepts connections, so
        // test processes running side by side never share or race for a display.
        int ready[2];
        if (pipe(ready) != 0) {
            why = "no pipe for Xvfb";
            return;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(ready[0]);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            const std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        // The parent must drop its own write end first. While it stayed open, a server that died
        // before reporting would never cause end of file, and the read loop would hang.
        close(ready[1]);
        std::string number;
        char c = 0;
        while (pid > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
        if (pid > 0 && !number.empty()) {
            _pid = pid;
            display = ":" + number;
            return;
        }
        if (pid > 0) {
            kill(pid, SIGTERM);
            // Waiting reaps the child, so no zombie stays behind.
            waitpid(pid, nullptr, 0);
        }
        why = "Xvfb did not start";
    }
    ~Server() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }
    std::string display, why;

private:
    pid_t _pid = -1;
};

} // namespace

const std::string& XvfbDisplay(std::string* why) {
    static Server server;
    if (why) *why = server.why;
    return server.display;
}

CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    int status = pclose(pipe);
    // A command ended by a signal has no exit code and gives -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace AppTest
