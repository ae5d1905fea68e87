#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "resources/resource_data.h"

namespace tavio {

// Read access to one resource set. Lookups answer nullptr or empty for what the set lacks:
// a set is never completed from another one.
class ResourceSet {
public:
    explicit ResourceSet(const TavioResourceTable& table) : m_table(&table) {}

    const TavioResourceTable& Table() const { return *m_table; }
    std::string_view LayoutName() const;
    // Whether the texts are Japanese: a set names another language in its version entry
    // "Language".
    bool TextsAreJapanese() const;

    const TavioDialog* FindDialog(int id) const;
    const TavioImage* FindImage(int id) const;
    // The string of that number, or nullptr when the set has none.
    const char* FindString(int id) const;
    // The string of that number, empty when missing.
    std::string String(int id) const;
    // Items that dialog `dialogId` puts into its list `controlId` when it opens.
    std::vector<std::string> ListItems(int dialogId, int controlId) const;

private:
    const TavioResourceTable* m_table;
};

// The first control of that number in a dialog, or nullptr.
const TavioControl* FindControl(const TavioDialog& dialog, int id);

// Checks that a table read from a library is one this program understands and that its
// counts and pointers are coherent. On failure `error` says why.
bool ValidateResourceTable(const TavioResourceTable* table, std::string* error);

}  // namespace tavio
