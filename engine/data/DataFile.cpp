#include "engine/data/DataFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace Engine {

using nlohmann::json;

namespace {

// The checks every data reader makes as the library's reader walks a text: depth, keys given twice, and
// where a refusal happened. `Reader` keeps what it wants of the values: Add(value), Push(empty array or
// object), Pop(), NewKey(key) (false when the open object had it already), Location() and Depth().
template <class Reader> class CheckingSax : public nlohmann::json_sax<json> {
public:
    CheckingSax(const std::string& name, const char* format) : _name(name), _format(format) {}

    bool null() override { return Self().Add(nullptr); }
    bool boolean(bool v) override { return Self().Add(v); }
    bool number_integer(number_integer_t v) override { return Self().Add(v); }
    bool number_unsigned(number_unsigned_t v) override { return Self().Add(v); }
    bool number_float(number_float_t v, const string_t&) override { return Self().Add(v); }
    bool string(string_t& v) override { return Self().Add(std::move(v)); }
    bool binary(binary_t& v) override { return Self().Add(json::binary(std::move(v))); }
    bool start_object(std::size_t) override { return Open(json::object()); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_object() override { return Self().Pop(); }
    bool end_array() override { return Self().Pop(); }
    bool key(string_t& k) override {
        if (!Self().NewKey(k)) Refuse("the key \"" + k + "\" appears twice");
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        throw LoadError(_name + ": not valid " + _format + " at " + Where() + ": " + e.what());
    }

private:
    Reader& Self() { return static_cast<Reader&>(*this); }
    const Reader& Self() const { return static_cast<const Reader&>(*this); }
    std::string Where() const {
        std::string at = Self().Location();
        if (at.size() > 80) at = at.substr(0, 77) + "...";
        return at.empty() ? "/" : at;
    }
    [[noreturn]] void Refuse(const std::string& message) const {
        throw LoadError(_name + ": " + Where() + ": " + message);
    }
    bool Open(json&& container) {
        if (Self().Depth() >= kMaxDataDepth)
            Refuse("nested deeper than " + std::to_string(kMaxDataDepth) + " levels");
        return Self().Push(std::move(container));
    }

    const std::string& _name;
    const char* _format;
};

// Builds the value like the library's own reader, checking each step; the library's reader keeps its
// own state on the heap, so depth costs no stack.
class CheckedReader : public CheckingSax<CheckedReader> {
public:
    using CheckingSax::CheckingSax;
    json result;

    bool Add(json&& v) {
        Place(std::move(v));
        return true;
    }
    bool Push(json&& container) {
        _open.push_back(Place(std::move(container)));
        _keys.emplace_back();
        return true;
    }
    bool Pop() {
        _open.pop_back();
        _keys.pop_back();
        return true;
    }
    bool NewKey(const std::string& k) {
        const bool twice = _open.back()->contains(k);
        _keys.back() = k;
        return !twice;
    }
    size_t Depth() const { return _open.size(); }
    std::string Location() const {
        std::string at;
        for (size_t i = 0; i < _open.size() && at.size() <= 80; ++i) {
            // An outer container already holds the open one as its last element.
            const bool inner = i + 1 == _open.size();
            if (_open[i]->is_array()) at += "/" + std::to_string(_open[i]->size() - (inner ? 0 : 1));
            else if (_keys[i]) at += "/" + EscapeKey(*_keys[i]);
        }
        return at;
    }

private:
    json* Place(json&& v) {
        if (_open.empty()) {
            result = std::move(v);
            return &result;
        }
        json& parent = *_open.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        json& slot = parent[*_keys.back()];
        slot = std::move(v);
        return &slot;
    }

    std::vector<json*> _open;                      // the arrays and objects being read, outermost first
    std::vector<std::optional<std::string>> _keys; // the current key of each open object
};

// Checks like CheckedReader without building anything below the root's members: arrays and objects
// among them stay empty.
class RootReader : public CheckingSax<RootReader> {
public:
    explicit RootReader(const std::string& name) : CheckingSax(name, "JSON") {}
    json result;

    bool Add(json&& v) {
        if (_open.empty())
            result = std::move(v);
        else if (_open.size() == 1 && !_open[0].array)
            result[_open[0].key] = std::move(v);
        if (!_open.empty()) ++_open.back().count;
        return true;
    }
    bool Push(json&& container) {
        const bool array = container.is_array();
        Add(std::move(container));
        _open.push_back(Frame{array});
        return true;
    }
    bool Pop() {
        _open.pop_back();
        return true;
    }
    bool NewKey(const std::string& k) {
        Frame& frame = _open.back();
        frame.key = k;
        return frame.keys.insert(k).second;
    }
    size_t Depth() const { return _open.size(); }
    std::string Location() const {
        std::string at;
        for (size_t i = 0; i < _open.size() && at.size() <= 80; ++i) {
            const bool inner = i + 1 == _open.size();
            if (_open[i].array)
                at += "/" + std::to_string(_open[i].count - (inner ? 0 : 1));
            else if (!_open[i].keys.empty())
                at += "/" + EscapeKey(_open[i].key);
        }
        return at;
    }

private:
    struct Frame {
        bool array = false;
        size_t count = 0; // the values begun in it
        std::unordered_set<std::string> keys;
        std::string key;
    };
    std::vector<Frame> _open;
};

void AppendExcerpt(const json& j, std::string& out, size_t max) {
    // Text longer than max is what tells Excerpt to cut, so writing goes on until the limit is
    // passed and then stops, without walking the rest of a large value.
    if (out.size() > max) return;
    if (j.is_array() || j.is_object()) {
        out += j.is_array() ? '[' : '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end() && out.size() <= max; ++it) {
            if (!first) out += ',';
            first = false;
            if (j.is_object()) out += json(it.key()).dump() + ':';
            AppendExcerpt(*it, out, max);
        }
        if (out.size() <= max) out += j.is_array() ? ']' : '}';
        return;
    }
    out += j.dump();
}

} // namespace

