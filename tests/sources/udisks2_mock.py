'''Starts a private D-Bus daemon with a mock UDisks2 on it and returns once the service answers.

usage: udisks2_mock.py WORKDIR PARAMETERS_JSON
Leaves WORKDIR/address (the bus address), WORKDIR/pids (daemon and mock) and WORKDIR/mock.log.
Needs dbus-daemon and python3-dbusmock; the caller kills both pids when done.
'''

import os
import subprocess
import sys
import time

import dbus

work, parameters = sys.argv[1], sys.argv[2]
here = os.path.dirname(os.path.abspath(__file__))

config = os.path.join(work, 'bus.conf')
with open(config, 'w', encoding='utf-8') as f:
    f.write(f'''<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={work}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
''')

daemon = subprocess.run(['dbus-daemon', '--config-file=' + config, '--fork',
                         '--print-address=1', '--print-pid=1'],
                        stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, check=True, text=True)
lines = daemon.stdout.split()
address, daemon_pid = lines[0], lines[1]

env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=address, DBUS_SESSION_BUS_ADDRESS=address)
with open(os.path.join(work, 'mock.err'), 'w', encoding='utf-8') as err:
    mock = subprocess.Popen([sys.executable, '-m', 'dbusmock', '--system',
                             '-t', os.path.join(here, 'udisks2_template.py'),
                             '-l', os.path.join(work, 'mock.log'), '-p', parameters],
                            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=err, start_new_session=True)

with open(os.path.join(work, 'pids'), 'w', encoding='utf-8') as f:
    f.write(f'{daemon_pid} {mock.pid}\n')

bus = dbus.bus.BusConnection(address)
deadline = time.monotonic() + 20
while not bus.name_has_owner('org.freedesktop.UDisks2'):
    if mock.poll() is not None or time.monotonic() > deadline:
        sys.exit('mock UDisks2 did not start; see ' + os.path.join(work, 'mock.err'))
    time.sleep(0.05)

with open(os.path.join(work, 'address'), 'w', encoding='utf-8') as f:
    f.write(address)
