#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "engine/dcim_list.h"
#include "naming/lists.h"
#include "naming/name_text.h"
#include "platform/dir_scan.h"
#include "platform/file_status.h"
#include "platform/local_time.h"

namespace tavio {
namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

// "/card" becomes "/card/", so names can simply be appended. An empty path stays empty and does
// not turn into the root folder.
std::string AsFolder(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// A last-write time as the list keeps it: seconds since 1970, 0 for a time whose local year
// lies before 1970 or that the calendar conversion does not take.
std::int64_t ListedFileTime(std::int64_t mtime) {
    if (mtime < kEarliestTime || mtime > kLatestTime) return 0;
    if (mtime < 2 * 86400) {  // only the first days can fall into 1969 in some time zone
        // For example, 3600 is 1 January 1970 in UTC but 31 December 1969 five hours west of it,
        // and gives 0 there.
        const auto local = ToLocalTime(mtime);
        if (!local || local->year < 1970) return 0;
    }
    return mtime;
}

}  // namespace

using FileId = std::pair<std::uint64_t, std::uint64_t>;  // device, inode

struct CDcimList::Collection {
    std::set<FileId> files;
    // Files of several names (hard links): the name each was collected under.
    std::map<FileId, std::string> linked;
    std::set<FileId> folders;
};

void CDcimList::AddFile(const std::string& dir, const std::string& name, const FileStatus& status,
                        Collection& seen) {
    const FileId id{status.device, status.inode};
    if (status.links > 1) {
        // Collected once under the name met first; each other name of it in the sources is a
        // file left uncollected, and says so (a folder may hold them, a card never does).
        const auto [first, added] = seen.linked.try_emplace(id, dir + name);
        if (!added) {
            if (first->second != dir + name) CountUncollected(name);
            return;
        }
    } else if (!seen.files.insert(id).second) {
        return;  // met already: the same name reached twice
    }
    DcimFile file;
    file.src_dir = dir;
    file.src_name = name;
    file.size = static_cast<double>(status.size);
    file.file_time = ListedFileTime(status.modified);
    file.kind = CollectedKind(name);
    m_files.push_back(std::move(file));
}

int CDcimList::CollectedKind(const std::string& name) const {
    if (HasListedExtension(name, m_imageExt) || HasListedExtension(name, m_videoExt))
        return ClassifyFile(name, m_imageExt, m_videoExt);
    return HasListedExtension(name, m_sidecarExt) ? kKindSidecar : kKindNone;
}

void CDcimList::ScanFolder(const std::string& folder, const ScanProgress& progress,
                           Collection& seen) {
    if (progress) progress(folder + "*.*");
    FolderScan scan;
    if (!scan.Open(folder)) {  // an unreadable folder contributes nothing but its report
        if (m_scanFailure) m_scanFailure(folder, scan.Error());
        return;
    }
    if (!seen.folders.insert({scan.Device(), scan.Inode()}).second) return;

    FolderScan::Entry entry;
    while (!Cancelled() && scan.Next(entry)) {
        if (entry.is_link) {
            if (entry.kind != FolderScan::Kind::kFolder) CountUncollected(entry.name);
            continue;
        }
        if (entry.kind == FolderScan::Kind::kFolder) {
            if (entry.name == "PREVIEW") continue;  // camera-made previews, case-sensitive
            ScanFolder(folder + entry.name + "/", progress, seen);
        } else if (entry.kind == FolderScan::Kind::kFile) {
            if (CollectedKind(entry.name) == kKindNone) {
                CountUncollected(entry.name);
                continue;
            }
            if (!scan.Stat(entry)) continue;
            AddFile(folder, entry.name, entry.status, seen);
        }
    }
}

void CDcimList::CountUncollected(const std::string& name) {
    if (name.empty() || name[0] == '.') return;  // hidden: the system's, not the camera's
    std::string extension = ConvertExtensionCase(GetExtension(name), 0);
    SanitizeCardText(extension);  // a line break in a name must not break the summary
    if (!extension.empty()) ++m_uncollected[extension];
}

void CDcimList::CollectFolders(const std::string& sources, const ScanProgress& progress) {
    const std::vector<std::string> entries = SplitList(Trim(sources), ',');
    m_files.clear();
    m_uncollected.clear();
    Collection seen;
    for (const std::string& entry : entries) {
        // An empty entry is the current folder, as its bare "*.*" pattern is.
        ScanFolder(AsFolder(entry), progress, seen);
        if (Cancelled()) return;
    }
    seen = {};  // gone before the shots are formed, the job's largest moment
    FormShots();
}

void CDcimList::CollectDropped(const std::vector<std::string>& paths,
                               const ScanProgress& progress) {
    m_files.clear();
    m_uncollected.clear();
    Collection seen;
    for (const std::string& path : paths) {
        if (!path.empty()) {
            const FileStatus status = ReadFileStatus(path);
            if (status.exists && status.is_directory) {
                ScanFolder(AsFolder(path), progress, seen);
            } else if (!status.exists) {
                if (m_scanFailure) m_scanFailure(path, status.error);
            } else if (status.is_regular) {
                const std::size_t slash = path.rfind('/');
                const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
                const std::string name = path.substr(dir.size());
                if (CollectedKind(name) != kKindNone) {
                    AddFile(dir, name, status, seen);
                } else {
                    CountUncollected(name);
                }
            }
        }
        if (Cancelled()) return;
    }
    seen = {};
    FormShots();
}

}  // namespace tavio
