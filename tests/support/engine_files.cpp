/*
 * Gives engine tests a temporary folder of their own and helpers that write, read, list and date
 * files in it. EngineTempDir owns its folder from construction to destruction, so files written
 * below it need no cleanup by the test. The helpers share no state and take plain path strings.
 */
#include "support/engine_files.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <vector>

namespace tavio::test {

namespace fs = std::filesystem;

// Draws random names until one can be created. An existing folder makes create_directory return
// false, so a folder that belongs to someone else is never adopted.
EngineTempDir::EngineTempDir() {
    std::random_device device;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / ("tavio-engine-" + std::to_string(device()));
        std::error_code ec;
        if (fs::create_directory(candidate, ec)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
}

EngineTempDir::~EngineTempDir() {
    std::error_code ec;
    // Read-only folders made by a test must not keep their content from being removed.
    for (auto it = fs::recursive_directory_iterator(m_path, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // The iterator enters a folder only when it is incremented, so the rights added here are
        // in place before its content is read.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(m_path, ec);
}

void WriteTextFile(const std::string& path, const std::string& content) {
    const fs::path parent = fs::path(path).parent_path();
    // A bare file name has an empty parent, which create_directories must not be given.
    if (!parent.empty()) fs::create_directories(parent);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string PseudoRandomBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

std::string ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so sorting makes the result comparable: files b and a give
    // "a,b", and an empty folder gives "".
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const auto& name : names)
        joined += (joined.empty() ? "" : ",") + name;
    return joined;
}

void SetFileTime(const std::string& path, std::int64_t seconds) {
    const auto system = std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
    // The file clock may count from another epoch than the system clock, so the time is converted,
    // not copied.
    fs::last_write_time(path, std::chrono::file_clock::from_sys(system));
}

std::int64_t FileTimeOf(const std::string& path) {
    const auto system = std::chrono::file_clock::to_sys(fs::last_write_time(path));
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

}  // namespace tavio::test
