/*
 * Reads, writes, lists and dates whole files for tests, with paths given as filesystem paths. Both
 * writers go through WriteWhole, which reports a failure to the running test as well as to its
 * caller. The readers instead return empty content for a file that cannot be opened, so a test
 * that must tell the two apart has to check existence itself.
 */
#include "support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>

namespace tavio::test {

namespace fs = std::filesystem;

namespace {

// Errors from creating the parent folder are not examined here: the open then fails, the write
// does nothing and the stream check below reports it.
bool WriteWhole(const fs::path& path, const char* data, std::size_t size) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    // Closing flushes the buffered bytes, so a late write error, such as a full disk, is seen by
    // the check that follows.
    out.close();
    // This failure is not fatal: the test goes on and the caller receives false.
    if (!out) ADD_FAILURE() << "cannot write " << path;
    return static_cast<bool>(out);
}

}  // namespace

std::string ReadTextFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteTextFile(const fs::path& path, const std::string& content) {
    return WriteWhole(path, content.data(), content.size());
}

bool WriteBytes(const fs::path& path, const Bytes& bytes) {
    return WriteWhole(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string PseudoRandomBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// Lists one level only, subfolders included, and throws when the folder cannot be opened.
std::string ListFolder(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const auto& name : names)
        joined += (joined.empty() ? "" : ",") + name;
    return joined;
}

std::vector<std::string> FilesBelow(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Folders are walked but not listed: a file x.jpg in subfolder a appears as "a/x.jpg". A
        // missing folder gives an empty list, since ec ends the loop before it starts.
        if (it->is_regular_file()) names.push_back(fs::relative(it->path(), folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void SetFileTime(const fs::path& path, std::int64_t seconds) {
    const auto system = std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
    fs::last_write_time(path, std::chrono::file_clock::from_sys(system));
}

std::int64_t FileTimeOf(const fs::path& path) {
    const auto system = std::chrono::file_clock::to_sys(fs::last_write_time(path));
    // Fractions of a second are cut off, so 10.9 s reads back as 10.
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

}  // namespace tavio::test
