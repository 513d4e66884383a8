/*
 * Checks that start-up functions run once, in the order first registered, even when one is
 * registered twice or Run is called again.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Startup.h"

namespace {

std::string ran;
void First() { ran += "1"; }
void Second() { ran += "2"; }

TEST(StartupTest, EachOperationRunsOnceInTheOrderRegistered) {
    Engine::Startup::Register(&First);
    Engine::Startup::Register(&Second);
    Engine::Startup::Register(&First);
    EXPECT_TRUE(Engine::Startup::IsRegistered(&Second));
    Engine::Startup::Run();
    Engine::Startup::Run();
    EXPECT_EQ(ran, "12");
}

} // namespace
