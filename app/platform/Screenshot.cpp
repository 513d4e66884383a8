#include "app/platform/Screenshot.h"

// The implementation comes from the system libstb (linked by the build).
#include <stb/stb_image_write.h>

namespace App {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        error = "no frame to write to '" + path + "'";
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write the screenshot '" + path + "' (is the folder there and writable?)";
        return false;
    }
    return true;
}

} // namespace App
