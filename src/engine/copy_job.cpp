#include "engine/copy_job.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <thread>

#include "app/settings.h"
#include "engine/clash.h"
#include "engine/format_text.h"
#include "engine/lumex_export.h"
#include "engine/rotation.h"
#include "engine/thumbnail.h"
#include "engine/transfer.h"
#include "imaging/picture.h"
#include "platform/file_ops.h"
#include "resources/resource_library.h"
#include "sources/zuv_drive.h"

namespace tavio {

namespace {

using I = std::int64_t;

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

const std::string& Text(int id) {
    return ResourceString(id);
}

// The file name as the strip writes it: the text after the last "/", the whole path without
// one, nothing for a path of at most one character.
std::string StripName(const std::string& path) {
    if (path.size() <= 1) return {};
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

RgbPicture ToRgb(const Picture& picture) {
    RgbPicture out;
    if (!picture.IsValid()) return out;
    out.width = picture.GetWidth();
    out.height = picture.GetHeight();
    out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
    const bool grey = picture.GetBpp() == 8;
    uint8_t* to = out.rgb.data();
    for (int y = 0; y < out.height; ++y) {
        const uint8_t* row = picture.Row(y);
        if (!grey) {
            std::copy(row, row + static_cast<size_t>(out.width) * 3, to);
            to += static_cast<size_t>(out.width) * 3;
        } else {
            for (int x = 0; x < out.width; ++x) {
                *to++ = row[x];
                *to++ = row[x];
                *to++ = row[x];
            }
        }
    }
    return out;
}

// Hours (modulo 24), minutes and seconds of a duration in seconds.
std::vector<TextArg> Clock(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    return {I{(seconds / 3600) % 24}, I{(seconds / 60) % 60}, I{seconds % 60}};
}

std::vector<TextArg> Join(std::vector<TextArg> a, const std::vector<TextArg>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr double kMega = 1024.0 * 1024.0;

// The drive lamps: one per drive letter, asked once per source folder.
class Lamps {
public:
    explicit Lamps(JobObserver& observer) : m_observer(observer) {}
    void Use(const std::string& source_dir) {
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
    void Set(int value) {
        if (m_index >= 0) m_observer.SetLamp(m_index, value);
    }

private:
    JobObserver& m_observer;
    std::map<std::string, char> m_letters;
    int m_index = -1;
};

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

}  // namespace

std::string JobSourceString(const JobSettings& settings, const JobSources& sources) {
    if (sources.DropMode()) return {};
    if (settings.b_auto_detect) return sources.carddir;
    if (settings.b_manual_detect) return settings.indir;
    return {};
}

bool CollectAndName(const JobSettings& s, const JobContext& context, CDcimList& list) {
    JobObserver& observer = *context.observer;
    const std::atomic<bool>& cancel = *context.cancel;

    list.SetCancelFlag(&cancel);
    list.SetImageExtensions(s.m_extensions);
    list.SetVideoExtensions(s.m_extensions_video);
    const auto scanned = [&](const std::string& folder) {
        const auto slash = folder.rfind('/');
        observer.SetStatusText(Text(109) +
                               (slash == std::string::npos ? folder : folder.substr(0, slash)));
    };
    if (context.sources.DropMode()) {
        list.CollectDropped(context.sources.dropped, scanned);
    } else {
        list.CollectFolders(JobSourceString(s, context.sources), scanned);
    }

    observer.SetStatusText(Text(112));
    if (cancel) return false;
    list.NameFiles(
        s.naming, s.thumbnaming, s.outdir, s.thumbdir, s.video_dir,
        [&](const std::string& text, int index, int count) {
            (void)count;
            observer.SetStatusText(Text(110) + text);
            observer.SetRemaining(index);
        },
        s.m_ex_upper, s.m_counter_byday);
    return !cancel;
}

std::vector<PlanRow> PlanOf(const CDcimList& list) {
    std::vector<PlanRow> rows;
    const int n = list.GetCount();
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        DcimFile f;
        list.GetAt(i, f);
        rows.push_back({f.src_dir, f.src_name, f.dst_dir, f.dst_name});
    }
    return rows;
}

void BeginJob(const JobContext& context) {
    if (context.cancel) context.cancel->store(false);
}

JobOutcome CopyJobThread(JobSettings s, const JobContext& context) {
    JobObserver& observer = *context.observer;
    std::atomic<bool>& cancel = *context.cancel;
    JobOutcome outcome;
    CDcimList list;

    // Preparation.
    std::srand(static_cast<unsigned>(Now()));
    observer.SetRemaining(0);
    observer.SetCountText("-/-");
    observer.SetStatusText(Text(111));
    observer.SetProgressPosition(0);

    // Collection and naming.
    CollectAndName(s, context, list);

    // Confirmation.
    if (s.b_confirm && !cancel && list.GetCount() > 0) {
        std::atomic<int> unanswerable{0};
        std::atomic<int>& answer = context.confirm_answer ? *context.confirm_answer : unanswerable;
        // Reset before the plan is shown: an answer given from then on counts, and the answer to
        // an earlier plan is never taken for this one's.
        if (context.confirm_answer) answer = -1;
        observer.ShowPlan(PlanOf(list));
        observer.SetStatusText(Text(113));
        while (answer == -1 && !cancel)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        observer.HidePlan();
        if (answer == 0) cancel = true;
    }

    // Start of the copy phase.
    const int n = list.GetCount();
    outcome.file_count = n;
    double total_bytes = 0;
    for (int i = 0; i < n; ++i) {
        DcimFile f;
        list.GetAt(i, f);
        f.copied = false;
        total_bytes += f.size;
        list.SetAt(i, f);
    }
    outcome.total_bytes = total_bytes;
    const std::int64_t start = Now();
    JobCounters c;
    double copied_bytes = 0;
    observer.SetProgressRange(n % 65536);
    std::optional<CLumexExport> exporter;
    if (s.m_CHECK_LUMEX_SUPPORT) {
        exporter.emplace(s.m_EDIT_LUMEX_DIR + "/", "tavio");
        exporter->Load();
        exporter->Delete();
    }
    const ClashSettings clash = ClashSettingsOf(s);
    Lamps lamps(observer);

    // File after file.
    int i = 0;
    while (i < n) {
        if (cancel) break;
        observer.SetRemaining(n - i);
        observer.ResetBarPhase();
        if (cancel) break;

        DcimFile f;
        list.GetAt(i, f);
        observer.SetProgressPosition(i);
        const double gauge = static_cast<double>(i) / n * 100.0;
        observer.SetGaugeTarget(gauge);
        observer.SetCountText(FormatText("%4d/\n%4d", {I{i}, I{n}}));

        const std::string source = f.src_dir + f.src_name;
        std::string target = f.dst_dir + f.dst_name;
        // Only JPEG files get thumbnails: an empty path keeps the clash decision from giving
        // serial numbers to thumbnails that are never written.
        std::string thumb = s.b_thumb && f.kind == 1 ? f.thumb_dir + f.thumb_name : std::string();
        const int outputs = f.kind == 3 ? list.VideoOutCount() : list.OutCount();
        MakeFolders(f.dst_dir);
        for (int j = 1; j < outputs; ++j)
            MakeFolders(f.dst_dirs[j]);
        if (s.b_thumb) MakeFolders(f.thumb_dir);

        const ClashOutcome decision =
            ResolveNameClash(source, target, thumb, clash, c.serial_count, c.thumb_serial_count);
        if (decision.decision == ClashDecision::kSkip) {
            ++c.skip_count;
            StripEntry entry;
            entry.kind = StripEntry::Kind::kSkip;
            entry.text = "SKIP:" + StripName(target);
            entry.height = static_cast<int>(context.strip_width / 64.0 * 10);
            entry.target = target;
            observer.AddStripEntry(entry);
            observer.SetStatusText(FormatText(Text(114), {source, target}));
            ++i;
            continue;
        }

        FileProgress progress;
        progress.index = i;
        progress.count = n;
        progress.copied_bytes = copied_bytes;
        progress.total_bytes = total_bytes;
        progress.elapsed = Now() - start;
        progress.source = source;
        progress.target = target;
        std::string status =
            FormatText(Text(115), Join({source, target, copied_bytes / kMega, total_bytes / kMega},
                                       Clock(progress.elapsed)));
        if (copied_bytes != 0) {
            const std::int64_t remaining =
                static_cast<std::int64_t>(progress.elapsed / copied_bytes * total_bytes) -
                progress.elapsed;
            if (remaining >= 0) {
                progress.remaining = remaining;
                status += FormatText(Text(116), Clock(remaining));
            }
        }
        observer.OnFileStarted(progress);
        observer.SetStatusText(status);

        lamps.Use(f.src_dir);
        lamps.Set(2);
        std::vector<std::string> copies = {target};
        const std::string tail = target.substr(std::min(f.dst_dir.size(), target.size()));
        for (int j = 1; j < outputs; ++j)
            copies.push_back(f.dst_dirs[j] + tail);
        bool copied = true;
        for (const std::string& copy : copies)
            copied = CopyOneFile(source, copy) && copied;

        if (!copied) {
            lamps.Set(0);
            f.copied = false;
            list.SetAt(i, f);
            ++c.error_count;
        } else {
            if (exporter) exporter->Add(target);
            lamps.Set(2);
            f.copied = true;
            copied_bytes += f.size;
            list.SetAt(i, f);
            if (s.b_deleteok) {
                // The original goes only once every copy and its folder entry are on disk, and
                // it counts only when it is really gone.
                bool durable = true;
                for (const std::string& copy : copies)
                    durable = SyncFileAndFolder(copy) && durable;
                if (durable && DeleteFile(source)) ++c.deleted_count;
            }
            ++c.copied_count;
            lamps.Set(2);
            if (f.kind == 2 || f.kind == 3) {
                StripEntry entry;
                entry.kind = StripEntry::Kind::kFile;
                entry.text = StripName(target);
                entry.height = static_cast<int>(context.strip_width / 64.0 * 48);
                entry.target = target;
                observer.AddStripEntry(entry);
            } else if (f.kind == 1) {
                // Upright first, so that the strip, the scene and the thumbnail show it so.
                // Counted only when the copy was really turned.
                RotationRequest rotation;
                rotation.kind = f.kind;
                rotation.orientation = f.orientation;
                rotation.b_orientation = s.b_orientation != 0;
                rotation.m_jpeg_q = s.m_jpeg_q;
                rotation.program_folder = context.program_folder;
                if (WasRotated(RotateCopy(target, rotation))) ++c.rotated_count;

                lamps.Set(2);
                Picture small;
                const bool scene = s.m_glPicture && context.wants_scene_pictures;
                const bool wanted = context.wants_strip_pictures || scene;
                // Not decoded when nobody shows it; the thumbnail step loads the copy itself.
                const bool loaded = !wanted || small.Load(target, Picture::kEighthScale);
                if (context.wants_strip_pictures && loaded) {
                    const int w = context.strip_width;
                    const int h = static_cast<int>(small.GetHeight() /
                                                   (static_cast<double>(small.GetWidth()) / w));
                    if (s.m_bilinear == 1) {
                        if (small.GetBpp() <= 8) small.IncreaseBpp(24);
                        small.Resample(w, h);
                        small.UnsharpMask(5.0f, 0.5f, 0);
                    }
                    StripEntry entry;
                    entry.kind = StripEntry::Kind::kPicture;
                    entry.text = StripName(target);
                    entry.height = h;
                    entry.picture = ToRgb(small);
                    entry.target = target;
                    observer.AddStripEntry(entry);
                } else if (context.wants_strip_pictures) {
                    StripEntry entry;
                    entry.kind = StripEntry::Kind::kLoadError;
                    entry.text = "JPEG LOAD ERROR";
                    entry.height = 30;
                    observer.AddStripEntry(entry);
                }
                lamps.Set(1);

                if (!cancel && scene && loaded) {
                    Picture flying(small);
                    const double aspect =
                        static_cast<double>(flying.GetWidth()) / flying.GetHeight();
                    if (flying.IsValid()) {
                        if (flying.GetBpp() <= 8) flying.IncreaseBpp(24);
                        flying.Resample(128, 128);
                        flying.UnsharpMask(5.0f, 0.5f, 0);
                        observer.AddScenePicture({ToRgb(flying), aspect, f.shot_time});
                    }
                }
                if (!cancel && loaded) {
                    lamps.Set(2);
                    if (s.b_thumb && decision.thumb_allowed && !thumb.empty() &&
                        MakeThumbnail(target, thumb, ThumbnailSettingsOf(s))) {
                        StampFileTime(thumb, f.file_time);
                        ++c.thumb_count;
                    }
                }
            }
            lamps.Set(1);
            StampFileTime(target, f.file_time);
        }
        ++i;
        observer.SetProgressPosition(i);
        observer.SetGaugeTarget(gauge);
    }

    // End of the loop.
    observer.SetRemaining(n - i);
    observer.SetCountText(FormatText("%4d/\n%4d", {I{i}, I{n}}));
    if (exporter) {
        exporter->Write();
        exporter.reset();
    }
    outcome.counters = c;
    outcome.copied_bytes = copied_bytes;

    if (cancel) {
        outcome.cancelled = true;
        observer.SetStatusText(Text(125));
        cancel = false;
        observer.SetRunning(false);
        observer.UpdateControlStates();
        observer.DrawGauge();
        observer.ShowStrip();
        observer.SetSceneActive(false);
        observer.SetGaugeTarget(0);
        observer.DrawGauge();
        observer.ShowStrip();
        observer.SetStatusText(Text(126));
        observer.ShowCaption("CANCELED");
        outcome.final_message = Text(126);
        observer.ShowMessage(Text(126), MessageIcon::kInformation);
        return outcome;
    }

    observer.ShowStrip();
    std::string summary =
        FormatText(Text(117), Join({I{c.copied_count}, I{c.deleted_count}, I{c.thumb_count},
                                    I{c.rotated_count}, I{c.error_count}, copied_bytes / kMega},
                                   Clock(Now() - start)));
    if (c.serial_count != 0 || c.thumb_serial_count != 0)
        summary += FormatText(Text(118), {I{c.serial_count}, I{c.thumb_serial_count}});
    if (c.skip_count != 0) summary += FormatText(Text(119), {I{c.skip_count}});
    observer.SetStatusText(summary);
    outcome.summary = summary;

    int eject = -1;
    if (s.b_eject) {
        NoCardEjector none;
        CardEjector& ejector = context.ejector ? *context.ejector : none;
        eject = ejector.EjectCards(JobSourceString(s, context.sources), observer);
        if (s.b_auto_detect) observer.RefreshCards();
    }
    outcome.eject_result = eject;
    observer.SetRunning(false);
    observer.SetSceneActive(false);

    const bool blink = s.b_autoquit && eject <= 0 && c.error_count == 0;
    std::string message;
    if (c.copied_count != 0) {
        observer.ShowCaption("FINISHED");
        observer.SetGaugeTarget(100);
        observer.DrawGauge();
        message = FormatText(Text(120), Join({copied_bytes / kMega}, Clock(Now() - start)));
        if (eject == 0) message += Text(121);
        observer.SetRunning(true);
        if (blink)
            observer.Blink(message, 3);
        else
            observer.ShowMessage(message, MessageIcon::kInformation);
    } else {
        observer.SetGaugeTarget(0);
        observer.DrawGauge();
        message = Text(122);
        if (c.skip_count != 0) {
            message += FormatText(Text(123), {I{c.skip_count}});
            if (eject == 0) message += Text(124);
        }
        observer.SetRunning(true);
        if (blink)
            observer.Blink(message, 6);
        else
            observer.ShowMessage(message, MessageIcon::kWarning);
    }
    outcome.final_message = message;

    observer.SetRunning(false);
    observer.UpdateControlStates();
    observer.SetGaugeTarget(0);
    observer.DrawGauge();
    observer.ShowStrip();
    if (s.b_autoquit) observer.RequestAutoQuit();
    observer.EndStrip();
    return outcome;
}

}  // namespace tavio
