#include "engine/deletion_group.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "engine/dcim_list.h"
#include "engine/job_history.h"
#include "engine/job_report.h"
#include "engine/parallel_each.h"
#include "engine/verify_copy.h"
#include "platform/disk.h"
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

// Starts making a group's copies durable: one syncfs per file system writes the whole group back
// and commits it at once; then every folder holding a copy is fsynced. Answers the folders that
// synced. The copies' own fsyncs follow, file by file (SyncCopies).
std::set<std::string> SyncFolders(const std::vector<GroupedFile>& files, Disk& disk) {
    std::set<std::string> folders;
    for (const GroupedFile& f : files)
        if (f.delete_original)
            for (const GroupedCopy& c : f.copies)
                folders.insert(FolderOf(c.path));
    std::vector<std::string> paths(folders.begin(), folders.end());
    std::set<std::uint64_t> devices;
    for (const std::string& folder : paths)
        if (devices.insert(ReadFileStatus(folder).device).second) SyncFileSystem(folder);
    std::vector<char> synced(paths.size(), 0);
    ForEachInParallel(paths.size(), kDiskThreads,
                      [&](std::size_t k) { synced[k] = SyncFolder(paths[k], disk); });
    for (std::size_t k = 0; k < paths.size(); ++k)
        if (!synced[k]) folders.erase(paths[k]);
    return folders;
}

// Fsyncs a file's copies after the syncfs (now little more than a flush each, and flushes in
// flight together are merged), which reports each copy's own write-back error. Answers the first
// copy that could not be synced with its folder entry, empty when all were, and the errno of its
// sync (0 when its folder's failed).
std::string SyncCopies(const GroupedFile& f, const std::set<std::string>& synced_folders,
                       Disk& disk, int& error) {
    for (const GroupedCopy& c : f.copies) {
        errno = 0;
        if (!SyncFile(c.path, disk)) {
            error = errno;
            return c.path;
        }
        if (!synced_folders.contains(FolderOf(c.path))) return c.path;
    }
    return {};
}

// Why a copy could not be made durable, as the user can act on it.
Reason UnsyncedReason(const std::string& copy, int error) {
    const FileStatus st = ReadFileStatus(copy);
    if (!st.exists)
        return Reason::Own(kTextCopyGone, {Reason::Given(copy), Reason::SystemError(st.error)});
    if (error != 0)
        return Reason::Own(kTextCopyNotFlushed, {Reason::Given(copy), Reason::SystemError(error)});
    return Reason::Own(kTextCopyFolderNotFlushed, {Reason::Given(copy)});
}

// Removes the copy `path` of a file when it failed its check and this job wrote it, only while
// it is still the file written: neither a later file of this job (overwrite mode, whose new file
// may even get the replaced one's inode number) nor another program may have taken its name
// since. Answers whether it went.
bool RemoveWrittenCopy(const GroupedFile& f, const std::string& path,
                       const std::map<std::string, int>& last_writer) {
    const auto writer = last_writer.find(path);
    if (writer == last_writer.end() || writer->second != f.index) return false;
    for (const GroupedCopy& c : f.copies) {
        if (c.path != path || !c.written) continue;
        const FileStatus st = ReadFileStatus(c.path);
        return st.exists && st.is_regular && FileIdentity{st.device, st.inode} == *c.written &&
               DeleteFile(c.path);
    }
    return false;
}

// The copy a deletion failure names beside its original.
std::string FirstCopy(const GroupedFile& f) {
    return f.copies.empty() ? f.source : f.copies.front().path;
}

// Whether the original may go: it is still there and the camera did not protect it.
bool MayDelete(JobReport& report, const GroupedFile& f) {
    const FileStatus st = ReadFileStatus(f.source);
    if (!st.exists) {
        report.Fail(FailureStep::kDeletion, FirstCopy(f),
                    Reason::Own(kTextOriginalGone, {Reason::SystemError(st.error)}), st.error,
                    f.source);
        return false;
    }
    if ((st.permissions & 0200) == 0) {
        report.Fail(FailureStep::kDeletion, FirstCopy(f), Reason::Own(kTextOriginalProtected), 0,
                    f.source);
        return false;
    }
    return true;
}

