#include "imaging/jpeg_codec.h"

#include <algorithm>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <jpeglib.h>
// jpeglib.h must come first.
#include <jerror.h>

namespace tavio::jpeg {

namespace {

// Memory libjpeg may take for one decode beside a whole-image coefficient buffer: tables and
// the strips of rows it works on, a few megabytes even for the widest picture.
constexpr std::uint64_t kWorkingMemory = std::uint64_t{32} << 20;

// The coefficient buffers of whole pictures (progressive and multi-scan files keep every block
// of the picture until the last scan, even for a scaled decode), shared by every decode of the
// process: a decode that would take the total past the limit waits for others to give theirs
// back, so any number of preparation threads stays within it.
class WholeImageMemory {
public:
    void Take(std::uint64_t bytes) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_freed.wait(lock, [&] { return m_used + bytes <= kWholeImageMemory; });
        m_used += bytes;
    }
    void Give(std::uint64_t bytes) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_used -= bytes;
        }
        m_freed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_freed;
    std::uint64_t m_used = 0;
};

WholeImageMemory& SharedWholeImageMemory() {
    static WholeImageMemory memory;
    return memory;
}

// Takes the shared memory for a decode; a plain call, so that DecodeC holds no lock object.
void TakeWholeImageMemory(std::uint64_t bytes) {
    SharedWholeImageMemory().Take(bytes);
}

// The bytes of the coefficient buffer a file needs, 0 when it is decoded strip by strip
// (a sequential file whose first scan holds every component). Valid after the header is read.
std::uint64_t WholeImageBytes(const jpeg_decompress_struct& cinfo) {
    if (!cinfo.progressive_mode && cinfo.comps_in_scan >= cinfo.num_components) return 0;
    std::uint64_t bytes = 0;
    for (int i = 0; i < cinfo.num_components; ++i) {
        const jpeg_component_info& c = cinfo.comp_info[i];
        const std::uint64_t h = std::max(1, c.h_samp_factor), v = std::max(1, c.v_samp_factor);
        const std::uint64_t w = (std::uint64_t{c.width_in_blocks} + h - 1) / h * h;
        const std::uint64_t rows = (std::uint64_t{c.height_in_blocks} + v - 1) / v * v;
        bytes += w * rows * sizeof(JBLOCK);
    }
    return bytes;
}

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings are ignored, except running out of data: a cut-off file is not a picture.
void OnMessage(j_common_ptr cinfo, int level) {
    if (level == -1 && cinfo->err->msg_code == JWRN_JPEG_EOF) OnError(cinfo);
}

void InitErrors(ErrorManager* err) {
    jpeg_std_error(&err->pub);
    err->pub.error_exit = OnError;
    err->pub.emit_message = OnMessage;
    err->message[0] = '\0';
}

inline std::uint8_t Mul255(unsigned a, unsigned b) {
    unsigned t = a * b + 128;
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

// Adobe writers store CMYK inverted; others store it plain.
void CmykToRgb(const JSAMPLE* in, std::uint8_t* out, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, in += 4, out += 3) {
        unsigned c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[0] = Mul255(c, k);
        out[1] = Mul255(m, k);
        out[2] = Mul255(y, k);
    }
}

