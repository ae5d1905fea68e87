#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tavio {

class Disk;

// Whether the platform reports anything (file, folder, device ...) under the path.
bool PathExists(const std::string& path);

// True when both paths name the same file: by device and inode when both exist, else by
// their lexically normalised spellings.
bool PathsNameSameFile(const std::string& a, const std::string& b);

// Creates one folder level (parents must exist); false when it could not be made (`error`,
// when given, receives errno).
bool CreateOneFolder(const std::string& path, int* error = nullptr);

// Deletes a file (not a folder); false when it could not be deleted (`error`, when given,
// receives errno).
bool DeleteFile(const std::string& path, int* error = nullptr);

// Renames `from` to `to`, replacing a file there; false on failure.
bool RenameFile(const std::string& from, const std::string& to);

// Makes a file's data and the folder entry that names it durable: fsync of the file, then
// of its folder, through `disk`. Used before an original is deleted, so a power cut cannot lose
// the photo.
bool SyncFile(const std::string& path, Disk& disk);
bool SyncFolder(const std::string& folder, Disk& disk);
bool SyncFileAndFolder(const std::string& path, Disk& disk);
// Starts writing a file's dirty pages to the disk without waiting, so that the syncs of a group
// of files that follow overlap their writes.
void StartWriteback(const std::string& path);
// Writes back every dirty page of the file system that holds `path` and commits its journal in
// one go (syncfs). Unchecked on purpose: it only spares the fsyncs that follow the work of one
// journal commit each; they still report each file's own write-back error, and are what counts.
void SyncFileSystem(const std::string& path);

}  // namespace tavio
