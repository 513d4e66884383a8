#pragma once
// Where a frame's time goes: the frame is cut at pass boundaries, each cut waiting for the GL to finish
// what was queued, and the time since the previous cut is booked to the pass that ended. The waits
// take away the overlap between passes, so the sum is a little above a frame run straight through.
// Off by default; while off, a cut costs one test. Main thread, with the GL context current.
#include "app/render/FrameTimes.h"

#include <string>
#include <utility>
#include <vector>

namespace App {

class PassTimes {
public:
    void SetEnabled(bool on) { _enabled = on; }
    bool Enabled() const { return _enabled; }
    // Starts a frame's first pass.
    void Start();
    // Ends the pass named `pass` (a string literal) and starts the next.
    void Cut(const char* pass);
    // Books a time measured elsewhere to `pass`.
    void Add(const char* pass, double milliseconds);
    // "shadow map 0.90, opaque 4.10, ... ms": the median of each pass, in the order passes first came;
    // empty before the first.
    std::string Report() const;
    void Reset() { _passes.clear(); }

private:
    FrameTimes& Of(const char* pass);

    bool _enabled = false;
    double _last = 0.0; // ms on the steady clock
    std::vector<std::pair<std::string, FrameTimes>> _passes;
};

} // namespace App
