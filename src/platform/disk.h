#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <sys/types.h>

namespace tavio {

class InputFile;

// The calls through which a copy job writes, syncs, reads back and deletes the user's files, as
// a parser is handed the stream it reads: SystemDisk() makes them as they are, and a test hands
// the job a disk of its own that fails, slows down or corrupts where a real one would. Each call
// answers as the system call it stands for, with errno set on failure. Called from several
// threads at once.
class Disk {
public:
    virtual ~Disk() = default;

    // A copy's data (CopyFileReplacing). Whether it may move in the kernel at all (a clone,
    // copy_file_range, sendfile); otherwise it goes by Read and Write alone.
    virtual bool CopiesInKernel() { return true; }
    virtual bool Clone(int in, int out);  // FICLONE
    virtual ssize_t CopyRange(int in, int out, std::size_t size);
    virtual ssize_t SendFile(int out, int in, std::size_t size);
    virtual ssize_t Read(int fd, void* buffer, std::size_t size);
    // All `size` bytes, going on after short writes; false when a write fails.
    virtual bool Write(int fd, const void* data, std::size_t size);

    // fsync of an open file or folder; `path` names it.
    virtual bool Sync(int fd, const std::string& path);
    // Deletes a file; false with errno set when it could not be deleted.
    virtual bool Delete(const std::string& path);
    // The attribute writes that an indexer or virus scanner holding a file can make fail: the
    // owner's write permission added (true at once when it is there), and the modification time
    // set to whole `seconds` with the access time kept.
    virtual bool AddOwnerWrite(const std::string& path);
    virtual bool SetModificationTime(const std::string& path, std::int64_t seconds);
    // Opens a durable copy to read it back from the disk (InputFile::OpenFromDisk).
    virtual bool OpenForReadBack(InputFile& file, const std::string& path);
    // Whether copies are read back before their originals go: only the benchmark that prices
    // the read-back says no.
    virtual bool ReadsBack() { return true; }
};

// The disk as it is: the system's calls, nothing added.
Disk& SystemDisk();

}  // namespace tavio
