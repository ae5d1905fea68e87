#pragma once

#include <filesystem>
#include <string>

namespace tavio {

// A shared library opened from an exact path, closed when the object goes. Move-only.
class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Opens the library at `path` (never searched for on the library path). On failure the
    // answer is not open and `error`, when given, says why.
    static DynamicLibrary Open(const std::filesystem::path& path, std::string* error = nullptr);

    bool IsOpen() const { return m_handle != nullptr; }
    // Address of an exported symbol, or nullptr when the library has none of that name.
    const void* Symbol(const char* name) const;
    void Close();

private:
    void* m_handle = nullptr;
};

}  // namespace tavio
