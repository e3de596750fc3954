#pragma once

#include <cstdint>
#include <string>

namespace engine::SdlPng {

// Writes a picture of `width` x `height` pixels, row by row without gaps, as a PNG file. False,
// with the reason in `error`, when it could not be written.
//
// Four bytes a pixel: red, green, blue and straight (not premultiplied) alpha.
bool SaveRgba(const std::string& file, int width, int height, const uint8_t* rgba,
              std::string& error);
// One word a pixel: 0xAARRGGBB.
bool SaveArgb(const std::string& file, int width, int height, const uint32_t* argb,
              std::string& error);

}  // namespace engine::SdlPng