// Whether the file's copies would survive a restart; else the original stays, said once here.
bool CopiesLast(JobReport& report, LastingCopies& lasting, const GroupedFile& f) {
    std::vector<std::string> copies;
    for (const GroupedCopy& c : f.copies)
        copies.push_back(c.path);
    Reason why = lasting.WhyNotLasting(copies);
    if (why.Empty()) return true;
    report.Fail(FailureStep::kDeletion, FirstCopy(f), Reason::Own(kTextOriginalKept, {why}), 0,
                f.source);
    return false;
}

// A copy of this job that turned out bad: the file counts as failed, not as copied.
void CountAsFailed(JobReport& report, CDcimList&, const GroupedFile& f) {
    if (!f.copied_now) return;
    report.copied_bytes -= static_cast<double>(f.size);
    report.written_bytes -= static_cast<double>(f.size);
    if (f.index >= 0 && f.index < report.files.Count())
        report.files.Settle(f.index, FileFate::kFailed, FateReason::kBadReadBack);
}

// Reads every copy back from the disk, up to the first that does not hold what it should (named
// in `check`). Fills the hashes the history records.
void VerifyCopies(GroupedFile& f, GroupedFileCheck& check, Disk& disk) {
    if (!disk.ReadsBack()) return;
    for (GroupedCopy& c : f.copies) {
        const CopyCheck read = c.expected ? CompareCopyWithHash(c.path, *c.expected, disk)
                                          : CompareCopyWithSource(f.source, c.path, &disk);
        if (!read.same) {
            check.whole = false;
            check.bad_copy = c.path;
            check.reason = read.reason;
            return;
        }
        if (!c.expected) {
            f.source_hash = read.hash;
            c.expected = read.hash;
        }
    }
}

// The hashes a record needs when nothing was read back (no deletion): an unturned copy's own,
// hashed as the copy wrote it or else read from the page cache, stands for the source and every
// unturned copy (the card may be gone by now); the source is read only when every copy was turned.
bool HashForHistory(GroupedFile& f) {
    if (!f.source_hash && f.copied_hash && !f.copies.empty() && !f.copies[0].turned &&
        f.copies[0].written) {
        // Hashed as it was written: taken while the copy is still that file.
        const FileStatus st = ReadFileStatus(f.copies[0].path);
        if (st.exists && st.is_regular && st.size == f.size &&
            FileIdentity{st.device, st.inode} == *f.copies[0].written)
            f.source_hash = f.copied_hash;
    }
    for (const GroupedCopy& c : f.copies) {
        if (f.source_hash) break;
        if (!c.turned) f.source_hash = HashFile(c.path);
    }
    if (!f.source_hash) f.source_hash = HashFile(f.source);
    if (!f.source_hash) return false;
    for (GroupedCopy& c : f.copies) {
        if (!c.expected) c.expected = c.turned ? HashFile(c.path) : f.source_hash;
        if (!c.expected) return false;
    }
    return true;
}

// Deletes the originals, several at a time, phase after phase (`phase_ends`: where each ends in
// `sources`); answers each one's errno (0: deleted).
std::vector<int> DeleteOriginals(const std::vector<std::string>& sources,
                                 const std::vector<std::size_t>& phase_ends, Disk& disk) {
    std::vector<int> errors(sources.size(), 0);
    std::size_t begin = 0;
    for (const std::size_t end : phase_ends) {
        ForEachInParallel(end - begin, kDiskThreads, [&](std::size_t k) {
            if (!disk.Delete(sources[begin + k])) errors[begin + k] = errno != 0 ? errno : EIO;
        });
        begin = end;
    }
    return errors;
}

