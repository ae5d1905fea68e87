#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace tavio::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class EngineTempDir {
public:
    EngineTempDir();
    ~EngineTempDir();
    EngineTempDir(const EngineTempDir&) = delete;
    EngineTempDir& operator=(const EngineTempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // The folder as a Tavio folder text: the path followed by "/".
    std::string folder() const { return m_path.string() + "/"; }
    std::string operator/(const std::string& relative) const {
        return (m_path / relative).string();
    }

private:
    std::filesystem::path m_path;
};

// Writes `content` to `path`, creating the parent folders.
void WriteTextFile(const std::string& path, const std::string& content);
std::string ReadTextFile(const std::string& path);
// Bytes 0..size-1 of a repeatable pseudo-random stream chosen by `seed`.
std::string PseudoRandomBytes(std::size_t size, std::uint32_t seed);
// Names of the entries of a folder, sorted.
std::string ListFolder(const std::string& folder);
// Sets a file's modification time (seconds since 1970).
void SetFileTime(const std::string& path, std::int64_t seconds);
std::int64_t FileTimeOf(const std::string& path);

}  // namespace tavio::test
