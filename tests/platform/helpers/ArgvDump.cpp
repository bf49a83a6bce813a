// Writes its arguments (after the program name), each ended by a NUL byte, to the file named by
// $KA_ARGV_OUT, so that a test sees exactly what the program was given.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const char* out = std::getenv("KA_ARGV_OUT");
    if (!out) return 2;
    FILE* f = std::fopen(out, "wb");
    if (!f) return 3;
    for (int i = 1; i < argc; ++i) std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, f);
    return std::fclose(f) == 0 ? 0 : 4;
}
