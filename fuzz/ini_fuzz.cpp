// Feeds arbitrary bytes to the Tavio.ini reader and writer and checks what must always hold.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/ini_file.h"
#include "app/settings.h"
#include "naming/lists.h"
#include "platform/text_encoding.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace tavio;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Decoding: whatever code page 932 yields is well-formed UTF-8.
    if (auto decoded = Cp932ToUtf8(bytes)) Check(IsValidUtf8(*decoded));
    const std::string text = ToUtf8FromUtf8OrCp932(bytes);

    // Reading leaves the text as it was.
    IniDocument doc = IniDocument::Parse(text);
    Check(doc.Text() == text);
    JobSettings loaded = LoadSettingsFromText(text, JobSettings{});
    (void)loaded;
    (void)ParseIniUInt32(text);

    // A written value reads back (line breaks dropped, white space trimmed as Tavio trims it)
    // and other sections
    // keep their values; the first line of the input doubles as the value.
    std::string value(text.substr(0, text.find('\n')).substr(0, 64));
    const auto other_before = doc.Get("ProgramData2", "bMiniSize");
    doc.Set("ProgramData", "naming", value);
    doc.Set("ProgramData", "m_last_exec", "-5");
    const IniDocument again = IniDocument::Parse(doc.Text());
    std::string expected;
    for (char c : value) {
        if (c != '\r' && c != '\n') expected += c;
    }
    Check(again.Get("ProgramData", "naming") == std::string(Trim(expected)));
    Check(again.Get("ProgramData", "m_last_exec") == "-5");
    Check(again.Get("ProgramData2", "bMiniSize") == other_before);
    Check(LoadSettingsFromText(doc.Text(), JobSettings{}).m_last_exec == 4294967291);
    return 0;
}
