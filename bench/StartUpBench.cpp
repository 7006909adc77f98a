// Start-up: from the moment the process is started to the main window shown and drawn, which is what
// the user waits for, the display's 150 ms reset pulse included: the window is built during the pulse,
// so the pulse is no longer a fixed part of the sum. Each iteration starts StartUpProbe (the real main
// with an observer) with LCD_PORT=trace:FILE, on the offscreen platform or on the X display in DISPLAY.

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
    long long cpu = 0;  // the probe's processor time, user and system, up to `drawn`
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

// Runs the probe once on the Qt platform `platform`; its stderr (Qt's notes on the environment, say)
// goes to `errors`.
ProbeTimes RunProbe(const std::string& probe, const std::string& platform, const std::string& trace,
                    const std::string& errors) {
    std::vector<std::string> settings;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, "LCD_PORT=", 9) != 0 && std::strncmp(*entry, "QT_QPA_PLATFORM=", 16) != 0) {
            settings.emplace_back(*entry);
        }
    }
    settings.push_back("LCD_PORT=trace:" + trace);
    settings.push_back("QT_QPA_PLATFORM=" + platform);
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
        std::sscanf(output.c_str(), "app %lld show %lld drawn %lld cpu %lld", &times.app, &times.show, &times.drawn,
                    &times.cpu) != 4) {
        throw std::runtime_error("StartUpProbe failed: " + output + Contents(errors));
    }
    return times;
}

void BM_StartUp(benchmark::State& state, const char* platform) {
    if (std::strcmp(platform, "xcb") == 0 && std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no X display in DISPLAY (tools/bench.sh starts an Xvfb for it)");
        return;
    }
    const std::string probe = ProbePath();
    const std::string stem = (std::filesystem::temp_directory_path() /
                              ("project1-bench-startup-" + std::to_string(getpid())))
                                 .string();
    const std::string trace = stem + ".bin";
    const std::string errors = stem + ".err";
    double appSum = 0;
    double showSum = 0;
    double cpuSum = 0;
    double beyondSum = 0;
    try {
        for (auto _ : state) {
            const long long start = Now();
            const ProbeTimes times = RunProbe(probe, platform, trace, errors);
            const double drawnSeconds = static_cast<double>(times.drawn - start) / 1e9;
            state.SetIterationTime(drawnSeconds);
            appSum += static_cast<double>(times.app - start) / 1e6;
            showSum += static_cast<double>(times.show - start) / 1e6;
            cpuSum += static_cast<double>(times.cpu) / 1e6;
            beyondSum += drawnSeconds * 1e3 - LcdResetMilliseconds;
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
    std::filesystem::remove(trace);
    std::filesystem::remove(errors);
    // Where the time goes: up to Qt's application object (loading the libraries), and up to the show
    // event of the main window (the window built and the display initialised). beyond_pulse_ms is the
    // time the user waits beyond the pulse itself, the figure that was measured as "less the pulse"
    // while the window was built after it; cpu_ms the processor time the program spent until drawn.
    state.counters["to_app_object_ms"] = benchmark::Counter(appSum, benchmark::Counter::kAvgIterations);
    state.counters["to_show_event_ms"] = benchmark::Counter(showSum, benchmark::Counter::kAvgIterations);
    state.counters["beyond_pulse_ms"] = benchmark::Counter(beyondSum, benchmark::Counter::kAvgIterations);
    state.counters["cpu_ms"] = benchmark::Counter(cpuSum, benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_StartUp, offscreen, "offscreen")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartUp, x, "xcb")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
