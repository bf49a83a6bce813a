// The resources ka_add_setup_resources embeds are the unzip library and the archives, byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include "core/Classes.h"
#include "core/Resources.h"

namespace {

// Reads the whole file as raw bytes, so the comparison below is exact, with no newline
// translation.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SetupResourcesTest, EachResourceSavesAsTheFileItWasMadeFrom) {
    // The process id in the name keeps two runs at once from sharing the file; each resource
    // overwrites it in turn.
    std::string saved = "/tmp/ka-setup-resource-" + std::to_string(getpid());
    for (const char* name : {"DLL", "PART1_4", "PART1", "PART2", "PART3", "PART4", "PART5", "PART6"}) {
        TResourceStream(HInstance, name, RT_RCDATA).SaveToFile(saved);
        // "DLL" maps to UNZDLL.DLL and each other name to itself plus .zip, so PART3 is compared
        // with ARCHIVES_DIR/PART3.zip.
        std::string built = std::string(ARCHIVES_DIR "/") + (std::string(name) == "DLL" ? "UNZDLL.DLL" : std::string(name) + ".zip");
        EXPECT_TRUE(ReadFile(saved) == ReadFile(built)) << name;
    }
    std::remove(saved.c_str());
}

}  // namespace
