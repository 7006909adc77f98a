/*
 * Runs a child program through posix_spawn and collects its end once. The constructor starts it,
 * Signal reaches it until it has been reaped, and Wait reaps it and keeps the status for later
 * calls. `pid_` tells whether the start succeeded, and `ended_` whether the child has been reaped.
 */
#include "ToolProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace testing_support {

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& settings) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (!text.starts_with("LCD_")) environment.push_back(text);
    }
    environment.insert(environment.end(), settings.begin(), settings.end());
    return environment;
}

ToolProcess::ToolProcess(std::vector<std::string> argv, std::vector<std::string> environment,
                         const std::string& errorFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> arguments, variables;
    // The pointers refer into the strings of the by-value parameters, so those must stay unchanged
    // until the spawn; a null pointer has to end each array.
    for (std::string& a : argv) arguments.push_back(a.data());
    for (std::string& e : environment) variables.push_back(e.data());
    arguments.push_back(nullptr);
    variables.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, arguments[0], &actions, nullptr, arguments.data(), variables.data()) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
}

ToolProcess::~ToolProcess() {
    if (!Started() || ended_) return;
    ::kill(pid_, SIGKILL);
    Wait();
}

void ToolProcess::Signal(int signal) const {
    // Once the child is reaped, the system may give its pid to another process, so no signal may
    // go out after that.
    if (Started() && !ended_) ::kill(pid_, signal);
}

int ToolProcess::Wait() {
    if (!Started()) return -1;
    if (!ended_) {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0) {
        }
        ended_ = true;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return status_;
}

}  // namespace testing_support
