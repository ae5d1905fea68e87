// The real camera files of the shared fixtures, read against their manifest (tags as an
// independent tool read them, raw bytes included).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "imaging/exif_fallback.h"
#include "naming/exif_info.h"
#include "support/naming_time.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace tavio {
namespace {

const std::filesystem::path kCameras = std::filesystem::path(TAVIO_FIXTURES_DIR) / "cameras";

struct ManifestRow {
    std::map<std::string, std::string> columns;
    const std::string& operator[](const std::string& name) const { return columns.at(name); }
    bool Has(const std::string& name) const { return columns.at(name) != "-"; }
};

std::vector<ManifestRow> ReadManifest() {
    std::ifstream in(kCameras / "manifest.tsv");
    std::vector<ManifestRow> rows;
    std::string line;
    std::vector<std::string> header;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        if (header.empty()) {
            header = fields;
            continue;
        }
        ManifestRow row;
        for (std::size_t i = 0; i < header.size() && i < fields.size(); ++i) {
            row.columns[header[i]] = fields[i];
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The manifest writes string tags as C literals: "HTC One_M8", "DS-7\0\0\0\0", "\x8A".
std::string Unescape(const std::string& literal) {
    std::string out;
    if (literal.size() < 2 || literal.front() != '"') return out;
    for (std::size_t i = 1; i + 1 < literal.size(); ++i) {
        if (literal[i] != '\\') {
            out += literal[i];
            continue;
        }
        const char c = literal[++i];
        if (c == '0') {
            out += '\0';
        } else if (c == 'x') {
            out += static_cast<char>(std::stoi(literal.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += c;  // \\ and \"
        }
    }
    return out;
}

std::string UpToZero(const std::string& text) {
    return text.substr(0, text.find('\0'));
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Expected time of a date text, the way the reader brings odd fields into range: blanks
// read as 0, a year below 1971 is 1971, a month or day of 0 is 1.
std::int64_t ExpectedTime(const std::string& text) {
    auto field = [&](std::size_t at, std::size_t width) {
        const std::string digits = Trim(text.substr(at, width));
        return digits.empty() ? 0 : std::stoi(digits);
    };
    return test::TokyoSeconds(std::max(field(0, 4), 1971), std::max(field(5, 2), 1),
                              std::max(field(8, 2), 1), field(11, 2), field(14, 2), field(17, 2));
}

TEST(ExifFixturesTest, CameraFilesMatchManifest) {
    if (!std::filesystem::exists(kCameras / "manifest.tsv")) {
        FAIL() << "camera fixtures not found in " << kCameras;
    }
    test::ScopedEnvironment zone("TZ", "Asia/Tokyo");
    const std::vector<ManifestRow> rows = ReadManifest();
    ASSERT_GE(rows.size(), 40u);
    int own = 0;
    int kit = 0;
    for (const ManifestRow& row : rows) {
        SCOPED_TRACE(row["file"]);
        const std::string path = (kCameras / row["file"]).string();
        // Our own reader takes the files whose Exif block comes first; the kit the others,
        // with its texts cut to its field sizes.
        const bool first = row["app1_first"] == "yes";
        (first ? own : kit)++;
        const std::size_t makeSize = first ? std::string::npos : FallbackExif::kMakeSize;
        const std::size_t modelSize = first ? std::string::npos : FallbackExif::kModelSize;

        // DateTimeOriginal, else DateTime; one of zeros or blanks ("unknown") counts as absent.
        std::string date;
        for (const char* tag : {"DateTimeOriginal", "DateTime"}) {
            if (!row.Has(tag)) continue;
            const std::string text = UpToZero(Unescape(row[tag]));
            if (text.find_first_not_of(" :0") != std::string::npos) {
                date = text;
                break;
            }
        }

        ExifInfo info;
        const bool ok = info.Read(path);
        ASSERT_TRUE(ok) << "status " << info.status;
        EXPECT_EQ(info.status, 0);
        EXPECT_EQ(info.bigEndian, first && row["byte_order"] == "MM" ? 1 : 0);
        // Without a date the caller takes the file's time stamp, and the rest of the block.
        EXPECT_EQ(info.hasTime, !date.empty());
        EXPECT_EQ(info.time, date.empty() ? 0 : ExpectedTime(date)) << date;
        EXPECT_EQ(info.orientation, row.Has("Orientation") ? std::stoi(row["Orientation"]) : 0);

        std::string maker = first ? "_Maker" : "";
        if (row.Has("make")) {
            maker = Trim(UpToZero(Unescape(row["make"])).substr(0, makeSize));
            maker = maker.substr(0, maker.find(' '));
        }
        std::string model = first ? "_Model" : "";
        if (row.Has("model")) model = Trim(UpToZero(Unescape(row["model"])).substr(0, modelSize));
        EXPECT_EQ(info.maker, maker);
        EXPECT_EQ(info.model, model);
    }
    EXPECT_GT(own, 20);
    EXPECT_GT(kit, 10);
}

TEST(ExifFixturesTest, KitDecodesEveryCameraFile) {
    if (!std::filesystem::exists(kCameras / "manifest.tsv")) {
        FAIL() << "camera fixtures not found in " << kCameras;
    }
    for (const ManifestRow& row : ReadManifest()) {
        SCOPED_TRACE(row["file"]);
        const FallbackExif kit = DecodeExifFallback((kCameras / row["file"]).string());
        ASSERT_TRUE(kit.found);
        EXPECT_EQ(kit.orientation, row.Has("Orientation") ? std::stoi(row["Orientation"]) : 0);
        const std::string make = row.Has("make") ? UpToZero(Unescape(row["make"])) : "";
        EXPECT_EQ(kit.cameraMake, make.substr(0, FallbackExif::kMakeSize));
        const std::string model = row.Has("model") ? UpToZero(Unescape(row["model"])) : "";
        EXPECT_EQ(kit.cameraModel, model.substr(0, FallbackExif::kModelSize));
        std::string date = row.Has("DateTimeOriginal") ? Unescape(row["DateTimeOriginal"])
                           : row.Has("DateTime")       ? Unescape(row["DateTime"])
                                                       : "";
        EXPECT_EQ(kit.dateTime, UpToZero(date).substr(0, FallbackExif::kDateTimeSize));
    }
}

}  // namespace
}  // namespace tavio
