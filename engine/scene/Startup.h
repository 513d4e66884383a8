#pragma once
// Operations registered to run once when the program starts, before its first scene is loaded.
#include <vector>

namespace Engine {

class Startup {
public:
    using Operation = void (*)();
    // Adds an operation; adding the same one again does nothing.
    static void Register(Operation operation);
    static bool IsRegistered(Operation operation);
    // Runs every registered operation that has not run yet, in the order registered. The host calls it
    // before it loads the first scene.
    static void Run();

private:
    struct Entry {
        Operation operation;
        bool ran = false;
    };
    static std::vector<Entry>& Entries();
};

} // namespace Engine
