#include "engine/job_pictures.h"

#include <algorithm>

#include "app/settings.h"
#include "engine/dcim_list.h"
#include "engine/job_context.h"
#include "engine/rotation.h"
#include "naming/embedded_preview.h"
#include "naming/lists.h"
#include "platform/memory_return.h"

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

}  // namespace

void JobPictures::Start(const CDcimList& list, const JobSettings& s, const JobContext& context) {
    PictureNeeds& needs = m_needs;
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
        bool preview = false;  // a RAW or HEIF file: the picture it carries
    };
    const int n = list.GetCount();
    std::vector<bool> wanted(static_cast<std::size_t>(n));
    std::vector<Source> sources(static_cast<std::size_t>(n));
    PoolMemory memory;
    memory.bytes.resize(static_cast<std::size_t>(n));
    memory.limit = kPreparationMemory;
    for (int k = 0; k < n; ++k) {
        const DcimFile& f = list.GetAt(k);
        if (f.kind == kKindPicture && MayHaveEmbeddedPreview(f.src_name)) {
            wanted[static_cast<std::size_t>(k)] = true;
            m_previews.insert(k);
            // Only the preview is decoded.
            memory.bytes[static_cast<std::size_t>(k)] = PreparationBytes(0);
            sources[static_cast<std::size_t>(k)] = {f.src_dir + f.src_name, 0, true};
            continue;
        }
        if (f.kind != kKindJpeg) continue;
        wanted[static_cast<std::size_t>(k)] = true;
        memory.bytes[static_cast<std::size_t>(k)] =
            PreparationBytes(static_cast<std::uint64_t>(std::max(0.0, f.size)));
        // Prepared as the copy will stand once turned; the loop makes them again from the
        // copy in the rare case that the turn fails.
        sources[static_cast<std::size_t>(k)] = {
            f.src_dir + f.src_name, RequestedTurn(RotationRequestOf(s, context.program_folder, f)),
            false};
    }
    const int threads = context.prep_threads > 0 ? context.prep_threads : PreparationThreads();
    // Each thread reads whole files: what it frees must not stay with it.
    ReturnLargeBlocksToTheSystem(std::size_t{1} << 20);
    m_pool.emplace(
        std::move(wanted),
        [sources = std::move(sources), needs](int k, std::vector<std::uint8_t>& buffer) {
            const Source& source = sources[static_cast<std::size_t>(k)];
            if (source.preview) return PreparePreviewPictures(source.path, needs);
            return PreparePicturesFromFile(source.path, needs, source.turn, buffer);
        },
        // Files ahead are bounded by the memory they take, the window only keeps the results
        // that wait for the loop few.
        threads, 4 * threads, context.cancel, std::move(memory));
}

void JobPictures::Reach(int index) {
    if (m_pool) m_pool->Reach(index);
}

PreparedPictures JobPictures::Take(int index, const std::string& copy, int turn) {
    // Nothing shown and no thumbnail: the copy need not be read at all.
    if (!m_needs.Any()) return {};
    std::optional<PreparedPictures> prepared;
    if (m_pool) prepared = m_pool->Take(index);
    if (prepared && prepared->read && prepared->turn == turn) return std::move(*prepared);
    if (m_previews.count(index) != 0) return PreparePreviewPictures(copy, m_needs);
    return PreparePicturesFromFile(copy, m_needs, 0, m_buffer);
}

}  // namespace tavio
