#pragma once

// Reading and writing whole files in tests.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavio::test {

using Bytes = std::vector<std::uint8_t>;

// The whole content of a file; empty when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& path);
Bytes ReadBytes(const std::filesystem::path& path);
// Writes a whole file, creating its parent folders; a failure fails the test.
bool WriteTextFile(const std::filesystem::path& path, const std::string& content);
bool WriteBytes(const std::filesystem::path& path, const Bytes& bytes);

// Bytes 0..size-1 of a repeatable pseudo-random stream chosen by `seed`.
std::string PseudoRandomBytes(std::size_t size, std::uint32_t seed);
// Names of the entries of a folder, sorted, joined by ",".
std::string ListFolder(const std::filesystem::path& folder);
// The names of the regular files below a folder (recursively), relative to it, sorted; hidden
// temporary copies are listed too, so tests can see them.
std::vector<std::string> FilesBelow(const std::filesystem::path& folder);
// Sets and reads a file's modification time (seconds since 1970).
void SetFileTime(const std::filesystem::path& path, std::int64_t seconds);
std::int64_t FileTimeOf(const std::filesystem::path& path);

}  // namespace tavio::test
