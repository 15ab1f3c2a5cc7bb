#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A scan or photo of a sheet, as 8-bit grey, row by row from the top.
struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// A scan larger than these is refused before it is decoded: a sheet scanned
// at 1200 dots an inch is some 140 million pixels, a phone's photo a tenth
// of that.
constexpr uint64_t kScanFileLimit = uint64_t(256) << 20;
constexpr int64_t kScanPixelLimit = 200'000'000;

// Reads a PNG or JPEG file (told by its first bytes, whatever its name),
// colour made grey. False, with `error` saying what is wrong, for anything
// else, a broken image, or one past the limits.
bool read_scan_image(const std::string& path, GreyImage& image, std::string& error);
// The same for a file's bytes.
bool read_scan_bytes(const std::string& bytes, GreyImage& image, std::string& error);
