#pragma once
// Makes random named people from a list of male and a list of female first names. Class-level state;
// main thread only. Initialize (or InitializeWithResources) must run first; each call replaces both lists.
// A missing name source is logged as an error and leaves its list empty, and the factory still counts as
// initialized; a draw from an empty list gives no name (and no person).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/persons/Person.h"

namespace Toolkit {

class PersonFactory {
public:
    // Looks a text resource up by name; none when it does not exist.
    using TextResourceLoader = std::function<std::optional<std::string>(const std::string& name)>;

    // Name files: one name per line (CR, LF or CR LF), empty lines included.
    static void Initialize(const std::string& femaleNamePath, const std::string& maleNamePath);
    // Name resources: the text is split at every LF only, so CRs stay and a final LF gives an empty name.
    static void InitializeWithResources(const std::string& femaleNamePath, const std::string& maleNamePath);
    // Replaces the resource lookup; an empty function restores the default, which reads the text resource
    // "<name>.txt" (or "<name>") under Engine::Resources::Root().
    static void SetTextResourceLoader(TextResourceLoader loader);

    // A person of a gender drawn from max(0, min) included to max(0, max) excluded (even: Male, odd: Female).
    static std::optional<Person> GetRandomPerson(int min, int max);
    static std::optional<Person> GetPersonByGender(Gender gender);
    // A random name from the male list for Male, from the female list for any other value.
    static std::optional<std::string> GetNameByGender(Gender gender);
    static std::optional<std::string> GetRandomName(int min, int max);

    static const std::vector<std::string>& MaleNames() { return _maleNames; }
    static const std::vector<std::string>& FemaleNames() { return _femaleNames; }
    static bool IsInitialized() { return _isInitialized; }

private:
    static Gender GetRandomGender(int min, int max);
    static bool CheckInitialized();

    static inline std::vector<std::string> _maleNames;
    static inline std::vector<std::string> _femaleNames;
    static inline bool _isInitialized = false;
    static inline TextResourceLoader _loader;
};

} // namespace Toolkit
