#include "main_window_fixture.h"

#include <filesystem>
#include <fstream>

namespace tavio::test {

// Creates the settings file's folder when missing, then replaces the file's whole content with
// `ini`.
void MainWindowFixture::WriteSettings(const std::string& ini) {
    std::filesystem::create_directories(std::filesystem::path(SettingsFile()).parent_path());
    std::ofstream(SettingsFile(), std::ios::binary) << ini;
}

}  // namespace tavio::test
