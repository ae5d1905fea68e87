#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tavio {

class CDcimList;

using FileIdentity = std::pair<std::uint64_t, std::uint64_t>;  // device, inode

// The files this job wrote or read as sources, by identity: a thumbnail never replaces them.
class ProtectedFiles {
public:
    void Add(const std::vector<FileIdentity>& written);
    // Whether writing `path` would replace one of them. The sources of `list` are taken in the
    // first time it is asked.
    bool WouldReplace(const std::string& path, const CDcimList& list);

private:
    std::set<FileIdentity> m_files;
    bool m_sources_taken = false;
};

}  // namespace tavio
