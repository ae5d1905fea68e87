#include "engine/job_history.h"

#include <utility>

#include "engine/job_report.h"
#include "platform/volume_label.h"

namespace tavio {

void JobHistory::Open(JobReport& report, const std::string& path, Sleeper wait) {
    m_path = path;
    if (path.empty()) return;
    std::string error;
    bool opened;
    {
        const std::lock_guard lock(m_mutex);
        opened = m_db.Open(path, &error, std::move(wait));
    }
    m_last_commit = std::chrono::steady_clock::now();
    if (!opened) {
        Drop(report, Reason::Given(error));
    } else if (!m_db.WriteRefusal().empty()) {
        // Still a help for skipping what it knows: kept open, said once, never written.
        report.Fail(FailureStep::kHistory, m_path,
                    Reason::Own(kTextHistoryReadOnly, {Reason::Given(m_db.WriteRefusal())}));
    }
}

std::unique_lock<std::mutex> JobHistory::LockCommitted() {
    std::unique_lock lock(m_mutex);
    m_committed.wait(lock, [this] { return m_pending == 0; });
    return lock;
}

Reason JobHistory::Vanished() const {
    if (!m_db.IsOpen() || m_db.StillAtPath()) return {};
    return Reason::Own(kTextHistoryVanished);
}

bool JobHistory::KnowsSize(std::uint64_t size) {
    if (!Active()) return false;
    const std::unique_lock lock = LockCommitted();
    return m_db.KnowsSize(size);
}

template <class Query>
auto JobHistory::Look(JobReport& report, Query query) -> decltype(query(nullptr)) {
    if (!Active()) return {};
    std::string error;
    decltype(query(nullptr)) found;
    {
        const std::unique_lock lock = LockCommitted();
        found = query(&error);
    }
    if (!error.empty()) Drop(report, Reason::Given(error));
    return found;
}

std::optional<ImportRecord> JobHistory::Find(JobReport& report, const ContentHash& hash,
                                             std::uint64_t size) {
    return Look(report, [&](std::string* error) { return m_db.Find(hash, size, error); });
}

std::vector<ImportRecord> JobHistory::FindUnverified(JobReport& report, const std::string& source,
                                                     std::uint64_t size) {
    return Look(report,
                [&](std::string* error) { return m_db.FindUnverified(source, size, error); });
}

std::vector<ImportRecord> JobHistory::FindByTarget(JobReport& report, const std::string& target) {
    return Look(report, [&](std::string* error) { return m_db.FindByTarget(target, error); });
}

void JobHistory::NoteCopied(JobReport& report, ImportRecord record) {
    if (!Active() || !m_db.WriteRefusal().empty()) return;
    record.verified = false;
    m_batch.push_back(std::move(record));
    CommitCopied(report, false);
}

void JobHistory::CommitCopied(JobReport& report, bool now) {
    if (m_batch.empty() || !Active()) return;
    const auto at = std::chrono::steady_clock::now();
    if (!now && at - m_last_commit < kBatchAge) return;
    std::unique_lock lock(m_mutex, std::defer_lock);
    // The deleter's synced commit may hold the connection: the job does not wait for it.
    if (now) {
        lock.lock();
    } else if (!lock.try_lock()) {
        return;
    }
    Reason error = Vanished();
    std::string said;
    if (error.Empty() && !m_db.AddUnverified(m_batch, &said))
        error = said.empty() ? Reason::Own(kTextCopiesNotRecorded) : Reason::Given(said);
    m_batch.clear();
    m_last_commit = at;
    lock.unlock();
    if (!error.Empty()) Drop(report, error);
}

void JobHistory::HandOver() {
    const std::lock_guard lock(m_mutex);
    ++m_pending;
}

Reason JobHistory::Commit(const std::vector<ImportRecord>& verified,
                          const std::vector<ImportRecord>& dropped) {
    Reason error;
    {
        const std::lock_guard lock(m_mutex);
        if (m_db.IsOpen() && m_db.WriteRefusal().empty()) {
            error = Vanished();
            std::string said;
            if (error.Empty() && !m_db.Settle(verified, dropped, &said))
                error = said.empty() ? Reason::Own(kTextImportNotRecorded) : Reason::Given(said);
        }
        --m_pending;
    }
    m_committed.notify_all();
    return error;
}

void JobHistory::Report(JobReport& report, const Reason& commit_error) {
    // A lookup may have dropped the history since: it was reported then.
    if (!commit_error.Empty() && Active()) Drop(report, commit_error);
}

const std::string& JobHistory::VolumeLabel(const std::string& source_dir) {
    auto found = m_labels.find(source_dir);
    if (found == m_labels.end())
        found = m_labels.emplace(source_dir, VolumeLabelOf(source_dir)).first;
    return found->second;
}

void JobHistory::Drop(JobReport& report, const Reason& reason) {
    {
        const std::lock_guard lock(m_mutex);  // never while a commit uses the connection
        m_db.Close();
    }
    m_batch.clear();
    report.Fail(FailureStep::kHistory, m_path, Reason::Own(kTextWithoutHistory, {reason}));
}

}  // namespace tavio
