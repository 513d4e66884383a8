// The engine's tests read data as the program does: with the engine's types registered first.
#include <gtest/gtest.h>

#include "engine/EngineTypes.h"

namespace {

struct EngineTypes : ::testing::Environment {
    void SetUp() override { Engine::RegisterEngineTypes(); }
};

[[maybe_unused]] const ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new EngineTypes);

} // namespace
