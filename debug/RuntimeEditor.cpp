/*
 * Passes the requested amount on unchanged to the static PlayerMoney::AddMoney, negative ones
 * included.
 */
#include "debug/RuntimeEditor.h"

#include "game/player/PlayerMoney.h"

namespace Project::Scripts::EditorUtils {

void RuntimeEditor::AddMoney(int32_t amount) {
    Player::PlayerMoney::AddMoney(amount);
}

} // namespace Project::Scripts::EditorUtils
