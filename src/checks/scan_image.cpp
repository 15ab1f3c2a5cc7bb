/*
 * Turns the bytes of a PNG or JPEG into grey pixels, one byte each, with no padding between rows.
 * read_scan_image loads a file and hands its bytes to read_scan_bytes, which picks the decoder by
 * the leading signature. Both decoders read the header first, hold its size against the pixel
 * limit, and only then allocate and decode. After a false return `image` may already be sized but
 * hold unfinished pixels, so it is of use only after true.
 */
#include "checks/scan_image.h"

#include <png.h>
#include <turbojpeg.h>

#include <memory>
#include <optional>

#include "common/whole_file.h"

namespace {

std::string pixels_text(int64_t width, int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// The product is formed in 64 bits, as 50,000 x 50,000 is 2,500,000,000 and would overflow a
// 32-bit int. The limit itself still passes: 20,000 x 10,000 is exactly 200,000,000.
bool within_limits(int64_t width, int64_t height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the image has no pixels";
        return false;
    }
    if (width * height > kScanPixelLimit) {
        error = "the image is " + pixels_text(width, height) + ", more than the " +
                std::to_string(kScanPixelLimit / 1000000) +
                " million a scan of a sheet needs; scan it at 600 dots an inch or less";
        return false;
    }
    return true;
}

bool read_png(const std::string& bytes, GreyImage& image, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        error = std::string("the PNG image is broken: ") + png.message;
        return false;
    }
    // From here libpng holds memory behind `png` until the read is finished or png_image_free is
    // called, so a refusal has to free it.
    if (!within_limits(png.width, png.height, error)) {
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_GRAY;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    // Transparent parts are laid on white paper.
    png_color white{255, 255, 255};
    // A row stride of 0 means rows packed at the image's width, which is how `pixels` was sized.
    if (!png_image_finish_read(&png, &white, image.pixels.data(), 0, nullptr)) {
        error = std::string("the PNG image is broken: ") + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

bool read_jpeg(const std::string& bytes, GreyImage& image, std::string& error) {
    // tjDestroy runs on every way out; for a null handle unique_ptr does not call it.
    const std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitDecompress(), tjDestroy);
    if (!handle) {
        error = "the JPEG reader could not start";
        return false;
    }
    int width = 0, height = 0, subsampling = 0, colours = 0;
    auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (tjDecompressHeader3(handle.get(), data, bytes.size(), &width, &height, &subsampling,
                            &colours) != 0) {
        error = std::string("the JPEG image is broken: ") + tjGetErrorStr2(handle.get());
        return false;
    }
    if (!within_limits(width, height, error))
        return false;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // A warning (a little data missing at the end, say) still gives the
    // image; only an error gives none.
    if (tjDecompress2(handle.get(), data, bytes.size(), image.pixels.data(), width, width, height,
                      TJPF_GRAY, 0) != 0 &&
        tjGetErrorCode(handle.get()) == TJERR_FATAL) {
        error = std::string("the JPEG image is broken: ") + tjGetErrorStr2(handle.get());
        return false;
    }
    return true;
}

} // namespace

bool read_scan_image(const std::string& path, GreyImage& image, std::string& error) {
    image = GreyImage{};
    InputFileFailure failure;
    const std::optional<std::string> bytes = read_input_file(path, kScanFileLimit, failure);
    if (!bytes) {
        error = "it cannot be read: " + input_file_failure_text(failure);
        if (!error.empty() && error.back() == '.')
            error.pop_back();
        return false;
    }
    return read_scan_bytes(*bytes, image, error);
}

bool read_scan_bytes(const std::string& bytes, GreyImage& image, std::string& error) {
    image = GreyImage{};
    // An input shorter than a signature, even an empty one, compares unequal and ends at the last
    // error.
    if (bytes.compare(0, 8, "\x89PNG\r\n\x1A\n") == 0)
        return read_png(bytes, image, error);
    if (bytes.compare(0, 3, "\xFF\xD8\xFF") == 0)
        return read_jpeg(bytes, image, error);
    error = "it is neither a PNG nor a JPEG image";
    return false;
}
