/*
 * Changes one value in a JSON text by splicing characters into it. SetJsonValue first has
 * nlohmann::json accept the text, then follows the pointer token by token, with Scanner finding
 * where values begin and end, until one Span covers the target. Replace writes over that span, or
 * a missing last key is inserted as new text. Scanner leans on the check up front: it looks for
 * boundaries and does not validate the grammar. Spans are plain offsets, so an edit shifts
 * whatever lies behind it.
 */
#include "app/editor/JsonTextEdit.h"

#include <charconv>
#include <stdexcept>
#include <vector>

namespace App {
namespace {

using nlohmann::json;

// Half-open offsets into the text: end is one past the last character.
struct Span {
    size_t begin = 0, end = 0;
};
struct Member {
    std::string key;
    // Offset of the key's opening quote; it later tells whether the member begins its own line.
    size_t keyStart = 0;
    Span value;
};

struct Scanner {
    const std::string& text;

    size_t Ws(size_t i) const {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
            ++i;
        return i;
    }
    char At(size_t i) const {
        if (i >= text.size()) throw std::runtime_error("the text ends too early");
        return text[i];
    }
    size_t StringEnd(size_t i) const { // i at the opening quote
        for (++i;; ++i) {
            const char c = At(i);
            // Skips the escaped character as well, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                return i + 1;
        }
    }
    // The end of the value that starts at i (i at its first character).
    size_t ValueEnd(size_t i) const {
        const char c = At(i);
        if (c == '"') return StringEnd(i);
        if (c == '{' || c == '[') {
            // One counter serves braces and brackets alike, since accepted text nests them
            // properly. For [1, {"a": 2}] it goes 1, 2, 1, 0, and the end is just after the last
            // bracket.
            int depth = 0;
            for (;; ++i) {
                // Strings are jumped over whole, so a bracket inside one is not counted; the minus
                // one makes up for the loop's ++i.
                const char d = At(i);
                if (d == '"')
                    i = StringEnd(i) - 1;
                else if (d == '{' || d == '[')
                    ++depth;
                else if ((d == '}' || d == ']') && --depth == 0)
                    return i + 1;
            }
        }
        while (i < text.size() && text[i] != ',' && text[i] != '}' && text[i] != ']' && text[i] != ' ' &&
               text[i] != '\n' && text[i] != '\r' && text[i] != '\t')
            ++i;
        return i;
    }
    std::vector<Member> Members(Span object) const {
        std::vector<Member> out;
        size_t i = Ws(object.begin + 1);
        while (At(i) != '}') {
            const size_t i0 = i;
            const size_t keyEnd = StringEnd(i);
            // Parsing the quoted key resolves its escapes, so it can be compared with a plain
            // pointer token.
            std::string key = json::parse(text.substr(i, keyEnd - i)).get<std::string>();
            i = Ws(keyEnd);
            if (At(i) != ':') throw std::runtime_error("expected ':' after a key");
            const size_t v = Ws(i + 1);
            const size_t e = ValueEnd(v);
            out.push_back({std::move(key), i0, {v, e}});
            i = Ws(e);
            if (At(i) == ',') i = Ws(i + 1);
        }
        return out;
    }
    std::vector<Span> Elements(Span array) const {
        std::vector<Span> out;
        size_t i = Ws(array.begin + 1);
        while (At(i) != ']') {
            const size_t e = ValueEnd(i);
            out.push_back({i, e});
            i = Ws(e);
            if (At(i) == ',') i = Ws(i + 1);
        }
        return out;
    }
};

// Splits at the slashes before unescaping, so ~1 can put a slash inside a key: /a~1b/0 gives "a/b"
// and "0". An empty pointer gives no tokens and so means the whole document.
std::vector<std::string> Tokens(const std::string& pointer) {
    std::vector<std::string> out;
    if (pointer.empty()) return out;
    if (pointer[0] != '/') throw std::runtime_error("a JSON pointer starts with '/'");
    size_t at = 1;
    while (true) {
        const size_t slash = pointer.find('/', at);
        std::string token = pointer.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        // Stepping past each replacement keeps its result from being read again: ~01 becomes ~1,
        // not a slash.
        for (size_t k = 0; (k = token.find('~', k)) != std::string::npos; ++k)
            token.replace(k, 2, token.compare(k, 2, "~1") == 0 ? "/" : "~");
        out.push_back(std::move(token));
        if (slash == std::string::npos) return out;
        at = slash + 1;
    }
}

// Writes `value` over the span, keeping the layout of arrays of the same length.
void Replace(std::string& text, Span span, const json& value) {
    const Scanner scan{text};
    const json old = json::parse(text.substr(span.begin, span.end - span.begin));
    // nlohmann::json compares numbers by value, so writing 1.0 over 1 leaves the text as it is.
    if (old == value) return;
    if (old.is_array() && value.is_array() && old.size() == value.size()) {
        const auto elements = scan.Elements(span);
        // New text may differ in length; starting at the end keeps the offsets of the earlier
        // elements valid.
        for (size_t k = elements.size(); k-- > 0;)
            Replace(text, elements[k], value[k]); // back to front
        return;
    }
    text.replace(span.begin, span.end - span.begin, value.dump());
}

// The indentation of the line that holds position i.
std::string IndentAt(const std::string& text, size_t i) {
    const size_t lineStart = text.rfind('\n', i);
    const size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
    size_t to = from;
    while (to < text.size() && (text[to] == ' ' || text[to] == '\t'))
        ++to;
    return text.substr(from, to - from);
}

} // namespace

json ShortFloats(const json& value) {
    if (value.is_number_float()) {
        // The float 0.1 widened to double is 0.10000000149011612. to_chars on the float gives
        // "0.1", which is read back as the double 0.1 and therefore prints short.
        const float f = static_cast<float>(value.get<double>());
        char buffer[32];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
        double shortest = 0;
        std::from_chars(buffer, end, shortest);
        // NaN is not equal to itself, so it takes the other branch and comes back unchanged.
        return ec == std::errc() && static_cast<float>(shortest) == f ? json(shortest) : value;
    }
    if (value.is_array() || value.is_object()) {
        json out = value;
        for (auto& item : out)
            item = ShortFloats(item);
        return out;
    }
    return value;
}

bool SetJsonValue(std::string& text, const std::string& pointer, const json& value, std::string& error) {
    try {
        if (!json::accept(text)) throw std::runtime_error("the file is not valid JSON");
        const Scanner scan{text};
        Span at{scan.Ws(0), 0};
        at.end = scan.ValueEnd(at.begin);
        const auto tokens = Tokens(pointer);
        for (size_t t = 0; t < tokens.size(); ++t) {
            const std::string& token = tokens[t];
            if (text[at.begin] == '[') {
                const auto elements = scan.Elements(at);
                size_t index = 0;
                auto [p, ec] = std::from_chars(token.data(), token.data() + token.size(), index);
                // The whole token must be a number within the array: "2x", "-1" and index 3 of
                // three elements are all refused, so arrays cannot be extended here.
                if (ec != std::errc() || p != token.data() + token.size() || index >= elements.size())
                    throw std::runtime_error("no element " + token);
                at = elements[index];
                continue;
            }
            if (text[at.begin] != '{')
                throw std::runtime_error("'" + token + "' leads into a value that is not an object");
            const auto members = scan.Members(at);
            auto it =
                std::find_if(members.begin(), members.end(), [&](const Member& m) { return m.key == token; });
            if (it != members.end()) {
                at = it->value;
                continue;
            }
            // Only the last key may be missing; objects along the way are not created.
            if (t + 1 != tokens.size()) throw std::runtime_error("no key '" + token + "'");
            // A new last key: after the last member, laid out like it.
            const std::string entry = json(token).dump() + ": " + value.dump();
            if (members.empty()) {
                text.insert(at.begin + 1, entry);
            } else {
                const Member& last = members.back();
                const size_t lineStart = text.rfind('\n', last.keyStart);
                // The new key gets its own line only if the last member begins a line inside this
                // object. Otherwise {"a": 1} simply becomes {"a": 1, "b": 2}.
                const bool ownLine = lineStart != std::string::npos && lineStart > at.begin &&
                                     text.find_first_not_of(" \t", lineStart + 1) == last.keyStart;
                // Inserting right after the last value leaves the whitespace before the closing
                // brace, and so the brace's own line, as it was.
                text.insert(last.value.end,
                            ownLine ? ",\n" + IndentAt(text, last.keyStart) + entry : ", " + entry);
            }
            return true;
        }
        Replace(text, at, value);
        return true;
    } catch (const std::exception& e) {
        error = "can't set " + pointer + ": " + e.what();
        return false;
    }
}

} // namespace App
