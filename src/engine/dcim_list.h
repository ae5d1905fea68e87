#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "naming/lists.h"
#include "platform/file_status.h"
#include "platform/local_time.h"

namespace tavio {

// At most this many output-folder patterns are used for pictures and for videos.
inline constexpr int kMaxOutputFolders = 16;

// One source file of a copy job: where it is, what it will be called, what it shows.
struct DcimFile {
    std::string src_dir;     // source folder, ending in "/"
    std::string src_name;    // file name with its extension
    std::string dst_name;    // planned target file name
    std::string thumb_name;  // planned thumbnail file name
    std::string dst_dir;     // primary target folder
    // One per output-folder pattern of its kind where it has further ones (the first is
    // dst_dir); with one pattern or none, a single empty entry, dst_dir alone naming the folder:
    // a card of many files holds each file's folders once.
    std::vector<std::string> dst_dirs;
    std::string thumb_dir;
    std::string maker;           // "_Maker" when unknown
    std::string model;           // "_Model" when unknown
    std::int64_t shot_time = 0;  // the file's own shooting time, else file_time
    // The shooting time's wall clock as the camera wrote it, which names show; none when the
    // time is file_time (names then show shot_time in the computer's zone).
    std::optional<LocalTime> shot_clock;
    std::int64_t file_time = 0;  // last-write time, seconds since 1970
    std::int32_t orientation = 0;
    double size = 0;        // bytes
    std::int32_t kind = 0;  // 1 JPEG, 2 other picture, 3 video, 4 sidecar
    // The shot it belongs to, numbered from 0 in collection order: the files of one folder and
    // one name (a RAW, its JPEG, their sidecars) share their time, their name and their fate.
    int shot = -1;
    // A sidecar goes where its shot's video goes when the shot has one, else with its pictures.
    bool beside_video = false;
    // A sidecar named after a whole file name (IMG_0001.CR2.xmp): that file's extension, which
    // its target name keeps before its own.
    std::string inner_ext;
};

// Whether the file goes into the video folders.
inline bool UsesVideoFolders(const DcimFile& f) {
    return f.kind == kKindVideo || (f.kind == kKindSidecar && f.beside_video);
}

// The source files of one job: collected from folders or dropped items, then named and
// sorted by shooting time. Runs on the job's worker; stops early when the cancel flag that
// the caller owns is set.
class CDcimList {
public:
    // Called with the folder being scanned followed by "*.*".
    using ScanProgress = std::function<void(const std::string& pattern)>;
    // Called for a source folder that cannot be listed, with the errno (ENOENT: it does not
    // exist); collection goes on with the next folder.
    using ScanFailure = std::function<void(const std::string& folder, int error)>;
    // Called with "c/n (p%) source path", the file index c and the count n.
    using NameProgress = std::function<void(const std::string& text, int index, int count)>;

    CDcimList();
    virtual ~CDcimList();

    // Store and normalise the extension lists (upper case, no dots, comma-separated).
    void SetImageExtensions(const std::string& list);
    void SetVideoExtensions(const std::string& list);
    // Sidecars (none at construction) are collected only beside a collected photo or video of
    // their name.
    void SetSidecarExtensions(const std::string& list);
    const std::string& ImageExtensions() const { return m_imageExt; }
    const std::string& VideoExtensions() const { return m_videoExt; }

    // The flag that stops collection and naming when set; nullptr for none.
    void SetCancelFlag(const std::atomic<bool>* cancel) { m_cancel = cancel; }
    // Where folders that cannot be listed are reported; nothing for none.
    void SetScanFailure(ScanFailure failure) { m_scanFailure = std::move(failure); }

    // Empties the list and collects the listed files under the comma-separated folders,
    // depth first, skipping folders named exactly "PREVIEW" and symbolic links; then forms the
    // shots.
    void CollectFolders(const std::string& sources, const ScanProgress& progress);
    // Empties the list and collects from dropped files and folders.
    void CollectDropped(const std::vector<std::string>& paths, const ScanProgress& progress);
    // Reads shooting information, plans every name and folder, then sorts by shooting time
    // and source name. `case_mode` is m_ex_upper, `counter` m_counter_byday. A cancel leaves
    // later records unnamed and the list unsorted.
    void NameFiles(const std::string& naming, const std::string& thumbnaming,
                   const std::string& outdir, const std::string& thumbdir,
                   const std::string& video_dir, const NameProgress& progress, int case_mode,
                   std::int32_t counter);

    int GetCount() const { return static_cast<int>(m_files.size()); }
    // The file at i (0..count-1) where it stands in the list.
    const DcimFile& GetAt(int i) const { return m_files.at(static_cast<std::size_t>(i)); }
    void Clear() { m_files.clear(); }

    // The files under the sources (dropped files too) that no list collects, by their
    // extension in upper case, sidecars without a photo or video of their name among them;
    // files without an extension, and hidden files, are left out.
    const std::map<std::string, int>& Uncollected() const { return m_uncollected; }

    int OutCount() const { return m_outCount; }
    int VideoOutCount() const { return m_videoOutCount; }

private:
    bool Cancelled() const { return m_cancel && m_cancel->load(std::memory_order_relaxed); }
    // What one collection has met. Files and folders are known by device and inode, so that a
    // file reached again (through a second source entry, a hard link) is collected once and no
    // folder is scanned twice.
    struct Collection;
    // A source's files are the regular files in its tree: a symbolic link in it is left where
    // it is (one to a file counts as uncollected), so that no link on a card can make a job copy,
    // or delete, a file outside the card.
    void ScanFolder(const std::string& folder, const ScanProgress& progress, Collection& seen);
    void AddFile(const std::string& dir, const std::string& name, const FileStatus& status,
                 Collection& seen);
    void CountUncollected(const std::string& name);
    // The kind a collection gives the file name: a main kind, kKindSidecar, or none.
    int CollectedKind(const std::string& name) const;
    // Groups the collected files into shots; sidecars without a photo or video of their name
    // leave the list and count as uncollected.
    void FormShots();

    // In blocks: a card of many files needs no second, larger copy of the list as it grows.
    std::deque<DcimFile> m_files;
    std::map<std::string, int> m_uncollected;
    std::string m_imageExt = "JPG";
    std::string m_videoExt = "AVI";
    std::string m_sidecarExt;
    std::int32_t m_outCount = 0;
    std::int32_t m_videoOutCount = 0;
    const std::atomic<bool>* m_cancel = nullptr;
    ScanFailure m_scanFailure;
};

// Whether files a and b of the list (either may lie beyond its end) belong to one shot.
bool SameShot(const CDcimList& list, int a, int b);

// Orders two source names as the list does for equal shooting times: byte by byte, which
// for UTF-8 is the order of the characters' code points.
bool SourceNameLess(const std::string& a, const std::string& b);

}  // namespace tavio
