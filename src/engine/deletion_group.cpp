#include "engine/deletion_group.h"

#include <cerrno>
#include <filesystem>
#include <map>
#include <set>

#include "engine/job_step.h"
#include "engine/parallel_each.h"
#include "engine/verify_copy.h"
#include "platform/fault_inject.h"
#include "platform/file_ops.h"
#include "platform/file_status.h"
#include "platform/local_time.h"

namespace tavio {
namespace {

// Syncs, read-backs and deletions of a group run this many at a time: a disk answers several
// requests in flight nearly as fast as one (a flush, a discard, a read of a small file each wait
// for the device).
constexpr int kDiskThreads = 8;

std::string FolderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

// Makes every copy of the files to be deleted durable. One syncfs per file system writes the
// whole group back and commits it at once; then every copy and every folder holding one is
// fsynced (now little more than a flush each, and flushes in flight together are merged), which
// reports each file's own write-back error. A file whose copy or folder entry could not be
// synced keeps its original.
void SyncCopies(CopyPhase& p, std::vector<GroupedFile>& files) {
    std::vector<std::string> paths;  // the copies, then their folders
    std::map<std::string, std::size_t> folders;
    for (const GroupedFile& f : files)
        if (f.delete_original)
            for (const GroupedCopy& c : f.copies) {
                paths.push_back(c.path);
                folders.emplace(FolderOf(c.path), 0);
            }
    const std::size_t copies = paths.size();
    std::set<std::uint64_t> devices;
    for (auto& [folder, slot] : folders) {
        slot = paths.size();
        paths.push_back(folder);
        if (devices.insert(ReadFileStatus(folder).device).second) SyncFileSystem(folder);
    }
    std::vector<char> synced(paths.size(), 0);
    ForEachInParallel(paths.size(), kDiskThreads, [&](std::size_t k) {
        synced[k] = k < copies ? SyncFile(paths[k]) : SyncFolder(paths[k]);
    });

    std::size_t slot = 0;
    for (GroupedFile& f : files) {
        if (!f.delete_original) continue;
        const std::size_t first = slot;
        slot += f.copies.size();
        for (std::size_t k = first; k < slot; ++k) {
            if (synced[k] && synced[folders[FolderOf(paths[k])]]) continue;
            p.Fail(FailureStep::kDeletion, f.source,
                   "the copy " + paths[k] + " could not be flushed to disk; the original was kept");
            f.delete_original = false;
            break;
        }
    }
}

// Whether the original may go: it is still there and the camera did not protect it.
bool MayDelete(CopyPhase& p, const GroupedFile& f) {
    const FileStatus st = ReadFileStatus(f.source);
    if (!st.exists) {
        p.FailWithError(FailureStep::kDeletion, f.source, ENOENT);
        return false;
    }
    if ((st.permissions & 0200) == 0) {
        p.Fail(FailureStep::kDeletion, f.source, "the original is protected (read-only); kept");
        return false;
    }
    return true;
}

// A copy of this job that turned out bad: the file counts as failed, not as copied.
void CountAsFailed(CopyPhase& p, CDcimList& list, const GroupedFile& f) {
    if (!f.copied_now) return;
    --p.counters.copied_count;
    ++p.counters.error_count;
    p.copied_bytes -= static_cast<double>(f.size);
    if (f.index >= 0 && f.index < list.GetCount()) list.SetCopied(f.index, false);
}

// What reading a file's copies back found: whole, or the first copy that is not and why.
struct Verdict {
    bool whole = true;
    std::string copy;
    std::string reason;
};

// Reads every copy back from the disk, up to the first that does not hold what it should. Fills
// the hashes the history records. Runs on a helper thread: it touches only `f`.
Verdict VerifyCopies(GroupedFile& f) {
    if (ReadBackSkippedForBenchmark()) return {};
    for (GroupedCopy& c : f.copies) {
        const CopyCheck check = c.expected ? CompareCopyWithHash(c.path, *c.expected)
                                           : CompareCopyWithSource(f.source, c.path, true);
        if (!check.same) return {false, c.path, check.reason};
        if (!c.expected) {
            f.source_hash = check.hash;
            c.expected = check.hash;
        }
    }
    return {};
}

// The hashes a record needs when nothing was read back (no deletion): the source's, read
// again (it is usually still in the page cache), stands for every unturned copy.
bool HashForHistory(GroupedFile& f) {
    if (!f.source_hash) f.source_hash = HashFile(f.source);
    if (!f.source_hash) return false;
    for (GroupedCopy& c : f.copies)
        if (!c.expected) c.expected = f.source_hash;
    return true;
}

ImportRecord RecordOf(CopyPhase& p, const GroupedFile& f, std::int64_t now) {
    ImportRecord r;
    r.hash = *f.source_hash;
    r.size = f.size;
    r.shot_time = f.shot_time;
    r.source = f.source;
    r.volume_label = p.history.VolumeLabel(f.source_dir);
    r.imported_at = now;
    for (const GroupedCopy& c : f.copies)
        r.targets.push_back({c.path, *c.expected});
    return r;
}

}  // namespace

void DeletionGroup::Add(CopyPhase& p, GroupedFile file, bool may_be_turned) {
    if (m_files.empty()) m_first = std::chrono::steady_clock::now();
    bool failed = false;
    if (may_be_turned && file.delete_original && !file.copies.empty()) {
        const CopyCheck check = CompareCopyWithSource(file.source, file.copies[0].path, false);
        if (check.same) {
            file.source_hash = check.hash;
        } else {
            p.Fail(FailureStep::kVerification, file.copies[0].path,
                   check.reason + "; the original was kept");
            failed = true;
        }
    }
    // Its copies start on their way to the disk now, while the next files are copied, so that
    // the group's sync finds little left to write. A copy about to be turned starts once turned.
    if (file.delete_original && file.copied_now && !may_be_turned)
        for (const GroupedCopy& c : file.copies)
            StartWriteback(c.path);
    m_bytes += file.size;
    m_files.push_back(std::move(file));
    m_failed.push_back(failed);
}

void DeletionGroup::NoteTurned(const std::string& copy) {
    if (m_files.empty() || m_files.back().copies.empty()) return;
    GroupedCopy& first = m_files.back().copies.front();
    // Unreadable now, it is compared with its source later and fails there: the original stays.
    if (first.path != copy) return;
    first.expected = HashFile(copy);
    if (m_files.back().delete_original)
        for (const GroupedCopy& c : m_files.back().copies)
            StartWriteback(c.path);
}

bool DeletionGroup::Due() const {
    return !m_files.empty() && (m_files.size() >= kMaxFiles || m_bytes >= kMaxBytes ||
                                std::chrono::steady_clock::now() - m_first >= kMaxAge);
}

void DeletionGroup::Flush(CopyPhase& p, CDcimList& list) {
    if (m_files.empty()) return;
    for (std::size_t k = 0; k < m_files.size(); ++k) {
        GroupedFile& f = m_files[k];
        if (m_failed[k]) {
            CountAsFailed(p, list, f);
            f.delete_original = false;
            f.copied_now = false;  // neither counted again nor recorded
        } else if (f.delete_original) {
            f.delete_original = MayDelete(p, f);
        }
    }
    SyncCopies(p, m_files);

    // The copies are read back (and the sources of a job that keeps them hashed) on helper
    // threads; what they found is taken here in the files' order.
    const bool recording = p.history.Active();
    std::vector<Verdict> verdicts(m_files.size());
    std::vector<char> hashed(m_files.size(), 0);
    ForEachInParallel(m_files.size(), kDiskThreads, [&](std::size_t k) {
        GroupedFile& f = m_files[k];
        if (f.delete_original) verdicts[k] = VerifyCopies(f);
        if (f.copied_now && recording && verdicts[k].whole) hashed[k] = HashForHistory(f);
    });
    std::vector<ImportRecord> records;
    const std::int64_t now = CurrentTime();
    for (std::size_t k = 0; k < m_files.size(); ++k) {
        GroupedFile& f = m_files[k];
        bool record = f.copied_now;
        // The original may have gone while its copies were synced.
        if (f.delete_original && !MayDelete(p, f)) {
            f.delete_original = false;
        } else if (f.delete_original && !verdicts[k].whole) {
            p.Fail(FailureStep::kVerification, verdicts[k].copy,
                   verdicts[k].reason + "; the original was kept");
            CountAsFailed(p, list, f);
            record = false;
            f.delete_original = false;
        }
        if (record && hashed[k]) records.push_back(RecordOf(p, f, now));
    }
    // Recorded before any original goes: a job killed in between leaves every deleted original's
    // copy in the history.
    p.history.Add(p, records);

    std::vector<int> errors(m_files.size(), 0);
    ForEachInParallel(m_files.size(), kDiskThreads, [&](std::size_t k) {
        if (m_files[k].delete_original && !DeleteFile(m_files[k].source, &errors[k]) &&
            errors[k] == 0)
            errors[k] = EIO;
    });
    for (std::size_t k = 0; k < m_files.size(); ++k) {
        if (!m_files[k].delete_original) continue;
        if (errors[k] == 0)
            ++p.counters.deleted_count;
        else
            p.FailWithError(FailureStep::kDeletion, m_files[k].source, errors[k]);
    }
    m_files.clear();
    m_failed.clear();
    m_bytes = 0;
}

}  // namespace tavio
