#pragma once
// One row of the on-screen debug overlay.
class IGUI {
public:
    virtual ~IGUI() = default;
    // Draws the row in the current immediate-mode GUI window.
    virtual void Draw() = 0;
};
