#pragma once

#include <string>

#include "imaging/picture.h"

namespace tavio {

// The picture a RAW or HEIF file carries for showing, got only where that is cheap: a RAW's
// embedded JPEG preview (the smallest that covers what `need` asks for, else the largest),
// decoded at the smallest scale that covers it; a HEIF's stored thumbnail. A HEIF without one
// has no cheap picture: decoding its whole image costs many times a JPEG's eighth-scale decode.
// False with `error` saying why when there is none that decodes; the file is only read.
bool LoadEmbeddedPreview(const std::string& path, const Picture::SizeNeed& need, Picture* out,
                         std::string* error);

// Whether a file of this name is one whose picture LoadEmbeddedPreview may find.
bool MayHaveEmbeddedPreview(const std::string& name);

}  // namespace tavio
