// Start-up: from the moment the process is started to the main window shown and drawn, less the
// display's 150 ms reset pulse, which is the display's and not the program's. Each iteration starts
// StartUpProbe (the real main with an observer) with LCD_PORT=trace:FILE and the offscreen platform.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "display/LcdLink.h"

extern char** environ;

namespace {

struct ProbeTimes {
    long long app = 0;
    long long show = 0;
    long long drawn = 0;
};

long long Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string ProbePath() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "StartUpProbe").string();
}

std::string Contents(const std::string& path) {
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "r")) {
        char buffer[256];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
        std::fclose(file);
    }
    return text;
}

// Runs the probe once; its stderr (Qt's notes on the environment, say) goes to `errors`.
ProbeTimes RunProbe(const std::string& probe, const std::string& trace, const std::string& errors) {
    std::vector<std::string> settings;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, "LCD_PORT=", 9) != 0 && std::strncmp(*entry, "QT_QPA_PLATFORM=", 16) != 0) {
            settings.emplace_back(*entry);
        }
    }
    settings.push_back("LCD_PORT=trace:" + trace);
    settings.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> env;
    for (std::string& s : settings) env.push_back(s.data());
    env.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::string program = probe;
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (failed != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start " + probe + ": " + std::strerror(failed));
    }
    std::string output;
    char buffer[256];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ProbeTimes times;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(output.c_str(), "app %lld show %lld drawn %lld", &times.app, &times.show, &times.drawn) != 3) {
        throw std::runtime_error("StartUpProbe failed: " + output + Contents(errors));
    }
    return times;
}

void BM_StartUp(benchmark::State& state) {
    const std::string probe = ProbePath();
    const std::string stem = (std::filesystem::temp_directory_path() /
                              ("project1-bench-startup-" + std::to_string(getpid())))
                                 .string();
    const std::string trace = stem + ".bin";
    const std::string errors = stem + ".err";
    const double reset = LcdResetMilliseconds / 1000.0;
    double appSum = 0;
    double showSum = 0;
    try {
        for (auto _ : state) {
            const long long start = Now();
            const ProbeTimes times = RunProbe(probe, trace, errors);
            state.SetIterationTime(static_cast<double>(times.drawn - start) / 1e9 - reset);
            appSum += static_cast<double>(times.app - start) / 1e6;
            showSum += static_cast<double>(times.show - start) / 1e6 - LcdResetMilliseconds;
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
    std::filesystem::remove(trace);
    std::filesystem::remove(errors);
    // Where the time goes: up to Qt's application object (loading the libraries), and up to the show
    // event of the main window (the window built and the display initialised, less the reset pulse).
    state.counters["to_app_object_ms"] = benchmark::Counter(appSum, benchmark::Counter::kAvgIterations);
    state.counters["to_show_event_ms"] = benchmark::Counter(showSum, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartUp)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