// Syncs and reads back a closed group's copies, and hashes the sources its records need. Each
// file is read back as soon as its own copies are synced, while other files' flushes go on. Runs
// on the checker thread, touching only the group's files and their checks.
void CheckGroup(std::vector<GroupedFile>& files, std::vector<GroupedFileCheck>& checks,
                bool recording, Disk& disk) {
    const std::set<std::string> synced_folders = SyncFolders(files, disk);
    ForEachInParallel(files.size(), kDiskThreads, [&](std::size_t k) {
        GroupedFile& f = files[k];
        GroupedFileCheck& check = checks[k];
        if (f.delete_original)
            check.unsynced = SyncCopies(f, synced_folders, disk, check.unsynced_error);
        if (f.delete_original && check.unsynced.empty()) VerifyCopies(f, check, disk);
        if (f.record && recording && check.whole && check.unsynced.empty())
            check.hashed = HashForHistory(f);
    });
}

}  // namespace

void DeletionGroup::Add(JobReport& report, GroupedFile file, bool may_be_turned) {
    if (m_files.empty()) m_first = std::chrono::steady_clock::now();
    if (file.shot >= 0 && file.shot == m_kept_shot) file.delete_original = false;
    bool failed = false;
    if (may_be_turned && !file.delete_original && !file.copies.empty() && m_history.Active()) {
        // Recorded before its turn with the content it copies (still in the page cache).
        file.source_hash = HashFile(file.copies[0].path);
    } else if (may_be_turned && file.delete_original && !file.copies.empty()) {
        const CopyCheck check = CompareCopyWithSource(file.source, file.copies[0].path, nullptr);
        if (check.same) {
            file.source_hash = check.hash;
        } else {
            report.Fail(FailureStep::kVerification, file.copies[0].path,
                        Reason::Own(kTextCopyRemovedOriginalKept, {check.reason}), 0, file.source);
            failed = true;
        }
    }
    // Its copies are already on their way to the disk (the copy started them before it took its
    // name), so that the group's sync finds little left to write. A turned copy starts once
    // turned (NoteTurned).
    m_bytes += file.size;
    for (const GroupedCopy& c : file.copies)
        if (c.written) m_last_writer[c.path] = file.index;
    m_files.push_back(std::move(file));
    m_failed.push_back(failed);
}

void DeletionGroup::NoteTurned(const std::string& copy) {
    if (m_files.empty() || m_files.back().copies.empty()) return;
    GroupedCopy& first = m_files.back().copies.front();
    // Unreadable now, it is compared with its source later and fails there: the original stays.
    if (first.path != copy) return;
    first.turned = true;
    first.expected = HashFile(copy);
    // The turn wrote a new file under the name: that one is this job's copy now.
    if (const FileStatus st = ReadFileStatus(copy); st.exists && first.written)
        first.written = FileIdentity{st.device, st.inode};
    if (m_files.back().delete_original)
        for (const GroupedCopy& c : m_files.back().copies)
            StartWriteback(c.path);
}

void DeletionGroup::KeepShot(int shot) {
    if (shot < 0) return;
    m_kept_shot = shot;
    for (GroupedFile& f : m_files)
        if (f.shot == shot) f.delete_original = false;
}

bool DeletionGroup::Due(std::uint64_t bytes_left) const {
    if (m_files.empty()) return false;
    // Near the end the groups halve: the job waits for the last one's checks and deletions with
    // nothing else to do.
    const std::uint64_t limit = std::clamp(bytes_left, kMinBytes, kMaxBytes);
    return m_files.size() >= kMaxFiles || m_bytes >= limit ||
           std::chrono::steady_clock::now() - m_first >= kMaxAge;
}

void DeletionGroup::NoteNamed(JobReport& report, bool now) {
    if (m_files.empty() || m_failed.back() || !m_history.Active()) return;
    const GroupedFile& f = m_files.back();
    m_history.NoteCopied(report, RecordOf(f, m_history.VolumeLabel(f.source_dir), CurrentTime()));
    if (now) m_history.CommitCopied(report, true);
}

void DeletionGroup::Close(JobReport& report, CDcimList& list) {
    CountDeletions(report);
    Settled settled = Settle(report, list);
    StartChecks(report, list);
    StartDeletions(report, std::move(settled));
}

