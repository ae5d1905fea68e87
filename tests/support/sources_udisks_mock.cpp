#include "support/sources_udisks_mock.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace tavio::test {

namespace fs = std::filesystem;

namespace {

// The scripts live beside the sources tests.
fs::path ScriptDir() {
    return fs::path(__FILE__).parent_path().parent_path() / "sources";
}

// Debian's python3 carries python3-dbusmock; a python3 earlier on PATH may lack it.
std::string Python() {
    return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out.push_back(c);
    }
    return out + "'";
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const char* Bool(bool b) {
    return b ? "true" : "false";
}

}  // namespace

std::string UdisksMock::Unavailable() {
    if (std::system("command -v dbus-daemon >/dev/null 2>&1") != 0)
        return "dbus-daemon is not installed (package dbus)";
    if (std::system((Python() + " -c 'import dbus, dbusmock' >/dev/null 2>&1").c_str()) != 0)
        return "python3-dbusmock is not installed";
    return {};
}

UdisksMock::UdisksMock(const std::vector<Device>& devices) {
    std::random_device rd;
    do {
        m_work = fs::temp_directory_path() / ("tavio-bus-" + std::to_string(rd()));
    } while (!fs::create_directory(m_work));

    std::string json = "{\"devices\": [";
    for (size_t i = 0; i < devices.size(); ++i) {
        const auto& d = devices[i];
        if (i) json += ", ";
        json += "{\"name\": \"" + d.name + "\", \"drive\": \"" + d.drive +
                "\", \"major\": " + std::to_string(d.major) +
                ", \"minor\": " + std::to_string(d.minor) +
                ", \"busy\": " + std::to_string(d.busy) +
                ", \"media_removable\": " + Bool(d.media_removable) +
                ", \"can_power_off\": " + Bool(d.can_power_off) +
                ", \"eject_fails\": " + Bool(d.eject_fails) +
                ", \"unmount_fails\": " + Bool(d.unmount_fails) + "}";
    }
    json += "]}";

    const std::string cmd = Python() + " " + Quote((ScriptDir() / "udisks2_mock.py").string()) +
                            " " + Quote(m_work.string()) + " " + Quote(json) + " 2>" +
                            Quote((m_work / "start.err").string());
    if (std::system(cmd.c_str()) != 0) {
        m_error = ReadAll(m_work / "start.err") + ReadAll(m_work / "mock.err");
        return;
    }
    m_address = ReadAll(m_work / "address");
}

UdisksMock::~UdisksMock() {
    const std::string pids = ReadAll(m_work / "pids");
    if (!pids.empty() && std::system(("kill " + pids + " 2>/dev/null").c_str()) != 0) {
        // Already gone: nothing to stop.
    }
    std::error_code ec;
    fs::remove_all(m_work, ec);
}

int UdisksMock::Count(const std::string& what, const std::string& name) const {
    std::istringstream log(ReadAll(m_work / "mock.log"));
    const std::string needle = "EVENT " + what + " ";
    int n = 0;
    for (std::string line; std::getline(log, line);) {
        const auto at = line.find(needle);
        if (at == std::string::npos) continue;
        const std::string object = line.substr(at + needle.size());
        if (object.size() >= name.size() &&
            object.compare(object.size() - name.size(), name.size(), name) == 0 &&
            object[object.size() - name.size() - 1] == '/')
            ++n;
    }
    return n;
}

}  // namespace tavio::test
