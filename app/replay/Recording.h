#pragma once
// Recordings of runs: what a run needs to be played again (program, scene, seed, frame time, the stored
// values at start, every input event with its frame) and the state once per second of game time, to check
// a replay against. The file is JSON lines:
//   {"recording":"cinema","version":1,"program":"cinema 0.1","scene":"","seed":5,"frameTime":0.016666668,
//    "timeScale":1,"window":[540,960],"autopilot":true,"stored":{"Level":0},"documents":{"checkpoint":"..."}}
//   {"f":12,"dt":0.0171,"window":[540,960],"input":[["down",11,270.5,300],["move",11,280,310],["key","F1"]]}
//   {"f":60,"second":1.0,"digest":"9f3a...","objects":{"Level1/Player":[1,12345,0,-5000,"c0ffee..."]},
//    "gone":["..."]}
//   {"end":600,"checksum":"..."}
// A frame line is written only for frames with input or a change of frame time or window size. A check
// line lists only the objects whose state changed since the check before ([active, x, y, z] in tenths of a
// millimetre, and a fold of their components' fields) and those that are gone. The checksum (64-bit FNV-1a)
// covers every byte before the last line, so a damaged or cut-short file is refused rather than replayed.
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

#include "app/replay/StateDigest.h"
#include "engine/input/Input.h"

namespace App {

constexpr int RecordingVersion = 1;
// A recording holds the command line's limits (--frames, --time-scale), and no frame longer than the
// window's longest step.
constexpr float MaxFrameTime = 1.f;
// A recording larger than this is refused before it is read (an hour of play takes a few megabytes).
constexpr std::uintmax_t MaxRecordingBytes = 256u * 1024u * 1024u;
constexpr const char* ProgramVersion = "cinema 0.1";

struct RecordingHeader {
    int version = RecordingVersion;
    std::string program = ProgramVersion;
    std::string scene; // empty: the default scene
    uint64_t seed = 0;
    float frameTime = 1.f / 60.f; // real seconds per frame until a frame line says otherwise
    float timeScale = 1.f;
    glm::ivec2 window{540, 960};
    bool autopilot = false;
    bool tester = true; // the tester tools were in the scene (recordings made before the flag had them)
    std::map<std::string, int32_t, std::less<>> stored; // the key-value store at start
    std::map<std::string, std::string, std::less<>> documents; // the store's documents at start (a checkpoint)
};

struct RecordedFrame {
    int64_t frame = 0; // counted from 0
    std::optional<float> delta;
    std::optional<glm::ivec2> window;
    std::vector<Engine::InputEvent> input;
};

struct RecordedCheck {
    int64_t frame = 0;
    double second = 0.0; // game time after the frame
    uint64_t digest = 0;
    SceneState changed;
    std::vector<std::string> gone;
};

struct Recording {
    RecordingHeader header;
    std::vector<RecordedFrame> frames; // in frame order
    std::vector<RecordedCheck> checks; // in frame order
    int64_t frameCount = 0;
};

// Reads a whole recording. False with `error` set (naming the file) when it can't be read (or is no
// regular file, or larger than MaxRecordingBytes), isn't a recording, is of another format version, is
// cut short or damaged, or holds a value outside the limits above.
bool ReadRecording(const std::string& path, Recording& out, std::string& error);

// Writes a recording line by line, so that a run that dies leaves a file that is refused as cut short.
class RecordingWriter {
public:
    bool Open(const std::string& path, const RecordingHeader& header, std::string& error);
    bool IsOpen() const { return _out.is_open(); }
    void Frame(const RecordedFrame& frame);
    void Check(const RecordedCheck& check);
    // Writes the end line with the checksum. False when a write failed on the way.
    bool Close(int64_t frameCount);

private:
    void Line(const nlohmann::json& line);

    std::ofstream _out;
    uint64_t _checksum = 0;
};

} // namespace App