std::string EscapeKey(const std::string& key) {
    std::string out;
    for (char c : key) {
        // Escapes as JSON Pointer does, so a slash in a key can't look like a step: "a/b~c"
        // becomes "a~1b~0c".
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string ReadDataFile(const std::filesystem::path& file, const std::string& name,
                         std::uintmax_t maxBytes) {
    // Opened without blocking, so a pipe in the file's place can't hold the program up; what was opened
    // is checked, not the name, so nothing can be swapped in between.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        throw LoadError(
            name + ": the file can't be read (" +
            (error == ENOENT ? "looked for " + file.string() : std::string(std::strerror(error))) + ")");
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw LoadError(name + ": the file can't be read (" + std::strerror(errno) + ")");
    if (!S_ISREG(info.st_mode)) {
        const char* found = S_ISDIR(info.st_mode)                            ? "a folder"
                            : S_ISFIFO(info.st_mode)                         ? "a pipe"
                            : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                                             : "something else";
        throw UnfitFileError(name + ": expected a regular file, found " + found);
    }
    const auto tooLarge = [&](std::uintmax_t size) {
        return UnfitFileError(name + ": the file is " + std::to_string(size) +
                              " bytes, more than the limit of " + std::to_string(maxBytes));
    };
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) throw tooLarge(info.st_size);
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw LoadError(name + ": the file can't be read (" + std::strerror(errno) + ")");
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the same limit.
        if (text.size() + static_cast<size_t>(n) > maxBytes) throw tooLarge(text.size() + n);
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::weakly_canonical(path, ec);
    if (ec) return false;
    const std::filesystem::path base = std::filesystem::weakly_canonical(folder, ec);
    if (ec) return false;
    auto f = full.begin();
    for (auto b = base.begin(); b != base.end(); ++b, ++f)
        if (b->empty())
            continue;
        else if (f == full.end() || *f != *b)
            return false;
    return true;
}

namespace {

// Runs a reader over `input`; a failure of the library's own is named like the reader's.
template <class Reader, class Input>
json Read(Reader&& reader, const std::string& name, const Input& input, json::input_format_t format) {
    try {
        json::sax_parse(input, &reader, format);
    } catch (const LoadError&) {
        throw;
    } catch (const std::exception& e) {
        throw LoadError(name + ": not valid " + (format == json::input_format_t::cbor ? "CBOR" : "JSON") +
                        ": " + e.what());
    }
    return std::move(reader.result);
}

} // namespace

json ParseData(const std::string& name, const std::string& text) {
    return Read(CheckedReader(name, "JSON"), name, text, json::input_format_t::json);
}

json ParseDataRoot(const std::string& name, const std::string& text) {
    return Read(RootReader(name), name, text, json::input_format_t::json);
}

json ParseBinaryData(const std::string& name, const std::vector<uint8_t>& bytes) {
    // The library's CBOR reader recurses once per level; the reader stops it at the depth limit.
    return Read(CheckedReader(name, "CBOR"), name, bytes, json::input_format_t::cbor);
}

std::string Excerpt(const json& j, size_t max) {
    std::string out;
    AppendExcerpt(j, out, max);
    // Room is left for the dots, so max must be at least 3: with 10, seven characters and "..."
    // remain.
    return out.size() > max ? out.substr(0, max - 3) + "..." : out;
}

} // namespace Engine
