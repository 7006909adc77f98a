#pragma once
// An error with two parts: the short text that the standard error display shows in its box, and the
// details behind it that say why it happened and what helps, for the box's "Details" part.

#include <stdexcept>
#include <string>
#include <utility>

namespace runtime {

class DetailedError : public std::runtime_error {
public:
    DetailedError(const std::string& text, std::string details)
        : std::runtime_error(text), details_(std::move(details)) {}

    // Empty when nothing is known beyond the text.
    const std::string& Details() const noexcept { return details_; }

private:
    std::string details_;
};

}  // namespace runtime
