#!/usr/bin/env python3
"""The editor beside a general tile-map editor (Tiled) and the floor window,
as a user meets them: each maximised under openbox on its own Xvfb
1920x1080, on the same empty 255 by 255 level of 20 px cells, timed from
outside with bench/x_timer (XTest events, XDamage on the window).

Each round starts every program in turn (the order turns each round) and
takes its start-up to the first paint and peak memory, clicks that each
paint a new cell (the editor's Paint tool, Tiled's stamp brush), and a
freehand drag of a cell a move (the editor's Pencil, Tiled's stamp brush). Medians over the rounds, and the editor's
ratio to each: below 1 the editor is ahead.

Usage: bench/beside_peer.py [--build build] [--peer tiled] [--rounds 5]
                            [--clicks 10] [--display 451] [--cores 0,1]
Needs Xvfb, openbox, wmctrl, xdotool (./dev installs them) and, for the
peer, `apt-get install tiled`.
"""
import argparse, os, shutil, statistics, struct, subprocess, sys, tempfile, time, zlib

ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
ap.add_argument("--build", default="build")
ap.add_argument("--peer", default="tiled", help="the peer's program; 'none' leaves it out")
ap.add_argument("--rounds", type=int, default=5)
ap.add_argument("--clicks", type=int, default=10)
ap.add_argument("--display", type=int, default=451)
ap.add_argument("--cores", default="", help="taskset list every program runs on, such as 0,1")
args = ap.parse_args()

timer = os.path.join(args.build, "bench", "x_timer")
editor = os.path.join(args.build, "nibblor-editor")
floor = os.path.join(args.build, "bench", "floor_window")
for needed in (timer, editor, floor):
    if not os.access(needed, os.X_OK):
        sys.exit(f"beside_peer: {needed} is not built (cmake --build {args.build})")
peer = None if args.peer == "none" else shutil.which(args.peer)
if args.peer != "none" and not peer:
    print(f"beside_peer: no {args.peer} here (apt-get install tiled); the editor and the floor only", file=sys.stderr)

work = tempfile.mkdtemp(prefix="beside-peer-")
procs = []


def spawn(command, **kw):
    p = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)
    procs.append(p)
    return p


# The level, in each program's own file: every cell the same, so every click and
# every move of the drag paints a cell anew.
side = 255
with open(f"{work}/level.xml", "wb") as f:
    f.write(b"<messagelist>\r\n" + b"".join(b"<message>" + b"." * side + b"</message>\r\n" for _ in range(side)) +
            b"</messagelist>\r\n")


