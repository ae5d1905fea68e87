#include <algorithm>
#include <string_view>

#include "engine/dcim_list.h"
#include "naming/lists.h"
#include "platform/dir_scan.h"
#include "platform/file_status.h"
#include "platform/local_time.h"

namespace tavio {
namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

std::string Trim(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(kWhiteSpace);
    if (begin == std::string::npos) return std::string();
    const std::size_t end = text.find_last_not_of(kWhiteSpace);
    return text.substr(begin, end - begin + 1);
}

std::string AsFolder(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// A last-write time as the list keeps it: seconds since 1970, 0 for a time whose local year
// lies before 1970 or that the calendar conversion does not take.
std::int64_t ListedFileTime(std::int64_t mtime) {
    if (mtime < kEarliestTime || mtime > kLatestTime) return 0;
    if (mtime < 2 * 86400) {  // only the first days can fall into 1969 in some time zone
        const auto local = ToLocalTime(mtime);
        if (!local || local->year < 1970) return 0;
    }
    return mtime;
}

}  // namespace

void CDcimList::AddFile(const std::string& dir, const std::string& name, std::int64_t mtime,
                        std::uint64_t size) {
    DcimFile file;
    file.src_dir = dir;
    file.src_name = name;
    file.size = static_cast<double>(size);
    file.file_time = ListedFileTime(mtime);
    file.kind = ClassifyFile(name, m_imageExt, m_videoExt);
    m_files.push_back(std::move(file));
}

void CDcimList::ScanFolder(const std::string& folder, const ScanProgress& progress,
                           std::vector<std::pair<std::uint64_t, std::uint64_t>>& open_folders) {
    if (progress) progress(folder + "*.*");
    FolderScan scan;
    if (!scan.Open(folder)) return;  // an unreadable folder contributes nothing
    const std::pair<std::uint64_t, std::uint64_t> id{scan.Device(), scan.Inode()};
    // A link back to a folder being scanned would never end.
    if (std::find(open_folders.begin(), open_folders.end(), id) != open_folders.end()) return;
    open_folders.push_back(id);

    FolderScan::Entry entry;
    while (!Cancelled() && scan.Next(entry)) {
        if (entry.kind == FolderScan::Kind::kFolder) {
            if (entry.name == "PREVIEW") continue;  // camera-made previews, case-sensitive
            ScanFolder(folder + entry.name + "/", progress, open_folders);
        } else if (entry.kind == FolderScan::Kind::kFile) {
            if (!HasListedExtension(entry.name, m_imageExt) &&
                !HasListedExtension(entry.name, m_videoExt)) {
                continue;
            }
            if (!scan.Stat(entry)) continue;
            AddFile(folder, entry.name, entry.status.modified, entry.status.size);
        }
    }
    open_folders.pop_back();
}

void CDcimList::CollectFolders(const std::string& sources, const ScanProgress& progress) {
    const std::vector<std::string> entries = SplitList(Trim(sources), ',');
    m_files.clear();
    std::vector<std::pair<std::uint64_t, std::uint64_t>> open_folders;
    for (const std::string& entry : entries) {
        // An empty entry is the current folder, as its bare "*.*" pattern is.
        ScanFolder(AsFolder(entry), progress, open_folders);
        if (Cancelled()) break;
    }
}

void CDcimList::CollectDropped(const std::vector<std::string>& paths,
                               const ScanProgress& progress) {
    m_files.clear();
    std::vector<std::pair<std::uint64_t, std::uint64_t>> open_folders;
    for (const std::string& path : paths) {
        if (!path.empty()) {
            const FileStatus status = ReadFileStatus(path);
            if (status.exists && status.is_directory) {
                ScanFolder(AsFolder(path), progress, open_folders);
            } else if (status.exists && status.is_regular) {
                const std::size_t slash = path.rfind('/');
                const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
                const std::string name = path.substr(dir.size());
                if (HasListedExtension(name, m_imageExt) || HasListedExtension(name, m_videoExt)) {
                    AddFile(dir, name, status.modified, status.size);
                }
            }
        }
        if (Cancelled()) break;
    }
}

}  // namespace tavio
