// Text files as lines with their own endings; atomic replacement through a temporary file and rename.
#include "platform/TextFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include "core/SysUtils.h"
#include "platform/FaultInjection.h"
#include "platform/Prefix.h"

// ok is true only when reading reached end of file; an interrupted read is retried, and any other
// error stops with ok false and the text read so far.
String ReadHostFile(const String& path, bool& ok) {
    String text;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ok = fd >= 0;
    if (!ok) return text;
    char buffer[65536];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buffer, size_t(n));
    }
    ok = n == 0;
    close(fd);
    return text;
}

namespace {

// Loops over partial writes and retries EINTR; a write of 0 bytes counts as failure, so the loop
// cannot spin.
bool WriteAll(int fd, const String& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

[[noreturn]] void CannotWrite(const String& fileName) { throw EFCreateError(Format(ResStr::FCreateError, {fileName})); }

}  // namespace

// "\r\n" is one ending, and a lone '\r' or '\n' is another: "a\r\nb\n\rc" gives {"a","\r\n"},
// {"b","\n"}, {"","\r"}, {"c",""}. Empty text gives no lines.
std::vector<TFileLine> SplitTextLines(const String& text) {
    std::vector<TFileLine> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == String::npos) {
            lines.push_back({text.substr(start), ""});
            break;
        }
        size_t width = text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back({text.substr(start, end - start), text.substr(end, width)});
        start = end + width;
    }
    return lines;
}

String JoinTextLines(const std::vector<TFileLine>& lines) {
    String text;
    for (const TFileLine& line : lines) text += line.Text + line.Ending;
    return text;
}

std::vector<TFileLine> ReadTextLines(const String& fileName) {
    bool ok = false;
    String text = ReadHostFile(HostPath(fileName), ok);
    if (!ok) throw EFOpenError(Format(ResStr::FOpenError, {fileName}));
    return SplitTextLines(text);
}

int ReplaceHostFile(const String& path, const String& text) {
    size_t slash = path.rfind('/');
    String folder = slash == String::npos ? String(".") : path.substr(0, slash + 1);
    String base = slash == String::npos ? path : path.substr(slash + 1);
    // A unique name in the same folder, so the rename stays on one file system and cannot collide.
    String temp = folder + (slash == String::npos ? "/" : "") + "." + base + ".XXXXXX";
    // "notes.txt" gives "./.notes.txt.XXXXXX" and "/etc/a.conf" gives "/etc/.a.conf.XXXXXX";
    // mkostemp replaces the six X.
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat old {};
    // All permission bits, setuid, setgid and sticky included, come from the existing file; a new
    // file gets 0644.
    mode_t mode = stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : mode_t(0644);
    bool written = fchmod(fd, mode) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
    // Taken before close, which may overwrite errno.
    int error = errno;
    if (close(fd) != 0 && written) written = false, error = errno;
    if (written) FaultStep(path.c_str());
    // The rename happens only after the mode is set and the data is flushed.
    if (written && rename(temp.c_str(), path.c_str()) == 0) return 0;
    if (written) error = errno;
    // On any failure the temporary file is removed and the target keeps its old contents; EIO is
    // returned when errno held 0.
    unlink(temp.c_str());
    return error ? error : EIO;
}

void RemoveLeftoverTemporaries(const String& path) {
    size_t slash = path.rfind('/');
    String folder = slash == String::npos ? String("./") : path.substr(0, slash + 1);
    String start = "." + (slash == String::npos ? path : path.substr(slash + 1)) + ".";
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        String name = entry->d_name;
        // Only names exactly as long as the prefix plus the six characters mkostemp fills in are
        // removed.
        if (name.size() == start.size() + 6 && name.compare(0, start.size(), start) == 0) unlink((folder + name).c_str());
    }
    closedir(dir);
}

void WriteFileAtomically(const String& fileName, const String& text) {
    if (ReplaceHostFile(HostPath(fileName), text) != 0) CannotWrite(fileName);
}

void WriteTextLines(const String& fileName, const std::vector<TFileLine>& lines) {
    WriteFileAtomically(fileName, JoinTextLines(lines));
}

// When edit returns false, the file is not written; a read failure raises from ReadTextLines
// before edit runs.
bool RewriteTextFile(const String& fileName, const std::function<bool(std::vector<TFileLine>& lines)>& edit) {
    std::vector<TFileLine> lines = ReadTextLines(fileName);
    if (!edit(lines)) return false;
    WriteTextLines(fileName, lines);
    return true;
}
