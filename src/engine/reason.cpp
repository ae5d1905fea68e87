#include "engine/reason.h"

#include <ostream>
#include <utility>

#include "platform/error_text.h"
#include "resources/format_text.h"
#include "resources/own_texts.h"
#include "resources/resource_library.h"

namespace tavio {

Reason Reason::Given(std::string text) {
    Reason r;
    r.m_given = std::move(text);
    return r;
}

Reason Reason::Own(int id, std::vector<Reason> values) {
    Reason r;
    r.m_id = id;
    r.m_values = std::move(values);
    return r;
}

Reason Reason::SystemError(int error) {
    Reason r;
    r.m_error = error;
    return r;
}

Reason Reason::Said(std::string text) {
    for (int id = kOwnTextFirst; id <= kOwnTextLast; ++id)
        if (!text.empty() && text == EnglishOwnText(id)) return Own(id);
    return Given(std::move(text));
}

std::string Reason::Render(const std::function<std::string(int id)>& own,
                           const std::function<std::string(int error)>& systemText) const {
    if (m_error != 0) return systemText ? systemText(m_error) : SystemErrorText(m_error);
    if (m_id == 0) return m_given;
    std::vector<TextArg> values;
    values.reserve(m_values.size());
    for (const Reason& value : m_values)
        values.emplace_back(value.Render(own, systemText));
    return FormatText(own(m_id), values);
}

std::string Reason::English() const {
    return Render([](int id) { return std::string(EnglishOwnText(id)); }, {});
}

std::string Reason::In(const TextTable& texts,
                       const std::function<std::string(int error)>& systemText) const {
    // A set made before a text was added lacks it: English says more than an empty reason.
    return Render(
        [&texts](int id) {
            const std::string& text = texts.Get(id);
            return text.empty() ? std::string(EnglishOwnText(id)) : text;
        },
        systemText);
}

std::ostream& operator<<(std::ostream& out, const Reason& reason) {
    return out << reason.English();
}

}  // namespace tavio
