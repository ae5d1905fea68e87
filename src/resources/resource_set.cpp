#include "resources/resource_set.h"

namespace tavio {

std::string_view ResourceSet::LayoutName() const {
    return m_table->layout_name ? m_table->layout_name : "";
}

bool ResourceSet::TextsAreJapanese() const {
    for (int i = 0; i < m_table->version_info_count; ++i) {
        const TavioVersionEntry& e = m_table->version_info[i];
        if (e.key && e.value && std::string_view(e.key) == "Language")
            return std::string_view(e.value) == "ja";
    }
    return true;
}

const TavioDialog* ResourceSet::FindDialog(int id) const {
    for (int i = 0; i < m_table->dialog_count; ++i)
        if (m_table->dialogs[i].id == id) return &m_table->dialogs[i];
    return nullptr;
}

const TavioImage* ResourceSet::FindImage(int id) const {
    for (int i = 0; i < m_table->image_count; ++i)
        if (m_table->images[i].id == id) return &m_table->images[i];
    return nullptr;
}

const char* ResourceSet::FindString(int id) const {
    for (int i = 0; i < m_table->string_count; ++i)
        if (m_table->strings[i].id == id) return m_table->strings[i].text;
    return nullptr;
}

std::string ResourceSet::String(int id) const {
    const char* s = FindString(id);
    return s ? std::string(s) : std::string();
}

std::vector<std::string> ResourceSet::ListItems(int dialogId, int controlId) const {
    std::vector<std::string> items;
    for (int i = 0; i < m_table->dialog_init_count; ++i) {
        const TavioDialogInit& init = m_table->dialog_inits[i];
        if (init.dialog_id != dialogId || init.control_id != controlId) continue;
        for (int k = 0; k < init.item_count; ++k)
            items.emplace_back(init.items[k]);
    }
    return items;
}

const TavioControl* FindControl(const TavioDialog& dialog, int id) {
    for (int i = 0; i < dialog.control_count; ++i)
        if (dialog.controls[i].id == id) return &dialog.controls[i];
    return nullptr;
}

namespace {

template <typename T>
bool ValidArray(const T* p, int32_t count) {
    return count >= 0 && (count == 0 || p != nullptr);
}

}  // namespace

bool ValidateResourceTable(const TavioResourceTable* t, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (!t) return fail("no resource table");
    if (t->magic != TAVIO_RESOURCE_MAGIC) return fail("not a Tavio resource table");
    if (t->version != TAVIO_RESOURCE_VERSION || t->table_size != sizeof(TavioResourceTable))
        return fail("resource table of another version");
    if (!ValidArray(t->dialogs, t->dialog_count) || !ValidArray(t->strings, t->string_count) ||
        !ValidArray(t->dialog_inits, t->dialog_init_count) ||
        !ValidArray(t->images, t->image_count) ||
        !ValidArray(t->accelerators, t->accelerator_count) || !ValidArray(t->menu, t->menu_count) ||
        !ValidArray(t->version_info, t->version_info_count))
        return fail("resource table with bad counts");
    for (int i = 0; i < t->dialog_count; ++i) {
        const TavioDialog& d = t->dialogs[i];
        if (!d.title || !d.font_family || !ValidArray(d.controls, d.control_count))
            return fail("dialog without title, font or controls");
        for (int k = 0; k < d.control_count; ++k)
            if (!d.controls[k].text) return fail("control without text");
    }
    for (int i = 0; i < t->string_count; ++i)
        if (!t->strings[i].text) return fail("string without text");
    for (int i = 0; i < t->dialog_init_count; ++i) {
        const TavioDialogInit& init = t->dialog_inits[i];
        if (!ValidArray(init.items, init.item_count)) return fail("list items with bad count");
        for (int k = 0; k < init.item_count; ++k)
            if (!init.items[k]) return fail("list item without text");
    }
    for (int i = 0; i < t->image_count; ++i) {
        const TavioImage& im = t->images[i];
        if (im.width <= 0 || im.height <= 0 || im.width > 4096 || im.height > 4096 || !im.pixels ||
            !im.palette || im.palette_size != 256)
            return fail("picture with bad size or palette");
    }
    return true;
}

}  // namespace tavio
