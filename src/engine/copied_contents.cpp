#include "engine/copied_contents.h"

#include <algorithm>

#include "engine/dcim_list.h"
#include "engine/file_outcome.h"
#include "engine/same_content.h"

namespace tavio {

namespace {

std::uint64_t SizeOf(const DcimFile& f) {
    return static_cast<std::uint64_t>(f.size);
}

}  // namespace

void CopiedContents::Start(const CDcimList& list) {
    std::vector<std::uint64_t> sizes;
    sizes.reserve(static_cast<std::size_t>(list.GetCount()));
    for (int i = 0; i < list.GetCount(); ++i)
        sizes.push_back(SizeOf(list.GetAt(i)));
    std::sort(sizes.begin(), sizes.end());
    m_shared.clear();
    for (std::size_t k = 1; k < sizes.size(); ++k)
        if (sizes[k] == sizes[k - 1] && (m_shared.empty() || m_shared.back() != sizes[k]))
            m_shared.push_back(sizes[k]);
    m_copied.clear();
    m_hashed = -1;
    m_key.reset();
}

std::optional<CopiedContents::Key> CopiedContents::KeyOf(const CDcimList& list, int i) {
    if (m_hashed == i) return m_key;
    const DcimFile& f = list.GetAt(i);
    const std::uint64_t size = SizeOf(f);
    m_hashed = i;
    m_key.reset();
    if (!std::binary_search(m_shared.begin(), m_shared.end(), size)) return m_key;
    // Read just before the copy reads it again, from the page cache.
    if (const std::optional<ContentHash> hash = HashFile(f.src_dir + f.src_name))
        m_key = Key{size, {hash->high, hash->low}};
    return m_key;
}

std::optional<EarlierCopy> CopiedContents::Find(const CDcimList& list, int i,
                                                const FileOutcomes& files) {
    if (m_copied.empty()) return std::nullopt;
    const std::optional<Key> key = KeyOf(list, i);
    if (!key) return std::nullopt;
    const auto found = m_copied.find(*key);
    if (found == m_copied.end()) return std::nullopt;
    const DcimFile& f = list.GetAt(i);
    for (const EarlierCopy& earlier : found->second) {
        if (files.At(earlier.index).fate != FileFate::kCopied) continue;
        // The hash only points at the file; the bytes decide.
        const DcimFile& e = list.GetAt(earlier.index);
        if (IsSameContent(e.src_dir + e.src_name, f.src_dir + f.src_name)) return earlier;
    }
    return std::nullopt;
}

void CopiedContents::Add(const CDcimList& list, int i, const std::string& target) {
    if (std::optional<Key> key = KeyOf(list, i)) m_copied[*key].push_back({i, target});
}

}  // namespace tavio
