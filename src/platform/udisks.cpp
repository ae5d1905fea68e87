/*
 * Talks to udisks2 through blocking sd-bus calls on one connection that the client owns. FindBlock
 * turns a device number into a block object and a drive object; the block path then goes to
 * Unmount, the drive path to GetDriveInfo, Eject and PowerOff. D-Bus error names are kept in
 * m_last_error and mapped to a Status, so callers can tell a busy device from an absent service.
 */
#include "platform/udisks.h"

#include <sys/sysmacros.h>
#include <systemd/sd-bus.h>

#include <cstring>

namespace tavio {

namespace {

constexpr const char* kService = "org.freedesktop.UDisks2";
constexpr const char* kManagerPath = "/org/freedesktop/UDisks2";
constexpr const char* kBlockIface = "org.freedesktop.UDisks2.Block";
constexpr const char* kFilesystemIface = "org.freedesktop.UDisks2.Filesystem";
constexpr const char* kDriveIface = "org.freedesktop.UDisks2.Drive";

// One instance serves one call: sd-bus fills e on failure, and the destructor frees the strings it
// holds. Copy the name out before the scope ends.
struct Error {
    sd_bus_error e = SD_BUS_ERROR_NULL;
    ~Error() { sd_bus_error_free(&e); }
    std::string name() const { return e.name ? e.name : ""; }
};

struct MessageRef {
    sd_bus_message* m = nullptr;
    // Unref accepts null, so a call that failed before giving a reply needs no special case.
    ~MessageRef() { sd_bus_message_unref(m); }
};

UdisksClient::Status StatusOf(const std::string& error_name) {
    if (error_name == "org.freedesktop.UDisks2.Error.DeviceBusy")
        return UdisksClient::Status::kBusy;
    if (error_name == "org.freedesktop.UDisks2.Error.NotMounted")
        return UdisksClient::Status::kNotMounted;
    // These names mean that nobody answered on the bus, as opposed to udisks2 refusing the
    // request.
    if (error_name == "org.freedesktop.DBus.Error.ServiceUnknown" ||
        error_name == "org.freedesktop.DBus.Error.NameHasNoOwner" ||
        error_name == "org.freedesktop.DBus.Error.NoReply" ||
        error_name == "org.freedesktop.DBus.Error.Disconnected")
        return UdisksClient::Status::kUnavailable;
    return UdisksClient::Status::kFailed;
}

// Reads the Block properties wanted from an a{sv} the message stands at.
int ReadBlockProperties(sd_bus_message* m, uint64_t& devnum, std::string& drive) {
    // The message is a cursor: each container entered must be read to its end and left again
    // before the next item can be read. On success the cursor stands just behind the array; after
    // an error its place is undefined for the caller, which gives up.
    int r = sd_bus_message_enter_container(m, 'a', "{sv}");
    if (r < 0) return r;
    // Entering gives a positive number for an entry, 0 at the end of the array and a negative
    // errno on failure, hence the second test of r after the loop.
    while ((r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
        const char* name = nullptr;
        if ((r = sd_bus_message_read(m, "s", &name)) < 0) return r;
        if (std::strcmp(name, "DeviceNumber") == 0) {
            // The variant is entered with the expected type, so a property of another type is an
            // error and not a misread number.
            if ((r = sd_bus_message_enter_container(m, 'v', "t")) < 0) return r;
            if ((r = sd_bus_message_read(m, "t", &devnum)) < 0) return r;
            if ((r = sd_bus_message_exit_container(m)) < 0) return r;
        } else if (std::strcmp(name, "Drive") == 0) {
            const char* path = nullptr;
            if ((r = sd_bus_message_enter_container(m, 'v', "o")) < 0) return r;
            if ((r = sd_bus_message_read(m, "o", &path)) < 0) return r;
            // path points into the message, so the text is copied while the reply is alive.
            drive = path;
            if ((r = sd_bus_message_exit_container(m)) < 0) return r;
        } else if ((r = sd_bus_message_skip(m, "v")) < 0) {
            return r;
        }
        if ((r = sd_bus_message_exit_container(m)) < 0) return r;
    }
    if (r < 0) return r;
    return sd_bus_message_exit_container(m);
}

}  // namespace

// Closing flushes queued messages first. A null bus is accepted, which lets Connect return early
// at any step without leaking.
struct UdisksClient::Bus {
    sd_bus* bus = nullptr;
    ~Bus() { sd_bus_flush_close_unref(bus); }
};

UdisksClient::UdisksClient(std::unique_ptr<Bus> bus) : m_bus(std::move(bus)) {}
UdisksClient::~UdisksClient() = default;

std::unique_ptr<UdisksClient> UdisksClient::Connect(const std::string& address) {
    auto bus = std::make_unique<Bus>();
    if (address.empty()) {
        if (sd_bus_open_system(&bus->bus) < 0) return nullptr;
    } else {
        if (sd_bus_new(&bus->bus) < 0) return nullptr;
        // The address and the bus-client flag must be set before the start. The flag makes sd-bus
        // greet the bus daemon and obtain a unique name, which calls to a named service need.
        if (sd_bus_set_address(bus->bus, address.c_str()) < 0 ||
            sd_bus_set_bus_client(bus->bus, 1) < 0 || sd_bus_start(bus->bus) < 0)
            return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<UdisksClient>(new UdisksClient(std::move(bus)));
}

// Fetches every object udisks2 manages in one call and walks the nested reply: objects, then
// interfaces, then the properties of the Block interface. The output strings are written only on a
// match.
UdisksClient::Status UdisksClient::FindBlock(unsigned major, unsigned minor,
                                             std::string& block_object, std::string& drive_object) {
    Error err;
    MessageRef reply;
    int r =
        sd_bus_call_method(m_bus->bus, kService, kManagerPath, "org.freedesktop.DBus.ObjectManager",
                           "GetManagedObjects", &err.e, &reply.m, "");
    if (r < 0) {
        m_last_error = err.name();
        Status s = StatusOf(m_last_error);
        // When even the listing fails, an unrecognised error counts as an unreachable service;
        // kBusy and the other known states pass unchanged.
        return s == Status::kFailed ? Status::kUnavailable : s;
    }
    // Major and minor are packed into a single number for comparison with the DeviceNumber
    // property.
    const uint64_t wanted = makedev(major, minor);
    sd_bus_message* m = reply.m;
    if (sd_bus_message_enter_container(m, 'a', "{oa{sa{sv}}}") < 0) return Status::kFailed;
    while ((r = sd_bus_message_enter_container(m, 'e', "oa{sa{sv}}")) > 0) {
        const char* path_c = nullptr;
        if (sd_bus_message_read(m, "o", &path_c) < 0) return Status::kFailed;
        const std::string path = path_c;
        uint64_t devnum = 0;
        bool is_block = false, has_filesystem = false;
        std::string drive;
        if (sd_bus_message_enter_container(m, 'a', "{sa{sv}}") < 0) return Status::kFailed;
        while ((r = sd_bus_message_enter_container(m, 'e', "sa{sv}")) > 0) {
            const char* iface = nullptr;
            if (sd_bus_message_read(m, "s", &iface) < 0) return Status::kFailed;
            if (std::strcmp(iface, kBlockIface) == 0) {
                is_block = true;
                if (ReadBlockProperties(m, devnum, drive) < 0) return Status::kFailed;
            } else {
                has_filesystem = has_filesystem || std::strcmp(iface, kFilesystemIface) == 0;
                // The properties of other interfaces must still be consumed, or leaving the entry
                // below would fail.
                if (sd_bus_message_skip(m, "a{sv}") < 0) return Status::kFailed;
            }
            if (sd_bus_message_exit_container(m) < 0) return Status::kFailed;
        }
        // r is 0 after a normal end. The two exits leave the interface array and then the object's
        // entry, in that order.
        if (r < 0 || sd_bus_message_exit_container(m) < 0 || sd_bus_message_exit_container(m) < 0)
            return Status::kFailed;
        // Interfaces may come in any order, so the decision waits until all of them were seen. A
        // block device without a mountable filesystem is passed over even if its number matches.
        if (is_block && has_filesystem && devnum == wanted) {
            block_object = path;
            drive_object = drive;
            return Status::kOk;
        }
    }
    // Reached when no object matched and also when entering the next object failed.
    return Status::kFailed;
}

UdisksClient::Status UdisksClient::CallWithOptions(const std::string& object, const char* interface,
                                                   const char* method) {
    Error err;
    MessageRef reply;
    // Options a{sv}: none.
    int r = sd_bus_call_method(m_bus->bus, kService, object.c_str(), interface, method, &err.e,
                               &reply.m, "a{sv}", 0);
    if (r >= 0) return Status::kOk;
    m_last_error = err.name();
    return StatusOf(m_last_error);
}

UdisksClient::Status UdisksClient::Unmount(const std::string& block_object) {
    return CallWithOptions(block_object, kFilesystemIface, "Unmount");
}

bool UdisksClient::GetDriveInfo(const std::string& drive_object, DriveInfo& info) {
    // The drive stays empty if the block listed none, and "/" is the path used for no object;
    // neither can be asked for properties.
    if (drive_object.empty() || drive_object == "/") return false;
    auto get = [&](const char* name, bool& out) {
        Error err;
        // sd-bus stores a D-Bus boolean as an int, so passing the address of a bool would
        // overwrite its neighbours.
        int value = 0;
        int r = sd_bus_get_property_trivial(m_bus->bus, kService, drive_object.c_str(), kDriveIface,
                                            name, &err.e, 'b', &value);
        if (r < 0) {
            m_last_error = err.name();
            return false;
        }
        out = value != 0;
        return true;
    };
    bool ok = get("MediaRemovable", info.media_removable);
    // get stands before && so that each property is asked for even after a failure; a field whose
    // query failed keeps its previous value.
    ok = get("Ejectable", info.ejectable) && ok;
    ok = get("CanPowerOff", info.can_power_off) && ok;
    return ok;
}

UdisksClient::Status UdisksClient::Eject(const std::string& drive_object) {
    return CallWithOptions(drive_object, kDriveIface, "Eject");
}

UdisksClient::Status UdisksClient::PowerOff(const std::string& drive_object) {
    return CallWithOptions(drive_object, kDriveIface, "PowerOff");
}

}  // namespace tavio
