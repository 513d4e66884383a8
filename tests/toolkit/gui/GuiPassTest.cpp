/*
 * Checks that the GUI pass runs its drawers in the order they were added and that an exception
 * from one of them ends the pass and reaches the caller. The drawer list is static, so each test
 * takes its own drawers out again.
 */
#include "engine/gui/GuiPass.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(GuiPassTest, DrawsInOrderAddedAndRemovesByIdentity) {
    std::string calls;
    int a = 0, b = 0;
    Engine::GuiPass::Add(Engine::CallbackId::Key(&a), [&] { calls += "a"; });
    Engine::GuiPass::Add(Engine::CallbackId::Key(&b), [&] {
        calls += "b";
        Engine::GuiPass::Remove(Engine::CallbackId::Key(&a)); // takes effect next pass
    });
    // Pass one runs a, then b, which removes a; pass two runs b alone, which gives "abb".
    Engine::GuiPass::Draw();
    Engine::GuiPass::Draw();
    EXPECT_EQ(calls, "abb");
    Engine::GuiPass::Remove(Engine::CallbackId::Key(&b));
    Engine::GuiPass::Remove(Engine::CallbackId::Key(&b)); // absent: nothing
    EXPECT_EQ(Engine::GuiPass::Count(), 0u);
}

TEST(GuiPassTest, AThrowingDrawerEndsThePass) {
    int a = 0, b = 0;
    bool second = false;
    Engine::GuiPass::Add(Engine::CallbackId::Key(&a), [] { throw std::runtime_error("draw"); });
    Engine::GuiPass::Add(Engine::CallbackId::Key(&b), [&] { second = true; });
    EXPECT_THROW(Engine::GuiPass::Draw(), std::runtime_error);
    EXPECT_FALSE(second);
    Engine::GuiPass::Remove(Engine::CallbackId::Key(&a));
    Engine::GuiPass::Remove(Engine::CallbackId::Key(&b));
}

} // namespace
