#include "engine/protected_files.h"

#include "engine/dcim_list.h"
#include "platform/file_status.h"

namespace tavio {

void ProtectedFiles::Add(const std::vector<FileIdentity>& written) {
    m_files.insert(written.begin(), written.end());
}

bool ProtectedFiles::WouldReplace(const std::string& path, const CDcimList& list) {
    const FileStatus st = ReadFileStatus(path);
    if (!st.exists) return false;
    if (!m_sources_taken) {
        for (int k = 0; k < list.GetCount(); ++k) {
            const DcimFile& f = list.GetAt(k);
            if (const FileStatus s = ReadFileStatus(f.src_dir + f.src_name); s.exists)
                m_files.insert({s.device, s.inode});
        }
        m_sources_taken = true;
    }
    return m_files.count({st.device, st.inode}) != 0;
}

}  // namespace tavio
