#include "engine/name_length.h"

#include "platform/name_limit.h"
#include "resources/own_texts.h"

namespace tavio {

std::optional<Reason> NameLimits::WhyTooLong(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::size_t length = path.size() - (slash == std::string::npos ? 0 : slash + 1);
    auto limit = m_limits.find(folder);
    if (limit == m_limits.end()) limit = m_limits.emplace(folder, MaxNameLength(folder)).first;
    if (static_cast<long>(length) <= limit->second) return std::nullopt;
    return Reason::Own(kTextNameTooLong, {Reason::Given(std::to_string(length)),
                                          Reason::Given(std::to_string(limit->second))});
}

}  // namespace tavio
