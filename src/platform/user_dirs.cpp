/*
 * Works out per-user folders afresh on each call from the environment, the password database and
 * user-dirs.dirs. PersonalFolder is the base: the configuration and data folders fall back to it,
 * and the pictures and videos folders look for an entry in the configuration folder before using a
 * fixed name under it. Nothing is cached or created.
 */
#include "platform/user_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace tavio {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string DropTrailingSlashes(std::string path) {
    // Stopping at one character keeps the root: "///" becomes "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// folder + "/" + name, without doubling the "/" of the root.
std::string Join(const std::string& folder, std::string_view name) {
    std::string out = folder == "/" ? std::string() : folder;
    out += '/';
    out += name;
    return out;
}

std::string PasswordHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when it knows no limit, so a fixed size takes over.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result ||
        !result->pw_dir) {
        return {};
    }
    // pw_dir points into buffer; the conversion to std::string copies it before the buffer is
    // freed.
    return result->pw_dir;
}

// Removes quotes and backslash escapes from the right-hand side of an assignment.
std::string Unquote(std::string_view value) {
    std::string out;
    // A quoted value ends at the first unescaped quote, and whatever follows is ignored. An
    // unquoted one only loses trailing blanks and a carriage return; its backslashes stay.
    if (!value.empty() && value.front() == '"') {
        for (size_t i = 1; i < value.size(); ++i) {
            char c = value[i];
            if (c == '"') break;
            if (c == '\\' && i + 1 < value.size()) c = value[++i];
            out += c;
        }
        return out;
    }
    size_t end = value.find_last_not_of(" \t\r");
    return std::string(value.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

std::string UserDirOr(const char* key, const char* fallback_name) {
    std::string home = PersonalFolder();
    std::ifstream in(LocalAppDataFolder() + "/user-dirs.dirs", std::ios::binary);
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        // An entry that is absent or unusable leads to the same fallback as a missing file.
        if (auto dir = ParseUserDirsEntry(text.str(), key, home)) return *dir;
    }
    return Join(home, fallback_name);
}

}  // namespace

std::optional<std::string> ParseUserDirsEntry(std::string_view text, std::string_view key,
                                              std::string_view home) {
    std::optional<std::string> found;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // For a last line without a newline this is one past the size, which ends the loop.
        pos = end + 1;

        size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos || line[start] == '#') continue;
        line.remove_prefix(start);
        if (line.substr(0, key.size()) != key) continue;
        line.remove_prefix(key.size());
        // Requiring "=" directly after the key keeps a longer name with the same beginning from
        // matching.
        if (line.empty() || line.front() != '=') continue;
        line.remove_prefix(1);

        std::string value = Unquote(line);
        // "$HOME/Photos/" with home "/home/u" leaves rest "Photos/" after the slash is stripped,
        // and ends as "/home/u/Photos". "$HOMEX" fails the test for "/" at index 5.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
            std::string rest = value.substr(5);
            while (!rest.empty() && rest.front() == '/')
                rest.erase(0, 1);
            found = DropTrailingSlashes(rest.empty() ? std::string(home)
                                                     : Join(std::string(home), rest));
        } else if (!value.empty() && value.front() == '/') {
            found = DropTrailingSlashes(value);
        }
    }
    return found;
}

std::string PersonalFolder() {
    std::string home = Environment("HOME");
    // A relative HOME is treated like an unset one, since it would depend on the working
    // directory.
    if (home.empty() || home.front() != '/') home = PasswordHome();
    return DropTrailingSlashes(home);
}

std::string PicturesFolder() {
    return UserDirOr("XDG_PICTURES_DIR", "Pictures");
}

std::string VideosFolder() {
    return UserDirOr("XDG_VIDEOS_DIR", "Videos");
}

std::string LocalAppDataFolder() {
    std::string config = Environment("XDG_CONFIG_HOME");
    if (!config.empty() && config.front() == '/') return DropTrailingSlashes(config);
    return Join(PersonalFolder(), ".config");
}

std::string LocalDataFolder() {
    std::string data = Environment("XDG_DATA_HOME");
    if (!data.empty() && data.front() == '/') return DropTrailingSlashes(data);
    return Join(Join(PersonalFolder(), ".local"), "share");
}

}  // namespace tavio
