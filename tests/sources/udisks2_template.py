'''Mock UDisks2 for Tavio's ejection tests (a python-dbusmock template).

Parameters: {"devices": [{"name": "sdb1", "drive": "Reader", "major": 8, "minor": 17,
             "busy": 0, "media_removable": true, "can_power_off": false,
             "eject_fails": false, "unmount_fails": false}]}
busy: how many Unmount calls answer DeviceBusy before one succeeds (-1: always).
Each call leaves an "EVENT <what> <object>" line in the mock's log file.
'''

import os

import dbus

from dbusmock import mockobject

BUS_NAME = 'org.freedesktop.UDisks2'
MAIN_OBJ = '/org/freedesktop/UDisks2'
MAIN_IFACE = 'org.freedesktop.UDisks2.Manager'
SYSTEM_BUS = True
IS_OBJECT_MANAGER = True

BLOCK = 'org.freedesktop.UDisks2.Block'
FILESYSTEM = 'org.freedesktop.UDisks2.Filesystem'
DRIVE = 'org.freedesktop.UDisks2.Drive'

UNMOUNT = '''
if self.unmount_fails:
    self.log('EVENT unmount-refused ' + self.path)
    raise dbus.exceptions.DBusException('Not authorized', name='org.freedesktop.UDisks2.Error.NotAuthorized')
if self.busy_left != 0:
    if self.busy_left > 0:
        self.busy_left -= 1
    self.log('EVENT unmount-busy ' + self.path)
    raise dbus.exceptions.DBusException('Target is busy', name='org.freedesktop.UDisks2.Error.DeviceBusy')
if not self.mounted:
    self.log('EVENT unmount-notmounted ' + self.path)
    raise dbus.exceptions.DBusException('Not mounted', name='org.freedesktop.UDisks2.Error.NotMounted')
self.mounted = False
self.log('EVENT unmount-ok ' + self.path)
'''

EJECT = '''
if self.eject_fails:
    self.log('EVENT eject-failed ' + self.path)
    raise dbus.exceptions.DBusException('Eject failed', name='org.freedesktop.UDisks2.Error.Failed')
self.log('EVENT eject-ok ' + self.path)
'''

POWER_OFF = '''
self.log('EVENT poweroff-ok ' + self.path)
'''


def load(mock, parameters):
    mock.AddMethod(MAIN_IFACE, 'GetBlockDevices', 'a{sv}', 'ao', 'ret = []')
    for dev in parameters.get('devices', []):
        drive_path = '/org/freedesktop/UDisks2/drives/' + dev['drive']
        if drive_path not in mockobject.objects:
            mock.AddObject(drive_path, DRIVE, {
                'MediaRemovable': dbus.Boolean(dev.get('media_removable', True)),
                'Ejectable': dbus.Boolean(dev.get('media_removable', True)),
                'Removable': dbus.Boolean(True),
                'CanPowerOff': dbus.Boolean(dev.get('can_power_off', False)),
            }, [('Eject', 'a{sv}', '', EJECT), ('PowerOff', 'a{sv}', '', POWER_OFF)])
            drive = mockobject.objects[drive_path]
            drive.eject_fails = dev.get('eject_fails', False)

        block_path = '/org/freedesktop/UDisks2/block_devices/' + dev['name']
        device = ('/dev/' + dev['name']).encode() + b'\0'
        mock.AddObject(block_path, BLOCK, {
            'Device': dbus.ByteArray(device),
            'DeviceNumber': dbus.UInt64(os.makedev(dev['major'], dev['minor'])),
            'Drive': dbus.ObjectPath(drive_path),
        }, [])
        block = mockobject.objects[block_path]
        block.AddProperties(FILESYSTEM, {
            'MountPoints': dbus.Array([], signature='ay'),
        })
        block.AddMethod(FILESYSTEM, 'Unmount', 'a{sv}', '', UNMOUNT)
        block.busy_left = dev.get('busy', 0)
        block.unmount_fails = dev.get('unmount_fails', False)
        block.mounted = True
