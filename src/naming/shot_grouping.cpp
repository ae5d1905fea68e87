#include "naming/shot_grouping.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <utility>

#include "naming/lists.h"
#include "naming/name_text.h"

namespace tavio {

namespace {

std::string BaseOf(const std::string& name) {
    return name.substr(0, name.rfind('.'));
}

struct Building {
    std::string key;                  // the upper-cased name before the last "."
    std::set<std::string> names;      // members' upper-cased whole names
    std::vector<std::size_t> mains;   // main files, in rank order
    std::vector<ShotMember> members;  // then the sidecars
    std::size_t first = 0;            // the smallest index of its files
};

int Rank(int kind) {
    return kind == kKindJpeg ? 0 : kind == kKindPicture ? 1 : 2;
}

}  // namespace

ShotGrouping GroupShots(const std::vector<ShotCandidate>& files) {
    std::vector<std::size_t> mains, sidecars;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].kind == kKindSidecar) {
            sidecars.push_back(i);
        } else if (files[i].kind != kKindNone) {
            mains.push_back(i);
        }
    }
    // Byte order of names, which for UTF-8 is the characters' order; the index breaks ties.
    const auto by_name = [&](std::size_t a, std::size_t b) {
        if (files[a].name != files[b].name) return files[a].name < files[b].name;
        return a < b;
    };
    std::sort(mains.begin(), mains.end(), [&](std::size_t a, std::size_t b) {
        const int ra = Rank(files[a].kind), rb = Rank(files[b].kind);
        return ra != rb ? ra < rb : by_name(a, b);
    });
    std::sort(sidecars.begin(), sidecars.end(), by_name);

    // At most one shot a main file: room for all at once, as a growing list would briefly hold
    // its old room beside twice as much.
    std::vector<Building> shots;
    shots.reserve(mains.size());
    // Shots by their key, and the main files' shots by the files' upper-cased whole names: a
    // folder may hold thousands of files.
    std::unordered_map<std::string, std::vector<std::size_t>> by_key;
    std::unordered_map<std::string, std::vector<std::pair<std::size_t, std::size_t>>> by_whole;
    const auto free_shot = [&](const std::string& key, const std::string& whole) -> Building* {
        const auto found = by_key.find(key);
        if (found == by_key.end()) return nullptr;
        for (const std::size_t k : found->second)
            if (!shots[k].names.contains(whole)) return &shots[k];
        return nullptr;
    };
    for (const std::size_t i : mains) {
        const std::string key = UpperAscii(BaseOf(files[i].name));
        const std::string whole = UpperAscii(files[i].name);
        Building* shot = free_shot(key, whole);
        if (!shot) {
            by_key[key].push_back(shots.size());
            shots.push_back({key, {}, {}, {}, i});
            shot = &shots.back();
        }
        shot->names.insert(whole);
        shot->mains.push_back(i);
        shot->first = std::min(shot->first, i);
        by_whole[whole].emplace_back(static_cast<std::size_t>(shot - shots.data()), i);
    }

    ShotGrouping result;
    for (const std::size_t i : sidecars) {
        const std::string base = UpperAscii(BaseOf(files[i].name));
        const std::string whole = UpperAscii(files[i].name);
        ShotMember member{i, std::nullopt};
        Building* shot = free_shot(base, whole);
        if (!shot) {
            // Named after a whole file name: IMG_0001.CR2.xmp goes with IMG_0001.CR2.
            if (const auto found = by_whole.find(base); found != by_whole.end()) {
                for (const auto& [k, m] : found->second) {
                    if (shots[k].names.contains(whole)) continue;
                    shot = &shots[k];
                    member.named_after = m;
                    break;
                }
            }
        }
        if (!shot) {
            result.lone_sidecars.push_back(i);
            continue;
        }
        shot->names.insert(whole);
        shot->members.push_back(member);
        shot->first = std::min(shot->first, i);
    }

    std::sort(shots.begin(), shots.end(),
              [](const Building& a, const Building& b) { return a.first < b.first; });
    result.shots.reserve(shots.size());
    for (Building& b : shots) {
        Shot shot;
        for (const std::size_t m : b.mains)
            shot.members.push_back({m, std::nullopt});
        shot.members.insert(shot.members.end(), b.members.begin(), b.members.end());
        result.shots.push_back(std::move(shot));
    }
    std::sort(result.lone_sidecars.begin(), result.lone_sidecars.end());
    return result;
}

}  // namespace tavio
