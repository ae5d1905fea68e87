#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "history/content_hash.h"

namespace tavio {

class CDcimList;
class FileOutcomes;

// An earlier file of the job and its first copy.
struct EarlierCopy {
    int index = -1;
    std::string target;
};

// The contents a job (or a plan) has copied, so that a file whose bytes an earlier file of the
// same card holds (a folder copied twice on the card) is not copied again. Only files whose size
// another file of the list shares are ever hashed: a card of distinct photos costs nothing.
class CopiedContents {
public:
    // Takes note of the sizes that files of `list` share.
    void Start(const CDcimList& list);
    // The earlier file of `list` copied already (its record in `files` still kCopied) whose source
    // holds the very bytes of file `i`'s source.
    std::optional<EarlierCopy> Find(const CDcimList& list, int i, const FileOutcomes& files);
    // File `i` was copied, first to `target`: a later file holding its bytes is its duplicate.
    void Add(const CDcimList& list, int i, const std::string& target);

private:
    using Key = std::pair<std::uint64_t, std::pair<std::uint64_t, std::uint64_t>>;
    std::optional<Key> KeyOf(const CDcimList& list, int i);

    std::vector<std::uint64_t> m_shared;  // sizes of two or more files, sorted
    std::map<Key, std::vector<EarlierCopy>> m_copied;
    int m_hashed = -1;  // the file whose key is kept in m_key
    std::optional<Key> m_key;
};

}  // namespace tavio
