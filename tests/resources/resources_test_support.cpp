#include "resources_test_support.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tavio {

bool SmallLibrary::Open() {
    library = DynamicLibrary::Open(Path(), &error);
    if (!library.IsOpen()) return false;
    table = static_cast<const TavioResourceTable*>(library.Symbol(TAVIO_RESOURCE_SYMBOL));
    if (!table) {
        error = "no resource table in " + Path().string();
        return false;
    }
    return ValidateResourceTable(table, &error);
}

namespace {

// The few ELF64 fields needed here, read by offset so the test owns no system header.
template <typename T>
bool Read(const std::vector<char>& f, uint64_t at, T* v) {
    if (at > f.size() || f.size() - at < sizeof(T)) return false;
    std::memcpy(v, f.data() + at, sizeof(T));
    return true;
}

constexpr uint32_t kShtDynsym = 11, kShtDynamic = 6;
constexpr int64_t kDtNeeded = 1, kDtInit = 12, kDtFini = 13, kDtInitArray = 25, kDtFiniArray = 26;
constexpr uint8_t kSttObject = 1, kSttFunc = 2, kSttGnuIfunc = 10;

}  // namespace

bool ReadDynamicSymbols(const std::filesystem::path& path, DynamicSymbols* out,
                        std::string* error) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto fail = [&](const char* why) {
        *error = path.string() + ": " + why;
        return false;
    };
    if (f.size() < 64 || std::memcmp(f.data(),
                                     "\x7F"
                                     "ELF",
                                     4) != 0)
        return fail("not an ELF file");
    if (f[4] != 2 || f[5] != 1) return fail("not a 64-bit little-endian ELF file");
    uint64_t shoff = 0;
    uint16_t shentsize = 0, shnum = 0;
    if (!Read(f, 0x28, &shoff) || !Read(f, 0x3A, &shentsize) || !Read(f, 0x3C, &shnum))
        return fail("truncated header");
    auto section = [&](uint32_t i, uint32_t* type, uint64_t* offset, uint64_t* size, uint32_t* link,
                       uint64_t* entsize) {
        const uint64_t at = shoff + uint64_t(i) * shentsize;
        return Read(f, at + 4, type) && Read(f, at + 0x18, offset) && Read(f, at + 0x20, size) &&
               Read(f, at + 0x28, link) && Read(f, at + 0x38, entsize);
    };
    bool sawSymbols = false;
    for (uint32_t i = 0; i < shnum; ++i) {
        uint32_t type, link;
        uint64_t offset, size, entsize;
        if (!section(i, &type, &offset, &size, &link, &entsize)) return fail("bad section");
        if (type == kShtDynamic) {
            for (uint64_t at = offset; at + 16 <= offset + size; at += 16) {
                int64_t tag;
                if (!Read(f, at, &tag)) return fail("bad dynamic section");
                if (tag == kDtNeeded) ++out->neededLibraries;
                if (tag == kDtInit || tag == kDtFini || tag == kDtInitArray || tag == kDtFiniArray)
                    out->initOrFini = true;
            }
        }
        if (type != kShtDynsym) continue;
        sawSymbols = true;
        uint32_t strType, strLink;
        uint64_t strOffset, strSize, strEnt;
        if (entsize != 24 || !section(link, &strType, &strOffset, &strSize, &strLink, &strEnt))
            return fail("bad symbol table");
        for (uint64_t at = offset + 24; at + 24 <= offset + size; at += 24) {  // 0 is null
            uint32_t name;
            uint8_t info;
            uint16_t shndx;
            if (!Read(f, at, &name) || !Read(f, at + 4, &info) || !Read(f, at + 6, &shndx))
                return fail("bad symbol");
            if (name >= strSize || strOffset + name >= f.size()) return fail("bad symbol name");
            const char* start = f.data() + strOffset + name;
            std::string symbol(start, strnlen(start, f.size() - (strOffset + name)));
            const uint8_t kind = info & 0xF;
            if (shndx == 0) {
                out->undefined.push_back(symbol);
            } else if (kind == kSttFunc || kind == kSttGnuIfunc) {
                out->definedFunctions.push_back(symbol);
            } else if (kind == kSttObject) {
                out->definedObjects.push_back(symbol);
            }
        }
    }
    if (!sawSymbols) return fail("no dynamic symbol table");
    return true;
}

}  // namespace tavio
