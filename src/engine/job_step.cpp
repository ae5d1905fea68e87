#include "engine/job_step.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/settings.h"
#include "engine/job_texts.h"
#include "engine/rotation.h"
#include "engine/same_content.h"
#include "engine/skip_imported.h"
#include "engine/thumbnail.h"
#include "engine/transfer.h"
#include "naming/lists.h"
#include "platform/dir_scan.h"
#include "platform/error_text.h"
#include "platform/file_ops.h"
#include "platform/file_status.h"
#include "platform/local_time.h"
#include "platform/replace_file.h"
#include "platform/temporary_file.h"
#include "sources/zuv_drive.h"

namespace tavio {

namespace {

ThumbnailSettings ThumbnailSettingsOf(const JobSettings& s) {
    ThumbnailSettings t;
    t.thumbwidth = s.thumbwidth;
    t.thumbheight = s.thumbheight;
    t.thumb_method = s.thumb_method;
    t.thumbpad = static_cast<std::uint32_t>(s.thumbpad);
    t.m_thumb_jpeg_q = s.m_thumb_jpeg_q;
    return t;
}

ClashSettings ClashSettingsOf(const JobSettings& s) {
    ClashSettings c;
    c.b_add_serial = s.b_add_serial != 0;
    c.b_nocopy = s.b_nocopy != 0;
    c.m_SMARTREPLACE = s.m_SMARTREPLACE != 0;
    c.m_ALWAYSSN = s.m_ALWAYSSN != 0;
    c.m_serialChar = s.m_serialChar;
    c.m_serialColumn = s.m_serialColumn;
    return c;
}

using FileIdentity = std::pair<std::uint64_t, std::uint64_t>;  // device, inode

FileIdentity IdentityOf(const FileStatus& status) {
    return {status.device, status.inode};
}

// Creates a folder of the file's targets; a failure is reported once per folder and then
// surfaces as the copy's failure.
void MakeTargetFolder(CopyPhase& p, const std::string& folder) {
    int error = 0;
    MakeFolders(folder, &error);
    if (error != 0 && p.failed_folders.insert(folder).second)
        p.FailWithError(FailureStep::kFolderCreation, folder, error);
    RemoveLeftovers(p, folder);
}

// A copy into output folders 2 to 16. Unless the user chose to overwrite, a file of other
// content already there is never replaced (it may be the only copy of another photo); one of
// the same content already is the copy. Answers the copy's identity, or nothing when it failed.
std::optional<FileIdentity> CopyFurther(CopyPhase& p, const std::string& source,
                                        const std::string& further, CopyOptions options) {
    const bool overwrite = !p.clash.b_add_serial && !p.clash.b_nocopy;
    const FileStatus there = ReadFileStatus(further);
    if (!overwrite && there.exists && !PathsNameSameFile(source, further)) {
        if (IsSameContent(source, further)) return IdentityOf(there);
        p.Fail(FailureStep::kFurtherCopy, further,
               "another file of different content is there; it was kept");
        return std::nullopt;
    }
    options.target_free = !overwrite && !there.exists;
    const CopyResult result = CopyOneFile(source, further, options);
    if (!result) {
        p.Fail(FailureStep::kFurtherCopy, further, CopyFailureText(result), result.error);
        return std::nullopt;
    }
    return FileIdentity{result.device, result.inode};
}

// The copies of one file, the first under its (clash-resolved) target; true when every copy
// is in place. `first` are the first copy's options; the others share their abandon and
// write-back.
bool CopyToEveryOutput(CopyPhase& p, const std::string& source,
                       const std::vector<std::string>& copies, const CopyOptions& first) {
    bool copied = true;
    std::vector<FileIdentity> identities;
    for (size_t j = 0; j < copies.size(); ++j) {
        if (j == 0) {
            const CopyResult result = CopyOneFile(source, copies[0], first);
            if (result) {
                identities.push_back({result.device, result.inode});
            } else {
                p.Fail(FailureStep::kCopy, copies[0], CopyFailureText(result), result.error);
                copied = false;
            }
        } else {
            CopyOptions further;
            further.abandon = first.abandon;
            further.start_writeback = first.start_writeback;
            const std::optional<FileIdentity> identity = CopyFurther(p, source, copies[j], further);
            if (identity) identities.push_back(*identity);
            copied = identity && copied;
        }
        if (!copied && p.context.abandon && *p.context.abandon) break;  // reported once
    }
    if (copied) p.protected_files.insert(identities.begin(), identities.end());
    return copied;
}

void AddStrip(CopyPhase& p, StripEntry::Kind kind, std::string text, int height,
              const std::string& target) {
    StripEntry entry;
    entry.kind = kind;
    entry.text = std::move(text);
    entry.height = height;
    entry.target = target;
    p.observer.AddStripEntry(entry);
}

// Whether a thumbnail at `thumb` would replace a file this job copied or one of its sources.
bool ThumbnailWouldReplacePhoto(CopyPhase& p, const CDcimList& list, const std::string& thumb) {
    const FileStatus st = ReadFileStatus(thumb);
    if (!st.exists) return false;
    if (!p.sources_protected) {
        for (int k = 0; k < list.GetCount(); ++k) {
            const DcimFile& f = list.GetAt(k);
            if (const FileStatus s = ReadFileStatus(f.src_dir + f.src_name); s.exists)
                p.protected_files.insert(IdentityOf(s));
        }
        p.sources_protected = true;
    }
    return p.protected_files.count(IdentityOf(st)) != 0;
}

RotationRequest RotationRequestOf(const CopyPhase& p, const DcimFile& f) {
    RotationRequest rotation;
    rotation.kind = f.kind;
    rotation.orientation = f.orientation;
    rotation.b_orientation = p.settings.b_orientation != 0;
    rotation.m_jpeg_q = p.settings.m_jpeg_q;
    rotation.program_folder = p.context.program_folder;
    // The turn flushes nothing itself: an original is deleted only after the deletion group
    // has synced and read back its copies as they stand, turned ones included; without
    // deletion it stays on the card.
    rotation.durable = false;
    return rotation;
}

// The pictures of file i for its copy at `target`, which stands turned by `turn`. They were
// prepared ahead from the source, assuming the turn succeeds; when it did not, or the source
// could not be read, they are made from the copy as it is now.
PreparedPictures TakePictures(CopyPhase& p, int i, const std::string& target, int turn) {
    // Nothing shown and no thumbnail: the copy need not be read at all.
    if (!p.picture_needs.Any()) return {};
    std::optional<PreparedPictures> prepared;
    if (p.pictures) prepared = p.pictures->Take(i);
    if (prepared && prepared->read && prepared->turn == turn) return std::move(*prepared);
    return PreparePicturesFromFile(target, p.picture_needs, 0, p.picture_buffer);
}

// Whether the job may turn the copy of `f` upright after copying it.
bool MayBeTurned(const JobSettings& s, const DcimFile& f) {
    return f.kind == kKindJpeg && s.b_orientation && (f.orientation == 6 || f.orientation == 8);
}

// A file not copied: counted, a skip entry in the strip and its status text.
void SkipFile(CopyPhase& p, const std::string& source, const std::string& target) {
    ++p.counters.skip_count;
    AddStrip(p, StripEntry::Kind::kSkip, "SKIP:" + StripName(target),
             static_cast<int>(p.context.strip_width / 64.0 * 10), target);
    p.observer.SetStatusText(SkipStatusText(source, target));
}

// Hands a copied file to the deletion group, which deletes its original (when asked) once
// every copy is durable and read back, and records it in the import history.
void GroupCopiedFile(CopyPhase& p, const DcimFile& f, int i, const std::string& source,
                     const std::vector<std::string>& copies) {
    const JobSettings& s = p.settings;
    if (!s.b_deleteok && !p.history.Active()) return;
    GroupedFile file;
    file.index = i;
    file.source = source;
    file.source_dir = f.src_dir;
    file.size = static_cast<std::uint64_t>(f.size);
    file.shot_time = f.shot_time;
    file.delete_original = s.b_deleteok != 0;
    for (const std::string& copy : copies)
        file.copies.push_back({copy, std::nullopt});
    p.group.Add(p, std::move(file), MayBeTurned(s, f));
}

// The picture steps of a copied JPEG: upright first, so that the strip, the scene and the
// thumbnail show it so; then the strip and scene pictures and the thumbnail.
void PictureSteps(CopyPhase& p, const CDcimList& list, int i, const DcimFile& f,
                  const std::string& target, const std::string& thumb, bool thumb_allowed) {
    const JobSettings& s = p.settings;
    const JobContext& context = p.context;
    const std::atomic<bool>& cancel = *context.cancel;

    const RotationRequest rotation = RotationRequestOf(p, f);
    const RotationResult turned = RotateCopy(target, rotation);
    if (turned.Rotated()) ++p.counters.rotated_count;
    if (turned.LeftUnturned()) p.Fail(FailureStep::kRotation, target, turned.reason);

    p.lamps.Set(2);
    PreparedPictures pictures =
        TakePictures(p, i, target, turned.Rotated() ? RequestedTurn(rotation) : 0);
    const bool scene = p.picture_needs.scene;
    const bool wanted = context.wants_strip_pictures || scene;
    // Without strip or scene, a picture that does not load fails as the thumbnail's.
    const bool loaded = !wanted || pictures.loaded;
    if (context.wants_strip_pictures && loaded) {
        StripEntry entry;
        entry.kind = StripEntry::Kind::kPicture;
        entry.text = StripName(target);
        entry.height = pictures.strip_height;
        entry.picture = std::move(pictures.strip);
        entry.target = target;
        p.observer.AddStripEntry(entry);
    } else if (context.wants_strip_pictures) {
        AddStrip(p, StripEntry::Kind::kLoadError, "JPEG LOAD ERROR", 30, {});
    }
    p.lamps.Set(1);

    if (!cancel && scene && loaded && pictures.has_scene)
        p.observer.AddScenePicture({std::move(pictures.scene), pictures.scene_aspect, f.shot_time});
    if (cancel || !s.b_thumb || thumb.empty()) return;
    p.lamps.Set(2);
    if (!loaded) {
        p.Fail(FailureStep::kThumbnail, thumb, "the copy does not load as a picture");
        return;
    }
    if (!thumb_allowed) {
        p.Fail(FailureStep::kThumbnail, thumb, "no free serial number for its name; not written");
        return;
    }
    if (ThumbnailWouldReplacePhoto(p, list, thumb)) {
        p.Fail(FailureStep::kThumbnail, thumb,
               "a photo of this job is there (copy or original); the thumbnail was not written");
        return;
    }
    std::string why = pictures.thumbnail_error;
    if (!pictures.thumbnail.empty() &&
        ReplaceFileContents(thumb, pictures.thumbnail.data(), pictures.thumbnail.size(),
                            /*durable=*/false, &why)) {
        StampFileTime(thumb, f.file_time);
        ++p.counters.thumb_count;
    } else {
        p.Fail(FailureStep::kThumbnail, thumb, why.empty() ? "not written" : why);
    }
}

}  // namespace

void Lamps::Use(const std::string& source_dir) {
    auto found = m_letters.find(source_dir);
    if (found == m_letters.end())
        found = m_letters.emplace(source_dir, DriveLetterOf(source_dir)).first;
    const char letter = found->second;
    if (letter >= 'a' && letter <= 'z')
        m_index = letter - 'a';
    else if (letter >= 'A' && letter <= 'Z')
        m_index = letter - 'A';
    else
        m_index = -1;
}

void Lamps::Set(int value) {
    if (m_index >= 0) m_observer.SetLamp(m_index, value);
}

CopyPhase::CopyPhase(const JobSettings& s, const JobContext& c, JobOutcome& o)
    : settings(s),
      context(c),
      observer(*c.observer),
      outcome(o),
      clash(ClashSettingsOf(s)),
      lamps(*c.observer) {}

void CopyPhase::Fail(FailureStep step, const std::string& path, const std::string& reason,
                     int error) {
    JobFailure failure{step, path, reason, error};
    observer.ReportFailure(failure);
    outcome.failures.push_back(std::move(failure));
}

void CopyPhase::FailWithError(FailureStep step, const std::string& path, int error) {
    Fail(step, path, SystemErrorText(error), error);
}

void RemoveLeftovers(CopyPhase& p, const std::string& folder) {
    if (!p.cleared_folders.insert(folder).second) return;
    FolderScan scan;
    if (!scan.Open(folder)) return;
    std::vector<std::string> leftovers;
    FolderScan::Entry entry;
    while (scan.Next(entry))
        if (entry.kind == FolderScan::Kind::kFile && IsTavioTemporaryName(entry.name))
            leftovers.push_back(folder + entry.name);
    for (const std::string& path : leftovers)
        DeleteFile(path);
}

void StartPicturePreparation(CopyPhase& p, const CDcimList& list) {
    const JobSettings& s = p.settings;
    const JobContext& context = p.context;
    PictureNeeds& needs = p.picture_needs;
    needs.strip = context.wants_strip_pictures;
    needs.strip_width = context.strip_width;
    needs.bilinear = s.m_bilinear == 1;
    needs.scene = s.m_glPicture && context.wants_scene_pictures;
    needs.thumbnail = s.b_thumb != 0;
    needs.thumb = ThumbnailSettingsOf(s);
    if (!needs.Any()) return;

    struct Source {
        std::string path;
        int turn = 0;
    };
    const int n = list.GetCount();
    std::vector<bool> wanted(static_cast<std::size_t>(n));
    std::vector<Source> sources(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const DcimFile& f = list.GetAt(k);
        if (f.kind != kKindJpeg) continue;
        wanted[static_cast<std::size_t>(k)] = true;
        // Prepared as the copy will stand once turned; the loop makes them again from the
        // copy in the rare case that the turn fails.
        sources[static_cast<std::size_t>(k)] = {f.src_dir + f.src_name,
                                                RequestedTurn(RotationRequestOf(p, f))};
    }
    const int threads = context.prep_threads > 0 ? context.prep_threads : PreparationThreads();
    p.pictures.emplace(
        std::move(wanted),
        [sources = std::move(sources), needs](int k, std::vector<std::uint8_t>& buffer) {
            const Source& source = sources[static_cast<std::size_t>(k)];
            return PreparePicturesFromFile(source.path, needs, source.turn, buffer);
        },
        threads, 2 * threads, context.cancel);
}

bool CopyFileStep(CopyPhase& p, CDcimList& list, int i) {
    const JobSettings& s = p.settings;
    const int n = list.GetCount();
    const DcimFile& f = list.GetAt(i);
    if (p.pictures) p.pictures->Reach(i);

    const std::string source = f.src_dir + f.src_name;
    if (const std::optional<std::string> earlier = FindEarlierImport(p, f, i)) {
        SkipFile(p, source, *earlier);
        return false;
    }

    // Folders, then the clash decision on the names as they are now.
    std::string target = f.dst_dir + f.dst_name;
    // Only JPEG files get thumbnails: an empty path keeps the clash decision from giving
    // serial numbers to thumbnails that are never written.
    std::string thumb =
        s.b_thumb && f.kind == kKindJpeg ? f.thumb_dir + f.thumb_name : std::string();
    const int outputs = f.kind == kKindVideo ? list.VideoOutCount() : list.OutCount();
    MakeTargetFolder(p, f.dst_dir);
    for (int j = 1; j < outputs; ++j)
        MakeTargetFolder(p, f.dst_dirs[j]);
    if (s.b_thumb) MakeTargetFolder(p, f.thumb_dir);  // for every kind, as designed

    const ClashOutcome decision = ResolveNameClash(
        source, target, thumb, p.clash, p.counters.serial_count, p.counters.thumb_serial_count);
    if (decision.decision == ClashDecision::kSkip) {
        SkipFile(p, source, target);
        return false;
    }

    FileProgress progress;
    progress.index = i;
    progress.count = n;
    progress.copied_bytes = p.copied_bytes;
    progress.total_bytes = p.total_bytes;
    progress.elapsed = CurrentTime() - p.start;
    progress.remaining = RemainingSeconds(progress.elapsed, p.copied_bytes, p.total_bytes);
    progress.source = source;
    progress.target = target;
    p.observer.OnFileStarted(progress);
    p.observer.SetStatusText(CopyStatusText(source, target, p.copied_bytes, p.total_bytes,
                                            progress.elapsed, progress.remaining));

    p.lamps.Use(f.src_dir);
    p.lamps.Set(2);
    std::vector<std::string> copies = {target};
    const std::string tail = target.substr(std::min(f.dst_dir.size(), target.size()));
    for (int j = 1; j < outputs; ++j)
        copies.push_back(f.dst_dirs[j] + tail);
    CopyOptions options;
    options.abandon = p.context.abandon;
    options.target_free = decision.target_free;
    options.modified = f.file_time;  // given again below only if the copy is rewritten
    // Copies whose originals go soon start to the disk at once; one to be turned, once turned.
    options.start_writeback = s.b_deleteok && !MayBeTurned(s, f);
    if (!CopyToEveryOutput(p, source, copies, options)) {
        p.lamps.Set(0);
        list.SetCopied(i, false);
        ++p.counters.error_count;
        return true;
    }

    // Lamp 2 again after each step: the scene lets a lamp of 1 fade, and the file is not done.
    if (p.exporter && !p.exporter->Add(target))
        p.Fail(FailureStep::kExport, target, "a name with a line break cannot be exported");
    p.lamps.Set(2);
    list.SetCopied(i, true);
    p.copied_bytes += f.size;
    GroupCopiedFile(p, f, i, source, copies);
    ++p.counters.copied_count;
    p.lamps.Set(2);
    bool turned = false;
    if (f.kind == kKindPicture || f.kind == kKindVideo) {
        AddStrip(p, StripEntry::Kind::kFile, StripName(target),
                 static_cast<int>(p.context.strip_width / 64.0 * 48), target);
    } else if (f.kind == kKindJpeg) {
        const unsigned rotated = p.counters.rotated_count;
        PictureSteps(p, list, i, f, target, thumb, decision.thumb_allowed);
        turned = p.counters.rotated_count != rotated;
        if (turned) p.group.NoteTurned(target);
    }
    p.lamps.Set(1);
    if (turned) StampFileTime(target, f.file_time);
    return true;
}

}  // namespace tavio