def png(path, width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    chunk = lambda kind, data: (struct.pack(">I", len(data)) + kind + data +
                                struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


# Five tiles of 20 px; the second, the only dark one, is what the peer paints with.
colours = [(240, 240, 240), (80, 80, 80), (230, 180, 0), (200, 30, 30), (30, 60, 200)]
png(f"{work}/cells.png", 100, 20, lambda x, y: colours[x // 20] if x % 20 and y % 20 else (160, 160, 160))
with open(f"{work}/level.tmx", "w") as f:
    f.write(f"""<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="{side}" height="{side}" tilewidth="20" tileheight="20" infinite="0" nextlayerid="2" nextobjectid="1">
 <tileset firstgid="1" name="cells" tilewidth="20" tileheight="20" tilecount="5" columns="5">
  <image source="cells.png" width="100" height="20"/>
 </tileset>
 <layer id="1" name="level" width="{side}" height="{side}">
  <data encoding="csv">
{(','+chr(10)).join(','.join('1' for _ in range(side)) for _ in range(side))}
</data>
 </layer>
</map>
""")

display = f":{args.display}"
os.makedirs(f"{work}/home/.config", exist_ok=True)
os.makedirs(f"{work}/run", mode=0o700, exist_ok=True)
env = dict(os.environ, DISPLAY=display, HOME=f"{work}/home", XDG_CONFIG_HOME=f"{work}/home/.config",
           XDG_DATA_HOME=f"{work}/home/.local/share", XDG_RUNTIME_DIR=f"{work}/run", LANG="en_US.UTF-8")
env.pop("QT_QPA_PLATFORM", None)
spawn(["Xvfb", display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"])
time.sleep(1)
bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                     capture_output=True, text=True, env=env).stdout.split()
env["DBUS_SESSION_BUS_ADDRESS"] = bus[0]
spawn(["openbox"], env=env)
time.sleep(1)
pinned = ["taskset", "-c", args.cores] if args.cores else []


def find_colour(rgb):
    """Where the screen first shows the colour, top down."""
    out = subprocess.run([timer, "find"] + [str(v) for v in rgb], capture_output=True, text=True, env=env).stdout.split()
    return (int(out[0]), int(out[1])) if len(out) == 2 else None


class Program:
    # ready: set up once the window is up; before_drag: the freehand tool chosen.
    def __init__(self, name, command, ready, before_drag=lambda: None):
        self.name, self.command, self.ready, self.before_drag = name, command, ready, before_drag
        self.rows = {"start ms": [], "memory MiB": [], "click ms": [], "drag move ms": []}

    def round(self, index):
        # A fresh home each round: a program killed at the end of the last one
        # leaves its state behind (the editor its recovered copy, whose question
        # would stand over this round's window and take its clicks).
        shutil.rmtree(f"{work}/home", ignore_errors=True)
        os.makedirs(f"{work}/home/.config")
        out = subprocess.run([timer, "start", "500"] + pinned + self.command, capture_output=True, text=True,
                             env=env).stdout.split()
        if len(out) != 4 or float(out[0]) < 0:
            print(f"beside_peer: {self.name} showed no window", file=sys.stderr)
            return
        self.rows["start ms"].append(float(out[0]))
        self.rows["memory MiB"].append(int(out[2]) / 1024)
        window = out[3]
        subprocess.run(["wmctrl", "-i", "-r", hex(int(window)), "-b", "add,maximized_vert,maximized_horz"], env=env)
        subprocess.run(["xdotool", "windowactivate", "--sync", window], env=env, capture_output=True)
        time.sleep(1)
        self.ready(self)
        drive = subprocess.Popen([timer, "drive", window], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                 env=env)

        def ask(line):
            drive.stdin.write(line + "\n")
            drive.stdin.flush()
            return drive.stdout.readline().split()

        # A row of new cells each round, the clicks left to right, the drag below.
        y = 300 + 40 * index
        for i in range(args.clicks):
            first = float(ask(f"click {760 + 20 * i} {y}")[0])
            if first >= 0:
                self.rows["click ms"].append(first)
        if self.name != "floor window":
            self.before_drag()
            median = float(ask(f"drag 700 {y + 20} 1200 {y + 20} 25")[0])
            if median >= 0:
                self.rows["drag move ms"].append(median)
        drive.stdin.close()
        drive.wait()
        subprocess.run(["pkill", "-f", self.command[0]], env=env)
        time.sleep(0.5)


def key(keys):
    subprocess.run(["xdotool", "key", keys], env=env)
    time.sleep(0.5)


def editor_pencil():
    key("n")  # the Pencil: a drag paints every cell it crosses; clicks are the Paint tool's


def tiled_ready(program):
    key("ctrl+0")  # 100 %: 20 px a cell, as the editor
    at = find_colour(colours[1])  # the dark tile in the tileset dock
    if at:
        subprocess.run(["xdotool", "mousemove", str(at[0] + 5), str(at[1] + 5), "click", "1"], env=env)
    key("b")  # the stamp brush


programs = [Program("editor", [editor, "--new-instance", f"{work}/level.xml"], lambda p: None, editor_pencil),
            Program("floor window", [floor], lambda p: None)]
if peer:
    programs.append(Program("peer", [peer, f"{work}/level.tmx"], tiled_ready))

try:
    for index in range(args.rounds):
        order = programs[index % len(programs):] + programs[:index % len(programs)]
        for program in order:
            program.round(index)
        print(f"round {index + 1} of {args.rounds}", file=sys.stderr)
finally:
    subprocess.run(["kill", str(bus[1])])
    for p in reversed(procs):
        p.terminate()
    shutil.rmtree(work, ignore_errors=True)

mine = programs[0]
print(f"{'':14}" + "".join(f"{p.name:>14}" for p in programs) + "".join(f"{'÷ ' + p.name:>16}" for p in programs[1:]))
for row in mine.rows:
    medians = [statistics.median(p.rows[row]) if p.rows[row] else None for p in programs]
    cells = "".join(f"{m:14.2f}" if m is not None else f"{'-':>14}" for m in medians)
    ratios = "".join(f"{medians[0] / m:16.2f}" if m and medians[0] is not None else f"{'-':>16}" for m in medians[1:])
    print(f"{row:14}{cells}{ratios}")
