#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dynamic_library.h"
#include "resources/resource_data.h"
#include "resources/resource_set.h"

namespace tavio {

// The small-layout library as built, opened straight from the build tree.
struct SmallLibrary {
    DynamicLibrary library;
    const TavioResourceTable* table = nullptr;
    std::string error;

    static std::filesystem::path Path() { return TAVIO_SMALL_LIBRARY; }
    bool Open();
    ResourceSet Set() const { return ResourceSet(*table); }
};

// What a shared object's dynamic section says about it.
struct DynamicSymbols {
    std::vector<std::string> definedObjects;    // exported data
    std::vector<std::string> definedFunctions;  // exported code (including ifuncs)
    std::vector<std::string> undefined;         // symbols it needs from elsewhere
    int neededLibraries = 0;                    // DT_NEEDED entries
    bool initOrFini = false;                    // DT_INIT/FINI(_ARRAY): code run on load
};

// Reads the dynamic symbol table of a 64-bit little-endian ELF file.
bool ReadDynamicSymbols(const std::filesystem::path& path, DynamicSymbols* out, std::string* error);

}  // namespace tavio
