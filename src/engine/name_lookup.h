#pragma once

#include <string>

namespace tavio {

// What the clash decision finds at a name, as its caller sees the output: the disk as it
// stands, or (for a plan) the disk with the names of the plan's earlier rows taken.
class NameLookup {
public:
    virtual ~NameLookup() = default;
    // Whether anything (file or folder) answers to `path`.
    virtual bool Exists(const std::string& path) const = 0;
    // Whether `path` holds the same bytes as the file `source`.
    virtual bool SameContent(const std::string& source, const std::string& path) const = 0;
    // Whether `path` is the copy of a photo whose original a job deleted, so that it may be the
    // photo's only one: overwrite mode never replaces it by other bytes.
    virtual bool KeepsDeletedOriginal(const std::string& path) const {
        (void)path;
        return false;
    }
};

// The output as it stands on the disk.
class DiskNames : public NameLookup {
public:
    bool Exists(const std::string& path) const override;
    bool SameContent(const std::string& source, const std::string& path) const override;
};

}  // namespace tavio
