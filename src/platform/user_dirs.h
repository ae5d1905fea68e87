#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavio {

// Per-user folders, without a trailing "/" (the root stays "/").

// $HOME when it is an absolute path, else the password database's home folder;
// empty when neither is known.
std::string PersonalFolder();

// The desktop's pictures and videos folders: XDG_PICTURES_DIR / XDG_VIDEOS_DIR of
// user-dirs.dirs in the configuration folder, else PersonalFolder() + "/Pictures" or
// "/Videos". We read the file ourselves: xdg-user-dir answers $HOME when it is missing.
std::string PicturesFolder();
std::string VideosFolder();

// $XDG_CONFIG_HOME when absolute, else PersonalFolder() + "/.config". Not created here.
std::string LocalAppDataFolder();

// $XDG_DATA_HOME when absolute, else PersonalFolder() + "/.local/share": where per-user data
// such as the import history lives. Not created here.
std::string LocalDataFolder();

// One entry (e.g. "XDG_PICTURES_DIR") of a user-dirs.dirs text: the value with "$HOME"
// expanded and quotes and backslash escapes removed, trailing "/" dropped. No value when
// the key is absent or its value is neither "$HOME..." nor an absolute path. The last
// assignment of a key wins, as in the shell that the file is written for.
std::optional<std::string> ParseUserDirsEntry(std::string_view text, std::string_view key,
                                              std::string_view home);

}  // namespace tavio
