/*
 * Times a frame's passes by waiting for the GL at each boundary and booking the gap since the last
 * stamp. Start sets that stamp and each Cut moves it on, so Start has to come first in a frame.
 */
#include "app/render/PassTimes.h"

#include "app/render/Gl.h"

#include <chrono>
#include <cstdio>

namespace App {
namespace {

double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void PassTimes::Start() {
    if (!_enabled) return;
    glFinish();
    _last = NowMs();
}

void PassTimes::Cut(const char* pass) {
    if (!_enabled) return;
    glFinish();
    const double now = NowMs();
    Of(pass).Add(now - _last);
    _last = now;
}

void PassTimes::Add(const char* pass, double milliseconds) {
    if (_enabled) Of(pass).Add(milliseconds);
}

// Searches in order of first use and appends unknown names. The reference lasts only until the
// next new pass, which may reallocate the vector.
FrameTimes& PassTimes::Of(const char* pass) {
    for (auto& [name, times] : _passes)
        if (name == pass) return times;
    return _passes.emplace_back(pass, FrameTimes()).second;
}

std::string PassTimes::Report() const {
    if (_passes.empty()) return "";
    std::string out;
    char part[96];
    for (const auto& [name, times] : _passes) {
        std::snprintf(part, sizeof part, "%s%s %.2f", out.empty() ? "" : ", ", name.c_str(),
                      times.Percentile(50));
        out += part;
    }
    return out + " ms";
}

} // namespace App
