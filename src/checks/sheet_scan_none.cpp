#include "checks/sheet_scan.h"

// A build without the image and QR readers: every scan is refused as such.

bool sheet_scans_readable() {
    return false;
}

std::vector<ScannedSheet> scanned_sheets(const GreyImage&) {
    return {};
}

bool read_scan_bytes(const std::string&, GreyImage& image, std::string& error) {
    image = GreyImage{};
    error = "this build of Marlowen cannot read scanned sheets";
    return false;
}

bool read_scan_image(const std::string& path, GreyImage& image, std::string& error) {
    return read_scan_bytes(path, image, error);
}
