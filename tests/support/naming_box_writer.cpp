#include "support/naming_box_writer.h"

#include "naming/iso_media.h"
#include "platform/local_time.h"

namespace tavio::test {

Bytes Be16(std::uint16_t v) {
    return {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

Bytes Be32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

Bytes Be64(std::uint64_t v) {
    return Cat({Be32(static_cast<std::uint32_t>(v >> 32)), Be32(static_cast<std::uint32_t>(v))});
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Box(std::string_view type, const Bytes& body) {
    return Cat(
        {Be32(static_cast<std::uint32_t>(8 + body.size())), TextBytes(type.substr(0, 4)), body});
}

Bytes FullBox(std::string_view type, std::uint8_t version, const Bytes& body) {
    return Box(type, Cat({Bytes{version, 0, 0, 0}, body}));
}

Bytes MovieHeader(std::uint64_t created, std::uint32_t seconds, std::uint8_t version) {
    const std::uint32_t scale = 600;
    Bytes times =
        version == 1
            ? Cat({Be64(created), Be64(created), Be32(scale), Be64(std::uint64_t{seconds} * scale)})
            : Cat({Be32(static_cast<std::uint32_t>(created)),
                   Be32(static_cast<std::uint32_t>(created)), Be32(scale), Be32(seconds * scale)});
    return FullBox("mvhd", version, Cat({times, Bytes(80, 0)}));
}

Bytes MetadataKey(std::string_view key, std::string_view value) {
    const Bytes hdlr = FullBox("hdlr", 0, Cat({Be32(0), TextBytes("mdta"), Bytes(13, 0)}));
    const Bytes keys = FullBox("keys", 0,
                               Cat({Be32(1), Be32(static_cast<std::uint32_t>(8 + key.size())),
                                    TextBytes("mdta"), TextBytes(key)}));
    const Bytes data = Box("data", Cat({Be32(1), Be32(0), TextBytes(value)}));
    const Bytes item = Cat({Be32(static_cast<std::uint32_t>(8 + data.size())), Be32(1), data});
    return Box("meta", Cat({hdlr, keys, Box("ilst", item)}));
}

Bytes UserDataText(std::string_view type, std::string_view text) {
    return Box("udta", Box(type, Cat({Be16(static_cast<std::uint16_t>(text.size())), Be16(0x55C4),
                                      TextBytes(text)})));
}

Bytes UserDataXmp(std::string_view create_date) {
    const std::string packet =
        "<?xpacket begin=\"\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF><rdf:Description "
        "xmp:CreatorTool=\"cam\" xmp:CreateDate=\"" +
        std::string(create_date) + "\"/></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
    return Box("udta", Box("XMP_", TextBytes(packet)));
}

Bytes Movie(std::initializer_list<Bytes> moov_children) {
    const Bytes ftyp = Box("ftyp", Cat({TextBytes("qt  "), Be32(0), TextBytes("qt  ")}));
    return Cat({ftyp, Box("mdat", Bytes(64, 0x11)), Box("moov", Cat(moov_children))});
}

Bytes HeicWithExif(const Bytes& tiff) {
    const Bytes ftyp = Box("ftyp", Cat({TextBytes("heic"), Be32(0), TextBytes("mif1heic")}));
    const Bytes item = Cat({Be32(6), TextBytes(std::string_view("Exif\0\0", 6)), tiff});
    const Bytes hdlr = FullBox("hdlr", 0, Cat({Be32(0), TextBytes("pict"), Bytes(13, 0)}));
    const Bytes iinf = FullBox(
        "iinf", 0,
        Cat({Be16(2), FullBox("infe", 2, Cat({Be16(1), Be16(0), TextBytes("hvc1"), Bytes{0}})),
             FullBox("infe", 2, Cat({Be16(2), Be16(0), TextBytes("Exif"), Bytes{0}}))}));
    // Item 2 (Exif) lies after the metadata box and 40 bytes of picture data; its offset is
    // known once the metadata box's size is.
    const auto iloc = [&](std::uint32_t offset) {
        return FullBox("iloc", 0,
                       Cat({Bytes{0x44, 0x00}, Be16(1), Be16(2), Be16(0), Be16(1), Be32(offset),
                            Be32(static_cast<std::uint32_t>(item.size()))}));
    };
    const std::size_t meta_size = 12 + hdlr.size() + iinf.size() + iloc(0).size();
    const Bytes media = Box("mdat", Cat({Bytes(40, 0x22), item}));
    const std::uint32_t offset = static_cast<std::uint32_t>(ftyp.size() + meta_size + 8 + 40);
    const Bytes meta = FullBox("meta", 0, Cat({hdlr, iinf, iloc(offset)}));
    return Cat({ftyp, meta, media});
}

std::uint64_t Seconds1904(int year, int month, int day, int hour, int minute, int second) {
    return static_cast<std::uint64_t>(
        *FromUtcTime(CalendarTime(year, month, day, hour, minute, second)) +
        kSecondsFrom1904To1970);
}

}  // namespace tavio::test
