#pragma once
// Opens the files that trace devices write to (TracePort, VcdPort): created or truncated, for blocking
// writes. In two steps, so that a start refused for any of its devices leaves every file as it was:
//
// 1. TraceFileOpening checks one file and changes nothing: an existing file is opened for writing but
//    not truncated; a missing one is only known to be creatable (its folder exists and may be written);
//    a FIFO without a reader is only known to be writable, as waiting for its reader comes later.
// 2. OpenTraceFiles, once every device of the start has been checked, opens the checked files for good:
//    it waits for each FIFO's reader (FifoReaderWait.h), then creates the missing files, then truncates
//    the existing ones. What can still fail comes before what changes a file, and a file created there
//    is removed again when a later one cannot be: refused there too, the start leaves the files as they
//    were.

#include <string>
#include <vector>

namespace devices {

class TraceFileOpening {
public:
    // `kind` names the file in every line about it ("trace file", "VCD file"). Throws
    // std::runtime_error, naming the file and the reason, when it can be neither opened for writing nor
    // created.
    TraceFileOpening(std::string path, const char* kind);
    ~TraceFileOpening();
    TraceFileOpening(TraceFileOpening&& other) noexcept;
    TraceFileOpening& operator=(TraceFileOpening&&) = delete;
    TraceFileOpening(const TraceFileOpening&) = delete;
    TraceFileOpening& operator=(const TraceFileOpening&) = delete;

    const std::string& Path() const { return path_; }
    const char* Kind() const { return kind_; }

    // The descriptor of a file that OpenTraceFiles has opened, for blocking writes, close-on-exec; the
    // caller closes it.
    int TakeDescriptor();

private:
    friend void OpenTraceFiles(std::vector<TraceFileOpening>& files);
    enum class State { Opened, Missing, FifoWithoutReader, Done };

    [[noreturn]] void Refuse(int error) const;
    void WaitForReader();
    void Create();
    void RemoveIfCreated();
    void Truncate();

    std::string path_;
    const char* kind_;
    State state_ = State::Opened;
    int fd_ = -1;
    bool created_ = false;
};

// Step 2 for every file of one start, in their order. Throws std::runtime_error, naming the file and
// the reason, when one cannot be opened after all; the files are then as they were.
void OpenTraceFiles(std::vector<TraceFileOpening>& files);

// Both steps for one file alone.
TraceFileOpening OpenTraceFile(const std::string& path, const char* kind);

}  // namespace devices