void DeletionGroup::StartChecks(JobReport& report, CDcimList& list) {
    if (m_files.empty()) return;
    for (std::size_t k = 0; k < m_files.size(); ++k) {
        GroupedFile& f = m_files[k];
        if (m_failed[k]) {
            // Its first copy did not match before its turn.
            RemoveWrittenCopy(f, f.copies.front().path, m_last_writer);
            CountAsFailed(report, list, f);
            f.delete_original = false;
            f.copied_now = false;  // neither counted again nor recorded
            f.record = false;
        } else if (f.delete_original) {
            f.delete_original = MayDelete(report, f) && CopiesLast(report, m_lasting, f);
        }
    }
    m_closed = std::move(m_files);
    m_checks.assign(m_closed.size(), GroupedFileCheck{});
    m_files.clear();
    m_failed.clear();
    m_bytes = 0;
    const bool recording = m_history.Active();
    m_checker.Run([this, recording] { CheckGroup(m_closed, m_checks, recording, m_disk); });
}

void DeletionGroup::StartDeletions(JobReport& report, Settled settled) {
    // The copies recorded unverified so far go first: the settled records replace theirs.
    m_history.CommitCopied(report, true);
    m_settled = std::move(settled);
    if (m_settled.verified.empty() && m_settled.dropped.empty() && m_settled.originals.empty())
        return;
    JobHistory& history = m_history;
    history.HandOver();
    // Recorded before any original goes (a job killed in between leaves every deleted original's
    // copy in the history), while the job copies on and the checker syncs the next group. A
    // history that fails stops no deletion.
    const auto record_and_remove = [this, &history] {
        m_commit_error = history.Commit(m_settled.verified, m_settled.dropped);
        m_delete_errors = DeleteOriginals(m_settled.originals, m_settled.phase_ends, m_disk);
    };
    m_deleter.Run(record_and_remove);
}

void DeletionGroup::CountDeletions(JobReport& report) {
    m_deleter.Wait();
    m_history.Report(report, m_commit_error);
    m_commit_error = {};
    for (std::size_t k = 0; k < m_settled.originals.size(); ++k) {
        if (m_delete_errors[k] == 0)
            report.files.At(m_settled.indices[k]).original_deleted = true;
        else
            report.FailWithError(FailureStep::kDeletion, m_settled.copies[k], m_delete_errors[k],
                                 m_settled.originals[k]);
    }
    m_settled = {};
    m_delete_errors.clear();
}

bool DeletionGroup::IsCopyOfDeletedOriginal(const std::string& path) const {
    return m_deleted_copies.contains(path);
}

std::string DeletionGroup::ReplacedCopy(const GroupedFile& f) const {
    for (const GroupedCopy& c : f.copies) {
        if (!c.written) continue;
        const auto w = m_last_writer.find(c.path);
        if (w != m_last_writer.end() && w->second != f.index) return c.path;
    }
    return {};
}