// Holds the setjmp point; owns nothing with a destructor. Answers false with err->message set.
// `*taken` is the shared whole-image memory taken, for the caller to give back on every path.
bool DecodeC(const std::uint8_t* data, std::size_t size, bool keep_markers, DecodeSink* sink,
             DecodeInfo* info, ErrorManager* err, std::uint64_t* taken) {
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = &err->pub;
    if (setjmp(err->jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (keep_markers) {
        jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
        jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
        jpeg_save_markers(&cinfo, JPEG_COM, 0xFFFF);
    }
    jpeg_read_header(&cinfo, TRUE);
    info->full_width = static_cast<int>(cinfo.image_width);
    info->full_height = static_cast<int>(cinfo.image_height);
    info->progressive = cinfo.progressive_mode != 0;
    // Refused before anything the size asks for is allocated: a 579-byte file declaring
    // 24001 x 31423 pixels made libjpeg take 2.2 GB even for an eighth-scale decode.
    if (std::uint64_t{cinfo.image_width} * cinfo.image_height > kMaxPixels) {
        std::snprintf(err->message, sizeof err->message,
                      "declares %ux%u pixels, more than any camera writes", cinfo.image_width,
                      cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const std::uint64_t whole = WholeImageBytes(cinfo);
    if (whole > kWholeImageMemory) {
        std::snprintf(err->message, sizeof err->message,
                      "needs %llu MB to decode its %ux%u pixels, more than the %llu MB allowed",
                      static_cast<unsigned long long>(whole >> 20), cinfo.image_width,
                      cinfo.image_height, static_cast<unsigned long long>(kWholeImageMemory >> 20));
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (whole > 0) {
        TakeWholeImageMemory(whole);
        *taken = whole;
    }
    // libjpeg has no backing store here: what does not fit is an error, not a larger heap.
    cinfo.mem->max_memory_to_use = static_cast<long>(whole + kWorkingMemory);

    int denom = sink->ChooseScale(info->full_width, info->full_height);
    cinfo.scale_num = 1;
    cinfo.scale_denom = (denom == 2 || denom == 4 || denom == 8) ? denom : 1;

    bool cmyk = false;
    switch (cinfo.jpeg_color_space) {
        case JCS_GRAYSCALE:
            cinfo.out_color_space = JCS_GRAYSCALE;
            break;
        case JCS_CMYK:
        case JCS_YCCK:
            cinfo.out_color_space = JCS_CMYK;
            cmyk = true;
            break;
        default:
            cinfo.out_color_space = JCS_RGB;
            break;
    }
    jpeg_start_decompress(&cinfo);
    const int channels = cmyk ? 3 : cinfo.output_components;
    const JDIMENSION width = cinfo.output_width;
    const std::size_t stride = static_cast<std::size_t>(width) * channels;
    std::uint8_t* pixels =
        sink->Acquire(static_cast<int>(width), static_cast<int>(cinfo.output_height), channels);
    if (pixels == nullptr) {
        std::snprintf(err->message, sizeof err->message, "not enough memory for %ux%u pixels",
                      width, cinfo.output_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (cmyk) {
        const bool inverted = cinfo.saw_Adobe_marker != 0;
        JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                    JPOOL_IMAGE, width * 4, 1);
        while (cinfo.output_scanline < cinfo.output_height) {
            std::uint8_t* dst = pixels + stride * cinfo.output_scanline;
            jpeg_read_scanlines(&cinfo, row, 1);
            CmykToRgb(row[0], dst, width, inverted);
        }
    } else {
        JSAMPROW rows[16];
        while (cinfo.output_scanline < cinfo.output_height) {
            JDIMENSION left = cinfo.output_height - cinfo.output_scanline;
            JDIMENSION n = left < 16 ? left : 16;
            for (JDIMENSION i = 0; i < n; ++i)
                rows[i] = pixels + stride * (cinfo.output_scanline + i);
            jpeg_read_scanlines(&cinfo, rows, n);
        }
    }
    if (keep_markers) {
        for (jpeg_saved_marker_ptr m = cinfo.marker_list; m != nullptr; m = m->next) {
            sink->OnMarker(m->marker, m->data, m->data_length);
        }
    }
    info->width = static_cast<int>(width);
    info->height = static_cast<int>(cinfo.output_height);
    info->channels = channels;
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

bool EncodeC(const EncodeRequest* req, unsigned char** out, unsigned long* out_size,
             ErrorManager* err) {
    jpeg_compress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = &err->pub;
    if (setjmp(err->jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, out, out_size);
    cinfo.image_width = static_cast<JDIMENSION>(req->width);
    cinfo.image_height = static_cast<JDIMENSION>(req->height);
    cinfo.input_components = req->channels;
    cinfo.in_color_space = req->channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, req->quality, TRUE);
    if (req->channels == 3) {
        int h = req->subsampling == Subsampling::k444 ? 1 : 2;
        int v = req->subsampling == Subsampling::k420 ? 2 : 1;
        cinfo.comp_info[0].h_samp_factor = h;
        cinfo.comp_info[0].v_samp_factor = v;
        cinfo.comp_info[1].h_samp_factor = cinfo.comp_info[1].v_samp_factor = 1;
        cinfo.comp_info[2].h_samp_factor = cinfo.comp_info[2].v_samp_factor = 1;
    }
    if (req->progressive) jpeg_simple_progression(&cinfo);
    for (std::size_t i = 0; i < req->marker_count; ++i) {
        // An Exif file must not start with a JFIF header as well.
        if (req->markers[i].code == JPEG_APP0 + 1) cinfo.write_JFIF_header = FALSE;
    }
    jpeg_start_compress(&cinfo, TRUE);
    for (std::size_t i = 0; i < req->marker_count; ++i) {
        jpeg_write_marker(&cinfo, req->markers[i].code, req->markers[i].data, req->markers[i].size);
    }
    const std::size_t stride = static_cast<std::size_t>(req->width) * req->channels;
    JSAMPROW rows[16];
    while (cinfo.next_scanline < cinfo.image_height) {
        JDIMENSION left = cinfo.image_height - cinfo.next_scanline;
        JDIMENSION n = left < 16 ? left : 16;
        for (JDIMENSION i = 0; i < n; ++i) {
            rows[i] = const_cast<JSAMPROW>(req->pixels + stride * (cinfo.next_scanline + i));
        }
        jpeg_write_scanlines(&cinfo, rows, n);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

bool Decode(const std::uint8_t* data, std::size_t size, const DecodeOptions& options,
            DecodeSink* sink, DecodeInfo* info, std::string* error) {
    if (data == nullptr || size < 4 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) {
        if (error) *error = "not a JPEG file";
        return false;
    }
    ErrorManager err;
    InitErrors(&err);
    *info = DecodeInfo{};
    std::uint64_t taken = 0;
    const bool ok = DecodeC(data, size, options.keep_markers, sink, info, &err, &taken);
    if (taken > 0) SharedWholeImageMemory().Give(taken);
    if (ok) return true;
    if (error) *error = err.message;
    return false;
}

EncodedJpeg::~EncodedJpeg() {
    std::free(data);
}

bool Encode(const EncodeRequest& request, EncodedJpeg* out, std::string* error) {
    if (request.pixels == nullptr || request.width <= 0 || request.height <= 0 ||
        request.width > JPEG_MAX_DIMENSION || request.height > JPEG_MAX_DIMENSION ||
        (request.channels != 1 && request.channels != 3)) {
        if (error) *error = "no picture to encode";
        return false;
    }
    for (std::size_t i = 0; i < request.marker_count; ++i) {
        if (request.markers[i].size > 65533) {
            if (error) *error = "metadata segment too large";
            return false;
        }
    }
    ErrorManager err;
    InitErrors(&err);
    std::free(out->data);
    out->data = nullptr;
    out->size = 0;
    if (EncodeC(&request, &out->data, &out->size, &err)) return true;
    if (error) *error = err.message;
    return false;
}

}  // namespace tavio::jpeg
