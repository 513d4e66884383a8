#pragma once
// Where the data files set an object or a component, so that tools can write edits back into the files.
#include <map>
#include <string>

namespace Engine {

struct DataOrigin {
    struct Place {
        std::string file;    // as the loader names it ("levels/level1.json")
        std::string pointer; // JSON pointer inside it ("/children/3/components/0")
    };
    Place entry;                         // the object's node, or the component's entry
    std::map<std::string, Place> fields; // per field (placement key for objects): the value that won
};

} // namespace Engine
