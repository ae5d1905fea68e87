#include "engine/deletion_group.h"

#include <cerrno>
#include <filesystem>
#include <map>

#include "engine/job_step.h"
#include "engine/verify_copy.h"
#include "platform/fault_inject.h"
#include "platform/file_ops.h"
#include "platform/file_status.h"
#include "platform/local_time.h"

namespace tavio {
namespace {

std::string FolderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

// Makes every copy of the files to be deleted durable: all writes are started first so that
// they overlap, then each file and each folder is synced once. A file whose copy or folder
// entry could not be synced keeps its original.
void SyncCopies(CopyPhase& p, std::vector<GroupedFile>& files) {
    for (const GroupedFile& f : files)
        if (f.delete_original)
            for (const GroupedCopy& c : f.copies)
                StartWriteback(c.path);
    std::map<std::string, bool> folders;
    for (GroupedFile& f : files) {
        if (!f.delete_original) continue;
        for (const GroupedCopy& c : f.copies) {
            bool ok = SyncFile(c.path);
            if (ok) {
                auto folder = folders.find(FolderOf(c.path));
                if (folder == folders.end())
                    folder = folders.emplace(FolderOf(c.path), SyncFolder(FolderOf(c.path))).first;
                ok = folder->second;
            }
            if (!ok) {
                p.Fail(
                    FailureStep::kDeletion, f.source,
                    "the copy " + c.path + " could not be flushed to disk; the original was kept");
                f.delete_original = false;
                break;
            }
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

// Reads every copy back from the disk; false (reported) at the first that does not hold what
// it should. Fills the hashes the history records.
bool VerifyCopies(CopyPhase& p, GroupedFile& f) {
    if (ReadBackSkippedForBenchmark()) return true;
    for (GroupedCopy& c : f.copies) {
        const CopyCheck check = c.expected ? CompareCopyWithHash(c.path, *c.expected)
                                           : CompareCopyWithSource(f.source, c.path, true);
        if (!check.same) {
            p.Fail(FailureStep::kVerification, c.path, check.reason + "; the original was kept");
            return false;
        }
        if (!c.expected) {
            f.source_hash = check.hash;
            c.expected = check.hash;
        }
    }
    return true;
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
    m_bytes += file.size;
    m_files.push_back(std::move(file));
    m_failed.push_back(failed);
}

void DeletionGroup::NoteTurned(const std::string& copy) {
    if (m_files.empty() || m_files.back().copies.empty()) return;
    GroupedCopy& first = m_files.back().copies.front();
    // Unreadable now, it is compared with its source later and fails there: the original stays.
    if (first.path == copy) first.expected = HashFile(copy);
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

    std::vector<ImportRecord> records;
    const std::int64_t now = CurrentTime();
    for (GroupedFile& f : m_files) {
        bool record = f.copied_now;
        // The original may have gone while its copies were synced.
        if (f.delete_original && !MayDelete(p, f)) {
            f.delete_original = false;
        } else if (f.delete_original && !VerifyCopies(p, f)) {
            CountAsFailed(p, list, f);
            record = false;
            f.delete_original = false;
        }
        if (record && p.history.Active() && HashForHistory(f))
            records.push_back(RecordOf(p, f, now));
    }
    p.history.Add(p, records);

    for (const GroupedFile& f : m_files) {
        if (!f.delete_original) continue;
        int error = 0;
        if (DeleteFile(f.source, &error))
            ++p.counters.deleted_count;
        else
            p.FailWithError(FailureStep::kDeletion, f.source, error);
    }
    m_files.clear();
    m_failed.clear();
    m_bytes = 0;
}

}  // namespace tavio
