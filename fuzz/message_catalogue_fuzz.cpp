// libFuzzer target: the message catalogue reader on arbitrary bytes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/message_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto catalogue =
        tavio::MessageCatalogue::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (catalogue) (void)catalogue->Translate("No space left on device");
    return 0;
}
