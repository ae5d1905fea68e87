#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/picture_pool.h"
#include "engine/picture_prep.h"

namespace tavio {

class CDcimList;
struct JobContext;
struct JobSettings;

// The pictures a job shows and writes of its copied JPEGs (and of the RAW and HEIF files, from
// the pictures they carry): what they are made for, and those of the files ahead, prepared on
// other threads from the sources.
class JobPictures {
public:
    // Starts preparing the pictures of the list's JPEGs for the files the loop reaches next,
    // each as its copy will stand once turned.
    void Start(const CDcimList& list, const JobSettings& settings, const JobContext& context);
    const PictureNeeds& Needs() const { return m_needs; }
    // The loop has reached file `index`.
    void Reach(int index);
    // The pictures of file `index` for its copy at `copy`, which stands turned by `turn`. They
    // were prepared ahead from the source, assuming the turn succeeds; when it did not, or the
    // source could not be read, they are made from the copy as it is now.
    PreparedPictures Take(int index, const std::string& copy, int turn);
    // Stops the preparation: a cancel leaves the files not reached unprepared.
    void Stop() { m_pool.reset(); }

private:
    PictureNeeds m_needs;
    std::optional<PicturePool> m_pool;
    std::set<int> m_previews;            // the files whose picture is the one a RAW or HEIF carries
    std::vector<std::uint8_t> m_buffer;  // for pictures made from a copy
};

}  // namespace tavio
