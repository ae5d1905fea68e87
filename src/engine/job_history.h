#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "history/import_history.h"

namespace tavio {

struct CopyPhase;

// The import history as one job uses it. The history is a help, never a condition: a damaged,
// locked or unwritable database is reported once and the job goes on without it.
class JobHistory {
public:
    // Opens the database at `path`; an empty path means the job keeps no history.
    void Open(CopyPhase& p, const std::string& path);
    bool Active() const { return m_db.IsOpen(); }

    bool KnowsSize(std::uint64_t size) const { return Active() && m_db.KnowsSize(size); }
    std::optional<ImportRecord> Find(CopyPhase& p, const ContentHash& hash, std::uint64_t size);
    void Add(CopyPhase& p, const std::vector<ImportRecord>& records);

    // The label of the card that holds `source_dir`, empty when unknown; asked once per folder.
    const std::string& VolumeLabel(const std::string& source_dir);

private:
    void Drop(CopyPhase& p, const std::string& reason);

    std::string m_path;
    ImportHistory m_db;
    std::map<std::string, std::string> m_labels;
};

}  // namespace tavio
