#include "platform/dynamic_library.h"

#include <dlfcn.h>

#include <utility>

namespace tavio {

DynamicLibrary::~DynamicLibrary() {
    Close();
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

DynamicLibrary DynamicLibrary::Open(const std::filesystem::path& path, std::string* error) {
    DynamicLibrary lib;
    // A name without a slash would make dlopen search the library path; always pass a path.
    std::filesystem::path exact = path;
    if (!exact.has_parent_path()) exact = std::filesystem::path(".") / exact;
    dlerror();
    lib.handle_ = dlopen(exact.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib.handle_ && error) {
        const char* why = dlerror();
        *error = why ? why : "cannot open " + exact.string();
    }
    return lib;
}

const void* DynamicLibrary::Symbol(const char* name) const {
    if (!handle_) return nullptr;
    return dlsym(handle_, name);
}

void DynamicLibrary::Close() {
    if (handle_) dlclose(std::exchange(handle_, nullptr));
}

}  // namespace tavio
