// Writes a ZIP archive of a folder's files, the same bytes for the same files: members in name order,
// one fixed time, the executable bit kept in the stored Unix mode.
#include <sys/stat.h>
#include <zip.h>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ARCHIVE FOLDER\n", argv[0]);
        return 2;
    }
    // ZIP stores local times: the same fixed time must give the same bytes in every time zone.
    setenv("TZ", "UTC", 1);
    tzset();
    fs::path folder = argv[2];
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).generic_string());
    std::sort(names.begin(), names.end());
    std::string temp = std::string(argv[1]) + ".part";
    int error = 0;
    zip_t* zip = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) {
        std::fprintf(stderr, "%s: cannot create %s\n", argv[0], temp.c_str());
        return 1;
    }
    const time_t fixedTime = 946684800;  // 2000-01-01
    for (const std::string& name : names) {
        std::string path = (folder / name).string();
        struct stat st {};
        stat(path.c_str(), &st);
        zip_source_t* source = zip_source_file(zip, path.c_str(), 0, -1);
        zip_int64_t index = source ? zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(source);
            std::fprintf(stderr, "%s: %s: %s\n", argv[0], name.c_str(), zip_strerror(zip));
            zip_discard(zip);
            return 1;
        }
        zip_uint32_t mode = (st.st_mode & 0111) ? 0100755 : 0100644;
        zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, mode << 16);
        zip_file_set_mtime(zip, zip_uint64_t(index), fixedTime, 0);
        zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
    }
    if (zip_close(zip) != 0) {
        std::fprintf(stderr, "%s: %s\n", argv[0], zip_strerror(zip));
        zip_discard(zip);
        return 1;
    }
    return std::rename(temp.c_str(), argv[1]) == 0 ? 0 : 1;
}
