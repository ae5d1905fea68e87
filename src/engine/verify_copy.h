#pragma once

#include <optional>
#include <string>

#include "engine/reason.h"
#include "history/content_hash.h"

namespace tavio {

class Disk;

// What reading a copy back found.
struct CopyCheck {
    bool same = false;
    Reason reason;     // why not, for the user
    ContentHash hash;  // of the bytes read (source and copy alike when they are the same)
};

// Reads `copy` and compares it with `source` block by block, hashing the bytes as they go by.
// Given a disk, the copy is read back from it, not from the page cache (it must be durable).
CopyCheck CompareCopyWithSource(const std::string& source, const std::string& copy,
                                Disk* from_disk);

// Reads `copy` back from `disk` (it must be durable) and compares its hash with the hash of the
// bytes it should hold.
CopyCheck CompareCopyWithHash(const std::string& copy, const ContentHash& expected, Disk& disk);

}  // namespace tavio
