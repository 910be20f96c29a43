/*
 * Finds the line and column of a value in JSON text from its pointer, such as "/states/0/name".
 * The constructor scans the text once and stores the offset at which each value starts; locate
 * then looks up a pointer and counts lines up to that offset. The scan reports no syntax errors.
 */
#include "anim/JsonLocator.h"

namespace engine::anim {

JsonLocator::JsonLocator(std::string_view text) : text_(text) {
    std::size_t i = 0;
    std::string path;
    skipSpace(i);
    if (i < text_.size()) scanValue(i, path);
}

TextLocation JsonLocator::locate(std::string_view pointer) const {
    std::string key(pointer);
    while (true) {
        if (auto it = offsets_.find(key); it != offsets_.end()) return locationOf(text_, it->second);
        if (key.empty()) return TextLocation{};
        // Drops the last part and tries the parent, so a missing "/clips/0/length" gives the place
        // of "/clips/0". A non-empty pointer must start with a slash.
        key.erase(key.rfind('/'));
    }
}

TextLocation JsonLocator::locationOf(std::string_view text, std::size_t offset) {
    TextLocation loc;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++loc.line;
            loc.column = 1;
        } else {
            ++loc.column;
        }
    }
    return loc;
}

void JsonLocator::skipSpace(std::size_t& i) const {
    while (i < text_.size() && (text_[i] == ' ' || text_[i] == '\t' || text_[i] == '\n' || text_[i] == '\r'))
        ++i;
}

void JsonLocator::skipString(std::size_t& i) const {
    ++i;  // opening quote
    while (i < text_.size() && text_[i] != '"') i += text_[i] == '\\' ? 2 : 1;
    ++i;  // closing quote
}

void JsonLocator::scanValue(std::size_t& i, std::string& path) {
    // emplace keeps the first offset when a key is repeated in an object.
    offsets_.emplace(path, i);
    if (i >= text_.size()) return;
    const std::size_t pathLength = path.size();
    const char c = text_[i];
    if (c == '{' || c == '[') {
        const char close = c == '{' ? '}' : ']';
        ++i;
        for (int index = 0; i < text_.size(); ++index) {
            skipSpace(i);
            if (i >= text_.size() || text_[i] == close) break;
            path += '/';
            if (c == '{') {
                const std::size_t keyStart = i + 1;
                skipString(i);
                // Takes the key without its quotes, escapes left undecoded. For "to" with its
                // opening quote at 10, keyStart is 11 and i ends at 14, giving length 2.
                path.append(text_.substr(keyStart, i - 1 - keyStart));
                skipSpace(i);
                ++i;  // ':'
                skipSpace(i);
            } else {
                path += std::to_string(index);
            }
            scanValue(i, path);
            path.resize(pathLength);
            skipSpace(i);
            if (i < text_.size() && text_[i] == ',') ++i;
        }
        ++i;
    } else if (c == '"') {
        skipString(i);
    } else {
        while (i < text_.size() && text_[i] != ',' && text_[i] != '}' && text_[i] != ']' && text_[i] != ' ' &&
               text_[i] != '\n' && text_[i] != '\r' && text_[i] != '\t')
            ++i;
    }
}

}  // namespace engine::anim
