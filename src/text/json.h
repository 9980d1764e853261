/*
 * Turns text into a tree of Json values by recursive descent. JsonReader holds the text and one
 * position that every helper moves forward. readValue picks a branch by the first character after
 * blanks, and the array and object branches call it again one level deeper. Arrays and objects are
 * held through shared_ptr so that a Json can contain its own kind, and object members keep their
 * order and any repeated keys. A failure at any depth gives nothing for the whole read, and read
 * does not require the text to end after the value.
 */
#pragma once
// A small JSON reader for the recipe a saved web page holds (schema.org in JSON-LD):
// objects, arrays, strings, numbers, true, false and null; nothing is written.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <variant>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/text.h"

namespace quillamet::text_parts {


// Declared first so the array and object aliases can name Json before its body.
struct Json;
using JsonArray = std::vector<Json>;
using JsonObject = std::vector<std::pair<std::string, Json>>;
// Copying a Json copies the shared_ptr, so the copy shares the same array or object rather than
// duplicating it.
struct Json {
    std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<JsonArray>, std::shared_ptr<JsonObject>>
        value;

    const std::string* string() const { return std::get_if<std::string>(&value); }
    const JsonArray* array() const {
        const auto* p = std::get_if<std::shared_ptr<JsonArray>>(&value);
        return p != nullptr ? p->get() : nullptr;
    }
    const JsonObject* object() const {
        const auto* p = std::get_if<std::shared_ptr<JsonObject>>(&value);
        return p != nullptr ? p->get() : nullptr;
    }
    // Searches the members in order, so with a key given twice the first one wins; a value that is
    // not an object has no members and gives null.
    const Json* at(std::string_view key) const {
        if (const JsonObject* o = object()) {
            for (const auto& [k, v] : *o) {
                if (k == key) return &v;
            }
        }
        return nullptr;
    }
};

class JsonReader {
public:
    explicit JsonReader(std::string_view text) : m_text(text) {}
    // The final skip only passes trailing blanks: text after the value, as in "{} x", is left
    // unread and not refused.
    std::optional<Json> read() {
        auto value = readValue(0);
        skip();
        return value;
    }

private:
    void skip() {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
    }
    // Reads exactly four hex digits of either case and moves past them, e.g. "00e9" gives 0xE9;
    // fewer than four characters left, or a non-hex character, gives nothing.
    std::optional<unsigned> hex4() {
        if (m_pos + 4 > m_text.size()) return std::nullopt;
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_pos++];
            value <<= 4;
            if (c >= '0' && c <= '9') value |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') value |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') value |= static_cast<unsigned>(c - 'A' + 10);
            else return std::nullopt;
        }
        return value;
    }
    // Expects m_pos on the opening quote and leaves it past the closing one; unescaped bytes are
    // copied as they are, so UTF-8 passes through unchanged. Text that ends before the closing
    // quote gives nothing.
    std::optional<std::string> readString() {
        ++m_pos;  // the opening quote
        std::string out;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos++];
            if (c == '"') return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_pos >= m_text.size()) return std::nullopt;
            const char e = m_text[m_pos++];
            switch (e) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                // Backspace and form feed are dropped from the string.
                case 'b': case 'f': break;
                case 'u': {
                    auto code = hex4();
                    if (!code) return std::nullopt;
                    char32_t c32 = *code;
                    if (c32 >= 0xD800 && c32 < 0xDC00) {
                        // With its low half, a pair is one character; a lone half reads as
                        // U+FFFD and whatever follows it is read as it stands.
                        const std::size_t after = m_pos;
                        std::optional<char32_t> low;
                        if (m_text.substr(m_pos, 2) == "\\u") {
                            m_pos += 2;
                            low = hex4();
                        }
                        if (low && *low >= 0xDC00 && *low < 0xE000) {
                            // Example: D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                            // 0x1F600.
                            c32 = 0x10000 + ((c32 - 0xD800) << 10) + (*low - 0xDC00);
                        } else {
                            m_pos = after;
                            c32 = 0xFFFD;
                        }
                    } else if (c32 >= 0xDC00 && c32 < 0xE000) {
                        // A low half with no high half before it.
                        c32 = 0xFFFD;
                    }
                    AppendUtf8(out, c32);
                    break;
                }
                default: out += e; break;
            }
        }
        return std::nullopt;
    }
    std::optional<Json> readValue(int depth) {
        // Nesting past 64 levels fails here instead of recursing further, which bounds stack use
        // on deep input.
        if (depth > 64) return std::nullopt;
        skip();
        if (m_pos >= m_text.size()) return std::nullopt;
        const char c = m_text[m_pos];
        if (c == '"') {
            auto s = readString();
            if (!s) return std::nullopt;
            return Json{std::move(*s)};
        }
        if (c == '[') {
            ++m_pos;
            auto array = std::make_shared<JsonArray>();
            skip();
            // The empty array is handled before the loop, because the loop always reads a value
            // first.
            if (m_pos < m_text.size() && m_text[m_pos] == ']') {
                ++m_pos;
                return Json{array};
            }
            while (true) {
                auto item = readValue(depth + 1);
                if (!item) return std::nullopt;
                array->push_back(std::move(*item));
                skip();
                if (m_pos >= m_text.size()) return std::nullopt;
                // After a comma the loop reads a value again, so a trailing comma before ']'
                // fails: readValue finds no value at ']'.
                if (m_text[m_pos] == ',') { ++m_pos; continue; }
                if (m_text[m_pos] == ']') { ++m_pos; return Json{array}; }
                return std::nullopt;
            }
        }
        if (c == '{') {
            ++m_pos;
            auto object = std::make_shared<JsonObject>();
            skip();
            if (m_pos < m_text.size() && m_text[m_pos] == '}') {
                ++m_pos;
                return Json{object};
            }
            while (true) {
                skip();
                // Object keys must be quoted strings; a bare word fails here.
                if (m_pos >= m_text.size() || m_text[m_pos] != '"') return std::nullopt;
                auto key = readString();
                if (!key) return std::nullopt;
                skip();
                if (m_pos >= m_text.size() || m_text[m_pos] != ':') return std::nullopt;
                ++m_pos;
                auto item = readValue(depth + 1);
                if (!item) return std::nullopt;
                object->emplace_back(std::move(*key), std::move(*item));
                skip();
                if (m_pos >= m_text.size()) return std::nullopt;
                if (m_text[m_pos] == ',') { ++m_pos; continue; }
                if (m_text[m_pos] == '}') { ++m_pos; return Json{object}; }
                return std::nullopt;
            }
        }
        for (const auto& [word, value] : {std::pair<std::string_view, Json>{"true", Json{true}},
                                          {"false", Json{false}}, {"null", Json{nullptr}}}) {
            if (m_text.substr(m_pos, word.size()) == word) {
                m_pos += word.size();
                return value;
            }
        }
        std::size_t end = m_pos;
        while (end < m_text.size() && std::strchr("+-0123456789.eE", m_text[end]) != nullptr) ++end;
        if (end == m_pos) return std::nullopt;
        // A number past a double's range reads as infinite (or 0): the key it stands
        // for refuses it as out of range, and the rest of the page is read all the same.
        const std::string token(m_text.substr(m_pos, end - m_pos));
        char* stop = nullptr;
        const double number = std::strtod(token.c_str(), &stop);
        // A run strtod cannot start a number from, such as "-" or ".", fails.
        if (stop == token.c_str()) return std::nullopt;
        m_pos = end;
        return Json{number};
    }

    // A view only: the text must outlive the reader.
    std::string_view m_text;
    std::size_t m_pos = 0;
};

}  // namespace quillamet::text_parts
