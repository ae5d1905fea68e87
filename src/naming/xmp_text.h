#pragma once

#include <string>
#include <string_view>

namespace tavio {

// The value of a simple property of an XMP packet, such as "xmp:CreateDate", written either as
// an attribute (xmp:CreateDate="...") or as an element (<xmp:CreateDate>...</...>); empty when
// the packet holds neither. The prefix is taken as written: packets use the usual ones.
std::string XmpProperty(std::string_view packet, std::string_view name);

}  // namespace tavio
