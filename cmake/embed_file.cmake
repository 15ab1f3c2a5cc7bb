# Writes a C++ source holding a file's bytes as an array:
#   cmake -DINPUT=file -DOUTPUT=file.cpp -DSYMBOL=name -DSHA256=hex -P embed_file.cmake
# The array is `extern const unsigned char SYMBOL[]`, with `SYMBOL_size`.
# A file whose hash is not SHA256 stops the build: the bytes are part of what
# the program writes.
file(SHA256 "${INPUT}" actual)
if(NOT actual STREQUAL SHA256)
    message(FATAL_ERROR "${INPUT} is not the expected file (SHA-256 ${actual}, expected ${SHA256})")
endif()
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
     "// Generated from ${INPUT_NAME} by embed_file.cmake.\n#include <cstddef>\n"
     "extern const unsigned char ${SYMBOL}[] = {\n${bytes}};\n"
     "extern const std::size_t ${SYMBOL}_size = ${size};\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
