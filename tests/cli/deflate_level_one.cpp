// Loaded with LD_PRELOAD into marlowen-cli: every deflate stream is made at
// level 1, as by another zlib, zlib-ng or a distribution's patch, so that
// the program's compressed bytes differ from its own while what they hold
// does not.
#include <dlfcn.h>
#include <zlib.h>

extern "C" {

int deflateInit_(z_streamp stream, int, const char* version, int size) {
    using Init2 = int (*)(z_streamp, int, int, int, int, int, const char*, int);
    static const auto init2 = reinterpret_cast<Init2>(dlsym(RTLD_NEXT, "deflateInit2_"));
    return init2(stream, 1, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY, version, size);
}

int deflateInit2_(z_streamp stream, int, int method, int window_bits, int memory_level,
                  int strategy, const char* version, int size) {
    using Init2 = int (*)(z_streamp, int, int, int, int, int, const char*, int);
    static const auto init2 = reinterpret_cast<Init2>(dlsym(RTLD_NEXT, "deflateInit2_"));
    return init2(stream, 1, method, window_bits, memory_level, strategy, version, size);
}
}
