#include "platform/dynamic_library.h"

#include <dlfcn.h>

#include <utility>

namespace tavio {

DynamicLibrary::~DynamicLibrary() {
    Close();
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    if (this != &other) {
        Close();
        m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
}

DynamicLibrary DynamicLibrary::Open(const std::filesystem::path& path, std::string* error) {
    DynamicLibrary lib;
    // A name without a slash would make dlopen search the library path; always pass a path.
    std::filesystem::path exact = path;
    if (!exact.has_parent_path()) exact = std::filesystem::path(".") / exact;
    dlerror();
    lib.m_handle = dlopen(exact.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib.m_handle && error) {
        const char* why = dlerror();
        *error = why ? why : "cannot open " + exact.string();
    }
    return lib;
}

const void* DynamicLibrary::Symbol(const char* name) const {
    if (!m_handle) return nullptr;
    return dlsym(m_handle, name);
}

void DynamicLibrary::Close() {
    if (m_handle) dlclose(std::exchange(m_handle, nullptr));
}

}  // namespace tavio
