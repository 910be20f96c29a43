/*
 * Joins recorded words into one string, which take() moves out, leaving the log empty.
 */
#include "mediation/CallLog.h"

#include <utility>

namespace engine::mediation {

void CallLog::record(std::string_view word) {
    if (!words_.empty()) words_ += ' ';
    words_ += word;
}

std::string CallLog::take() {
    if (words_.empty()) return "-";
    return std::exchange(words_, std::string{});
}

}  // namespace engine::mediation
