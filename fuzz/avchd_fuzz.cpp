// libFuzzer target: the AVCHD stream's MDPM date over hostile transport packets.
#include <cstddef>
#include <cstdint>

#include "naming/avchd_date.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tavio::MemoryByteSource source(data, size);
    if (const auto date = tavio::ReadAvchdDate(source)) {
        const auto& f = date->fields;
        if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31 || f.hour > 23 ||
            f.minute > 59 || f.second > 59) {
            __builtin_trap();
        }
        if (date->offset_seconds < -16 * 3600 || date->offset_seconds > 16 * 3600) __builtin_trap();
        tavio::ToShotTime(*date);
    }
    return 0;
}
