/*
 * Gates the parameterless activity's changes: the active state is checked first, then the
 * approvers, and only then does the base class switch state.
 */
#include "toolkit/activities/Activity.h"

bool Activity<>::TryStart(bool bypassState) {
    if (_isActive && !bypassState) return false;
    const TryerDelegate tryers = StartTryers();
    // Approve accepts an empty list, so emptiness is refused here.
    if (tryers.Empty()) {
        Engine::Log::Warning(ActivityDetail::kNoStartTryer);
        return false;
    }
    if (!tryers.Approve()) return false;
    Start();
    return true;
}

void Activity<>::ForceStart(bool bypassState) {
    if (_isActive && !bypassState) return;
    Start();
}

bool Activity<>::TryStop() {
    if (!_isActive) return false;
    const TryerDelegate tryers = StopTryers();
    if (tryers.Empty() || !tryers.Approve()) return false;
    Stop();
    return true;
}
