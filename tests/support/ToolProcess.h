#pragma once
// One of the project's programs run by a test as a process of its own, as a user runs it: its
// arguments, an environment free of the settings of the test's own (LCD_*), stderr into a file, stdout
// into /dev/null.

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

// This process's environment without its LCD_ settings, and with `settings` ("NAME=VALUE").
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& settings);

class ToolProcess {
public:
    // Starts `argv` (argv[0] the program's path) with `environment`, stderr into `errorFile`.
    ToolProcess(std::vector<std::string> argv, std::vector<std::string> environment, const std::string& errorFile);
    // Kills a process that still runs, and waits for it.
    ~ToolProcess();
    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    void Signal(int signal) const;
    // Waits for its end: the exit status, or -1 when a signal ended it.
    int Wait();

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = -1;
};

}  // namespace testing_support
