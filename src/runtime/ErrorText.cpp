/*
 * Compares the last byte as unsigned, so that a text ending in a UTF-8 letter gains its stop too.
 */
#include "runtime/ErrorText.h"

namespace runtime {

std::string ErrorBoxText(const std::string& text) {
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') return text + '.';
    return text;
}

}  // namespace runtime