DeletionGroup::Settled DeletionGroup::Settle(JobReport& report, CDcimList& list) {
    m_checker.Wait();
    Settled settled;
    const std::int64_t now = CurrentTime();
    for (std::size_t k = 0; k < m_closed.size(); ++k) {
        GroupedFile& f = m_closed[k];
        const GroupedFileCheck& check = m_checks[k];
        const std::string first = f.copies.empty() ? std::string() : f.copies.front().path;
        bool record = f.record;
        const std::string replaced = ReplacedCopy(f);
        if (!replaced.empty()) {
            // Overwrite mode: a later file of this job took the name. Its copy is that file's
            // now, whatever this one's read-back found, and this photo has none there.
            // The copy loop counted it as replaced already.
            if (f.delete_original)
                report.Fail(FailureStep::kDeletion, replaced, Reason::Own(kTextReplacedByLaterFile),
                            0, f.source);
            f.delete_original = false;
            record = false;
            if (f.record) settled.dropped.push_back(RecordOf(f, {}, now));
        } else if (f.delete_original && !check.unsynced.empty()) {
            report.Fail(FailureStep::kDeletion, check.unsynced,
                        UnsyncedReason(check.unsynced, check.unsynced_error), check.unsynced_error,
                        f.source);
            f.delete_original = false;
        } else if (f.delete_original && !MayDelete(report, f)) {
            f.delete_original = false;  // it went while its copies were checked
        } else if (f.delete_original && !check.whole) {
            const bool removed = RemoveWrittenCopy(f, check.bad_copy, m_last_writer);
            report.Fail(FailureStep::kVerification, check.bad_copy,
                        Reason::Own(removed ? kTextCopyRemovedOriginalKept : kTextOriginalKept,
                                    {check.reason}),
                        0, f.source);
            CountAsFailed(report, list, f);
            record = false;
            f.delete_original = false;
            settled.dropped.push_back(RecordOf(f, {}, now));
        }
        if (record && check.hashed && !AnyCopyLasts(f)) {
            // Copies held only in memory are no import: the record stays unverified, so that a
            // rerun finds them while they are there, and nothing skips the photo once a restart
            // took them.
        } else if (record && check.hashed) {
            settled.verified.push_back(RecordOf(f, m_history.VolumeLabel(f.source_dir), now));
        } else if (record && check.unsynced.empty() && m_history.Active()) {
            report.Fail(FailureStep::kHistory, first, Reason::Own(kTextNotHashed), 0, f.source);
            settled.dropped.push_back(RecordOf(f, {}, now));
        }
    }
    // A shot's originals go together: none while any file of the shot keeps its own.
    std::set<int> kept_shots;
    for (const GroupedFile& f : m_closed)
        if (!f.delete_original && f.shot >= 0) kept_shots.insert(f.shot);
    // In the order of their deletion phases.
    settled.phase_ends.assign(GroupedFile::kDeletionPhases, 0);
    std::vector<const GroupedFile*> in_order;
    for (int phase = 0; phase < GroupedFile::kDeletionPhases; ++phase)
        for (const GroupedFile& f : m_closed)
            if (f.deletion_phase == phase) in_order.push_back(&f);
    for (const GroupedFile* file : in_order) {
        const GroupedFile& f = *file;
        if (!f.delete_original) continue;
        const std::string first = f.copies.empty() ? std::string() : f.copies.front().path;
        if (kept_shots.contains(f.shot)) {
            report.Fail(FailureStep::kDeletion, first, Reason::Own(kTextShotNotSafe), 0, f.source);
            continue;
        }
        settled.originals.push_back(f.source);
        settled.copies.push_back(first);
        for (int q = f.deletion_phase; q < GroupedFile::kDeletionPhases; ++q)
            settled.phase_ends[q] = settled.originals.size();
        settled.indices.push_back(f.index);
        if (m_keep_deleted_copies)
            for (const GroupedCopy& c : f.copies)
                m_deleted_copies.insert(c.path);
    }
    // Committed before the originals go: a later job never replaces these copies.
    const std::set<std::string> going(settled.originals.begin(), settled.originals.end());
    for (ImportRecord& r : settled.verified)
        r.original_deleted = going.contains(r.source);
    // Settled files need their names no more; the later writers' stay until they settle.
    for (const GroupedFile& f : m_closed)
        for (const GroupedCopy& c : f.copies)
            if (const auto w = m_last_writer.find(c.path);
                w != m_last_writer.end() && w->second == f.index)
                m_last_writer.erase(w);
    m_closed.clear();
    m_checks.clear();
    return settled;
}

bool DeletionGroup::AnyCopyLasts(const GroupedFile& f) {
    std::vector<std::string> copies;
    for (const GroupedCopy& c : f.copies)
        copies.push_back(c.path);
    return m_lasting.AnyLasting(copies);
}

void DeletionGroup::Flush(JobReport& report, CDcimList& list) {
    Close(report, list);
    CountDeletions(report);
    StartDeletions(report, Settle(report, list));
    CountDeletions(report);
}

}  // namespace tavio
