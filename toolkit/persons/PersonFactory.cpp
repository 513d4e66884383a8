/*
 * Fills two lists of names from files or text resources and draws random names and persons from
 * them. Both ways of loading end in the same shared lists and flag, but split the text by
 * different rules. Each public draw checks the flag first; the random ones then pick a gender, and
 * all of them end in GetNameByGender, which picks the name. An empty result means that loading has
 * not run or that the chosen list has no names.
 */
#include "toolkit/persons/PersonFactory.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/SettingsAsset.h"
#include "toolkit/persistence/TextFile.h"

namespace Toolkit {

namespace {

constexpr const char* kNotInitialized = "Not initialized. Initialization required.";

// The error_code overload reports a failure as false instead of throwing, so a missing or
// inaccessible path simply counts as no file.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Lines of a text file: a line ends at CR, LF or CR LF; a final line break does not start another line.
std::vector<std::string> FileLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            // A moved-from string has an unspecified value, so it is emptied before the next line
            // is collected in it.
            line.clear();
            // Skips the LF of a CR LF pair: "a\r\nb" gives "a" and "b", where counting both breaks
            // would put an empty line between them.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    // Only text after the last break is left here, so "a\nb" gives two lines, "a\n" gives one and
    // an empty text gives none.
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

// Pieces of a resource's text between LF characters, the empty last one included.
std::vector<std::string> ResourcePieces(const std::string& text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t lf = text.find('\n', start);
        // The rest is a piece even when it is empty: "a\nb\n" gives "a", "b" and "", and an empty
        // text gives one empty name, not an empty list.
        if (lf == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
}

// Text resources come from the engine's resource folder, wherever the program was started.
std::optional<std::string> DefaultLoader(const std::string& name) {
    if (auto text = Engine::Resources::LoadText(name + ".txt")) return text;
    return Engine::Resources::LoadText(name);
}

// Reads a name file; a file that exists but cannot be read counts as missing, with its reason logged.
std::optional<std::vector<std::string>> ReadNameFile(const std::string& path) {
    if (!IsFile(path)) return std::nullopt;
    try {
        return FileLines(TextFile::ReadAll(path));
    } catch (const std::exception& e) {
        Engine::Log::Error(e.what());
        return std::nullopt;
    }
}

} // namespace

void PersonFactory::Initialize(const std::string& femaleNamePath, const std::string& maleNamePath) {
    _isInitialized = false;
    // Emptied before loading, so a source that fails leaves no names from an earlier call.
    _maleNames.clear();
    _femaleNames.clear();
    if (auto names = ReadNameFile(maleNamePath))
        _maleNames = std::move(*names);
    else
        Engine::Log::Error(maleNamePath + " is Empty. Male name Initialization Failed.");
    if (auto names = ReadNameFile(femaleNamePath))
        _femaleNames = std::move(*names);
    else
        Engine::Log::Error(femaleNamePath + " is Empty. Female name Initialization Failed.");
    _isInitialized = true;
}

void PersonFactory::InitializeWithResources(const std::string& femaleNamePath,
                                            const std::string& maleNamePath) {
    _isInitialized = false;
    _maleNames.clear();
    _femaleNames.clear();
    // The conditional yields a temporary, a copy of _loader when one is set, and the reference
    // keeps it alive. A loader that calls SetTextResourceLoader therefore does not destroy itself
    // while running.
    const TextResourceLoader& load = _loader ? _loader : TextResourceLoader(DefaultLoader);
    // If the loader throws, both lists stay empty and the factory stays uninitialized.
    const std::optional<std::string> female = load(femaleNamePath);
    const std::optional<std::string> male = load(maleNamePath);
    if (male)
        _maleNames = ResourcePieces(*male);
    else
        Engine::Log::Error(maleNamePath + " is Empty. Male name Initialization Failed.");
    if (female)
        _femaleNames = ResourcePieces(*female);
    else
        Engine::Log::Error(femaleNamePath + " is Empty. Female name Initialization Failed.");
    _isInitialized = true;
}

void PersonFactory::SetTextResourceLoader(TextResourceLoader loader) {
    _loader = std::move(loader);
}

bool PersonFactory::CheckInitialized() {
    if (!_isInitialized) Engine::Log::Info(kNotInitialized);
    return _isInitialized;
}

Gender PersonFactory::GetRandomGender(int min, int max) {
    // Clamping keeps the draw from being negative, where % 2 could give -1, which is no Gender.
    // With (0, 2) the draw is 0 or 1; with (0, 1) it can only be 0, Male.
    return static_cast<Gender>(Engine::Random::Range(std::max(0, min), std::max(0, max)) % 2);
}

std::optional<std::string> PersonFactory::GetNameByGender(Gender gender) {
    if (!CheckInitialized()) return std::nullopt;
    const std::vector<std::string>& names = gender == Gender::Male ? _maleNames : _femaleNames;
    if (names.empty()) return std::nullopt; // the list failed to load
    // The upper bound is excluded, so three names give an index from 0 to 2.
    return names[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(names.size())))];
}

std::optional<Person> PersonFactory::GetPersonByGender(Gender gender) {
    if (!CheckInitialized()) return std::nullopt;
    std::optional<std::string> name = GetNameByGender(gender);
    if (!name) return std::nullopt;
    return Person(std::move(*name), gender);
}

std::optional<Person> PersonFactory::GetRandomPerson(int min, int max) {
    // Stopping here means that no gender is drawn and the notice is logged once.
    if (!CheckInitialized()) return std::nullopt;
    return GetPersonByGender(GetRandomGender(min, max));
}

std::optional<std::string> PersonFactory::GetRandomName(int min, int max) {
    if (!CheckInitialized()) return std::nullopt;
    return GetNameByGender(GetRandomGender(min, max));
}

} // namespace Toolkit
