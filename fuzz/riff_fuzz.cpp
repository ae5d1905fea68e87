// libFuzzer target: the AVI chunk walk and the date texts it finds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "naming/date_text.h"
#include "naming/riff_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tavio::MemoryByteSource source(data, size);
    const std::string date = tavio::ReadRiffDate(source);
    if (date.size() > size || date.find('\0') != std::string::npos) __builtin_trap();
    auto parsed = tavio::ParseCtimeText(date);
    if (!parsed) parsed = tavio::ParseDateText(date);
    if (parsed) {
        const auto& f = parsed->fields;
        if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31 || f.year < 1971) {
            __builtin_trap();
        }
        tavio::ToShotTime(*parsed);
    }
    return 0;
}
