#!/usr/bin/python3
# The grid's menu as a screen reader hears it, through the accessibility bus:
# opened with Shift+F10 and walked with Down, three times in a row, every
# opening must tell the menu item the keys move to. Run on an X server with
# an accessibility bus (with_accessibility_bus.sh): check_menu_accessibility.py EDITOR
import os
import queue
import subprocess
import sys
import tempfile
import threading
import time

import pyatspi

PATIENCE = 120  # seconds: long, so a loaded machine never fails it

heard = queue.Queue()


def on_event(event):
    try:
        heard.put((event.type, event.source.getRoleName(), event.source.name, event.detail1))
    except Exception:  # an object gone before it could be asked
        heard.put((event.type, '?', '?', event.detail1))


def wait_for(wanted, what):
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        try:
            event = heard.get(timeout=0.5)
        except queue.Empty:
            continue
        if wanted(event):
            return event
    raise AssertionError('never heard: ' + what)


def key(name):
    subprocess.run(['xdotool', 'key', name], check=True)


def drive(editor, result):
    try:
        wait_for(lambda e: e[0].startswith('object:state-changed:focused') and e[1] == 'table' and e[3] == 1,
                 'the grid taking the focus')
        for opening in range(3):
            key('shift+F10')
            wait_for(lambda e: e[0] == 'object:state-changed:showing' and e[1] == 'popup menu' and e[3] == 1,
                     'the menu showing (opening %d)' % (opening + 1))
            key('Down')
            item = wait_for(lambda e: e[0] == 'focus:' and e[1] == 'menu item',
                            'a menu item taking the focus (opening %d)' % (opening + 1))
            if not item[2]:
                raise AssertionError('a menu item with no name (opening %d)' % (opening + 1))
            key('Escape')
            wait_for(lambda e: e[0] == 'focus:' and e[1] == 'table', 'the grid again (opening %d)' % (opening + 1))
        result.append(None)
    except Exception as error:  # told after the loop stops
        result.append(error)
    finally:
        pyatspi.Registry.stop()


def main():
    folder = tempfile.mkdtemp()
    env = dict(os.environ, LANG='en_US.UTF-8', XDG_DATA_HOME=folder, XDG_CONFIG_HOME=folder)
    for name in ('focus:', 'object:state-changed:focused', 'object:state-changed:showing'):
        pyatspi.Registry.registerEventListener(on_event, name)
    editor = subprocess.Popen([sys.argv[1]], env=env)
    result = []
    threading.Thread(target=drive, args=(editor, result), daemon=True).start()
    pyatspi.Registry.start()
    editor.kill()
    editor.wait()
    if result and result[0] is None:
        print('the menu was told at every opening')
        return 0
    print('FAIL:', result[0] if result else 'no result')
    return 1


sys.exit(main())
