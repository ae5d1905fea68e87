#include "imaging/picture.h"

#include <vector>

#include "platform/replace_file.h"

namespace tavio {

bool Picture::Encode(jpeg::EncodedJpeg* out) {
    if (!IsValid()) {
        m_error = "no picture to save";
        return false;
    }
    std::vector<jpeg::MarkerRef> refs;
    refs.reserve(m_markers.size());
    for (const JpegMarker& m : m_markers) {
        refs.push_back({m.code, m.data.data(), static_cast<unsigned>(m.data.size())});
    }
    jpeg::EncodeRequest request;
    request.pixels = m_pixels.data();
    request.width = m_width;
    request.height = m_height;
    request.channels = m_channels;
    request.quality = m_quality;
    request.subsampling = m_subsampling;
    request.progressive = m_progressive;
    request.markers = refs.data();
    request.marker_count = refs.size();
    return jpeg::Encode(request, out, &m_error);
}

bool Picture::Save(const std::string& path, bool durable, Disk& disk) {
    jpeg::EncodedJpeg encoded;
    if (!Encode(&encoded)) return false;
    return ReplaceFileContents(path, encoded.data, encoded.size, durable, &m_error, disk);
}
}  // namespace tavio
