#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

// The expected bytes of a document head or a list's pages, each kept once
// under tests/golden (see its README) and read by every test that needs it.
inline std::string golden(const std::string& name) {
    const std::string path = std::string(MARLOWEN_GOLDEN_DIR) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        ADD_FAILURE() << "cannot read the golden file " << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
