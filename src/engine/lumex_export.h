#pragma once

#include <string>
#include <vector>

namespace tavio {

// The hand-off file for the viewer Lumex: the signature line, then one copied target path a
// line, CR LF line ends, UTF-8 (a file from the Windows program in code page 932 still loads).
class CLumexExport {
public:
    static constexpr const char* kSignature = "LUMEXEXPORT_001";

    // `folder` ends in "/"; the file is folder + "lumex_exp_" + tag + ".dat".
    CLumexExport(std::string folder, const std::string& tag);
    virtual ~CLumexExport();

    // Reads the entries of an existing export file (blank lines dropped, CR LF or LF);
    // false, entries unchanged, when the file is missing, unreadable or not an export file.
    bool Load();
    // Deletes the export file; true when it was deleted.
    bool Delete();
    // Appends one entry. A path holding a line break (LF or CR) cannot be one line of the file:
    // it is left out and the answer is false, for the caller to report.
    bool Add(const std::string& path);
    // Writes every entry to a temporary file beside it and renames that into place; true when
    // the complete file is in place. A failed write leaves neither a half file nor a temporary
    // one.
    bool Write();

    const std::string& Path() const { return m_path; }
    const std::vector<std::string>& Paths() const { return m_paths; }

private:
    std::vector<std::string> m_paths;
    std::string m_path;
};

}  // namespace tavio
