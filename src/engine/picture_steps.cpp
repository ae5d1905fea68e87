#include "engine/picture_steps.h"

#include "app/settings.h"
#include "engine/dcim_list.h"
#include "engine/job_context.h"
#include "engine/job_pictures.h"
#include "engine/job_report.h"
#include "engine/lamps.h"
#include "engine/protected_files.h"
#include "engine/rotation.h"
#include "engine/strip_entry.h"
#include "engine/transfer.h"
#include "naming/embedded_preview.h"
#include "platform/replace_file.h"

namespace tavio {

namespace {

// Writes the thumbnail of a copy whose pictures loaded, or says why it was not written.
void WriteThumbnail(const CopiedJpeg& copied, const PreparedPictures& prepared,
                    const CDcimList& list, const JobContext& context,
                    ProtectedFiles& protected_files, JobReport& report) {
    const DcimFile& f = list.GetAt(copied.index);
    const std::string& thumb = copied.thumb;
    const std::string source = f.src_dir + f.src_name;
    if (!copied.thumb_allowed) {
        report.Fail(FailureStep::kThumbnail, thumb, Reason::Own(kTextNoFreeThumbSerial), 0, source);
    } else if (protected_files.WouldReplace(thumb, list)) {
        report.Fail(FailureStep::kThumbnail, thumb, Reason::Own(kTextPhotoOfJobThere), 0, source);
    } else {
        std::string why = prepared.thumbnail_error;
        if (!prepared.thumbnail.empty() &&
            ReplaceFileContents(thumb, prepared.thumbnail.data(), prepared.thumbnail.size(),
                                /*durable=*/false, &why)) {
            StampFileTime(thumb, f.file_time, *context.disk, context.sleeper);
            report.files.At(copied.index).thumb_written = true;
        } else {
            report.Fail(FailureStep::kThumbnail, thumb,
                        why.empty() ? Reason::Own(kTextNotWritten) : Reason::Said(why), 0, source);
        }
    }
}

}  // namespace

bool GetsThumbnail(const CDcimList& list, int i) {
    const DcimFile& f = list.GetAt(i);
    if (f.kind == kKindJpeg) return true;
    if (f.kind != kKindPicture || !MayHaveEmbeddedPreview(f.src_name)) return false;
    // A shot's JPEG makes its thumbnail, under the same name.
    for (int j = i - 1; f.shot >= 0 && j >= 0 && list.GetAt(j).shot == f.shot; --j)
        if (list.GetAt(j).kind == kKindJpeg) return false;
    for (int j = i + 1; f.shot >= 0 && j < list.GetCount() && list.GetAt(j).shot == f.shot; ++j)
        if (list.GetAt(j).kind == kKindJpeg) return false;
    return true;
}

bool PictureSteps(const CopiedJpeg& jpeg, const CDcimList& list, const JobSettings& s,
                  const JobContext& context, JobPictures& pictures, ProtectedFiles& protected_files,
                  Lamps& lamps, JobReport& report) {
    const DcimFile& f = list.GetAt(jpeg.index);
    const std::string& target = jpeg.target;
    const std::string& thumb = jpeg.thumb;
    const std::string source = f.src_dir + f.src_name;
    JobObserver& observer = *context.observer;
    const std::atomic<bool>& cancel = *context.cancel;

    const RotationRequest rotation = RotationRequestOf(s, context.program_folder, f);
    const RotationResult turned = RotateCopy(target, rotation);
    if (turned.Rotated()) report.files.At(jpeg.index).rotated = true;
    if (turned.LeftUnturned()) report.Fail(FailureStep::kRotation, target, turned.why, 0, source);

    lamps.Set(2);
    PreparedPictures prepared =
        pictures.Take(jpeg.index, target, turned.Rotated() ? RequestedTurn(rotation) : 0);
    const bool scene = pictures.Needs().scene;
    const bool wanted = context.wants_strip_pictures || scene;
    // Without strip or scene, a picture that does not load fails as the thumbnail's.
    const bool loaded = !wanted || prepared.loaded;
    if (context.wants_strip_pictures && loaded) {
        StripEntry entry;
        entry.kind = StripEntry::Kind::kPicture;
        entry.text = StripName(target);
        entry.height = prepared.strip_height;
        entry.picture = std::move(prepared.strip);
        entry.target = target;
        observer.AddStripEntry(entry);
    } else if (context.wants_strip_pictures) {
        AddStripEntry(observer, StripEntry::Kind::kLoadError, "JPEG LOAD ERROR", 30, {});
    }
    lamps.Set(1);

    if (!cancel && scene && loaded && prepared.has_scene)
        observer.AddScenePicture({std::move(prepared.scene), prepared.scene_aspect, f.shot_time});
    if (cancel || !s.b_thumb || thumb.empty()) return turned.Rotated();
    lamps.Set(2);
    if (!loaded) {
        report.Fail(FailureStep::kThumbnail, thumb, Reason::Own(kTextCopyNotPicture), 0, source);
    } else {
        WriteThumbnail(jpeg, prepared, list, context, protected_files, report);
    }
    return turned.Rotated();
}

void PreviewSteps(const CopiedJpeg& copied, const CDcimList& list, const JobContext& context,
                  JobPictures& pictures, ProtectedFiles& protected_files, Lamps& lamps,
                  JobReport& report) {
    const DcimFile& f = list.GetAt(copied.index);
    JobObserver& observer = *context.observer;
    PreparedPictures prepared = pictures.Take(copied.index, copied.target, 0);
    if (context.wants_strip_pictures && prepared.loaded) {
        StripEntry entry;
        entry.kind = StripEntry::Kind::kPicture;
        entry.text = StripName(copied.target);
        entry.height = prepared.strip_height;
        entry.picture = std::move(prepared.strip);
        entry.target = copied.target;
        observer.AddStripEntry(entry);
    } else {
        // No picture that is cheap to get: the file's placeholder, as for any other file.
        AddStripEntry(observer, StripEntry::Kind::kFile, StripName(copied.target),
                      static_cast<int>(context.strip_width / 64.0 * 48), copied.target);
    }
    lamps.Set(2);
    if (!*context.cancel && pictures.Needs().scene && prepared.loaded && prepared.has_scene)
        observer.AddScenePicture({std::move(prepared.scene), prepared.scene_aspect, f.shot_time});
    // Without a picture there is no thumbnail to make, and nothing failed.
    if (*context.cancel || copied.thumb.empty() || !prepared.loaded) return;
    lamps.Set(2);
    WriteThumbnail(copied, prepared, list, context, protected_files, report);
}

}  // namespace tavio
