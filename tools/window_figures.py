#!/usr/bin/env python3
"""The window's battery and smoothness figures, measured under a private X server (Xvfb) with
software GL, for any build of the game (a present probe is preloaded, so older builds measure the
same way):

  idle      CPU (% of one core, all threads) and presents a second of still screens: Main, the
            earth level list, the shop (its running ninja is animated), a level's pause board
  play      presents a second in a level with the right arrow held
  walk      every scene of the catalogue in turn: the main thread's present time (the game's
            own drawing of a picture, from its first clear to the call that hands it to the GL
            driver) p50/p99/max, first visits included, the driver's present call apart, and the
            memory (RssAnon: the process's private pages, heap and stacks) after each scene,
            against a bare SDL window's with the same renderer held open as long: what the game
            holds beyond the display's connection and the GL driver's context
  start     window start to its first present, against a bare SDL window with a renderer,
            the two in turn
  headless  a long headless run with --dump (default 10M frames): peak memory, dump size
  callgrind instructions per logic frame on the boss stages (valgrind)

  tools/window_figures.py [--build DIR] [--only idle,play,walk,start,headless,callgrind]
                          [--frames N] [--seconds S]

DIR holds emberstone, ember_present_probe.so and ember_bare_window (default build-rel, a Release
build; made when missing). Prints one line per figure.
"""
import argparse
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TICK = os.sysconf("SC_CLK_TCK")


def xvfb():
    r, w = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1600x900x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=(w,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    with os.fdopen(r) as f:
        display = f.readline().strip()
    if not display:
        sys.exit("window_figures: Xvfb did not start")
    return proc, ":" + display


class Game:
    """The game (or any program) in the X server, with the present probe preloaded."""

    def __init__(self, args, env, work, name):
        self.probe = os.path.join(work, name + ".presents")
        e = dict(env, EMBER_PROBE_OUT=self.probe)
        self.started = time.monotonic_ns()
        self.proc = subprocess.Popen(args, env=e, stdout=subprocess.PIPE,
                                     stderr=open(os.path.join(work, name + ".log"), "w"),
                                     text=True)

    def cpu_ticks(self):
        with open(f"/proc/{self.proc.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime + stime, every thread

    def rss_anon_mb(self):
        with open(f"/proc/{self.proc.pid}/status") as f:
            for line in f:
                if line.startswith("RssAnon:"):
                    return int(line.split()[1]) / 1024
        return 0

    def presents(self):
        try:
            with open(self.probe) as f:
                return [tuple(int(v) for v in line.split()) for line in f if line.count(" ") == 2]
        except FileNotFoundError:
            return []

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def script_file(work, name, lines):
    path = os.path.join(work, name + ".script")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return path


def game_args(build, work, name, scene, script):
    return [os.path.join(build, "emberstone"), "--scene", scene, "--data-dir",
            os.path.join(work, "data-" + name), "--script", script_file(work, name, script)]


def idle(build, env, work, seconds):
    cases = [("Main", "Main", []), ("level list", "SelectLevelEarth", []),
             ("shop", "Shop", []),
             ("pause board", "Level1", ["frames 300", "key down p", "frames 2", "key up p"])]
    for label, scene, pre in cases:
        name = "idle-" + scene
        g = Game(game_args(build, work, name, scene, pre + ["frames 10000000"]), env, work, name)
        time.sleep(3 + 300 / 60 * bool(pre))  # start-up, the first pictures, the pause
        c0, p0, t0 = g.cpu_ticks(), len(g.presents()), time.monotonic()
        time.sleep(seconds)
        c1, p1, t1 = g.cpu_ticks(), len(g.presents()), time.monotonic()
        g.stop()
        print(f"idle {label:12s} CPU {100 * (c1 - c0) / TICK / (t1 - t0):5.1f} % of a core, "
              f"{(p1 - p0) / (t1 - t0):5.1f} presents/s")


def play(build, env, work, seconds):
    # At the X server's own 60 Hz, and as on a 120 Hz display (no vsync: the window paces itself).
    for label, extra in (("60 Hz", {}), ("120 Hz", {"EMBER_REFRESH_HZ": "120",
                                                    "SDL_RENDER_VSYNC": "0"})):
        name = "play" + label.split()[0]
        g = Game(game_args(build, work, name, "Level1", ["frames 240", "key down right",
                                                         "frames 10000000"]),
                 dict(env, **extra), work, name)
        time.sleep(6)  # past the level's start screen
        c0, p0, t0 = g.cpu_ticks(), len(g.presents()), time.monotonic()
        time.sleep(seconds)
        c1, p1, t1 = g.cpu_ticks(), len(g.presents()), time.monotonic()
        g.stop()
        print(f"play Level1 (right held) at {label}: CPU "
              f"{100 * (c1 - c0) / TICK / (t1 - t0):5.1f} % of a core, "
              f"{(p1 - p0) / (t1 - t0):5.1f} presents/s")


def scenes(build):
    out = subprocess.run([os.path.join(build, "emberstone"), "--headless", "--list-scenes"],
                         capture_output=True, text=True, check=True).stdout
    return [line.split()[1] for line in out.splitlines()]


def walk(build, env, work, frames=90):
    names = scenes(build)
    lines = []
    for s in names:
        lines += [f"load {s}", f"frames {frames}", f"echo visited {s}"]
    lines.append("frames 30")
    g = Game(game_args(build, work, "walk", names[0], lines), dict(env, EMBER_PRESENT_STATS="1"),
             work, "walk")
    memory, visits = [], []
    for line in g.proc.stdout:
        if line.startswith("visited "):
            memory.append((line.split()[1], g.rss_anon_mb()))
            visits.append((time.monotonic_ns(), line.split()[1]))
    g.proc.wait()
    draws = sorted(d / 1e6 for _, d, _ in g.presents())
    swaps = sorted(s / 1e6 for _, _, s in g.presents())
    if not draws:
        print("walk: no presents (see walk.log)")
        return
    p99 = draws[min(len(draws) - 1, int(len(draws) * 0.99))]
    print(f"walk {len(names)} scenes: {len(draws)} presents, present p50 "
          f"{statistics.median(draws):.2f} ms, p99 {p99:.2f} ms, max {draws[-1]:.2f} ms; the driver's "
          f"present call p50 {statistics.median(swaps):.2f} ms")
    def scene_at(t):  # the scene a present at t belongs to (its visit ends after it)
        return next((n for end, n in visits if end >= t), names[-1])
    slowest = sorted(g.presents(), key=lambda p: -p[1])[:3]
    print("walk slowest presents: " + ", ".join(f"{d / 1e6:.2f} ms in {scene_at(t)}"
                                              for t, d, _ in slowest))
    with open(os.path.join(work, "walk.log")) as f:
        for line in f:
            if line.startswith("emberstone: presents") or "made as it was drawn" in line:
                print("walk (the game's own figures) " + line.strip())
    peak = max(memory, key=lambda m: m[1])
    bare = bare_memory_mb(build, env, work)
    print(f"walk memory (RssAnon) after the last scene {memory[-1][1]:.1f} MB, highest "
          f"{peak[1]:.1f} MB after {peak[0]}; a bare SDL window {bare:.1f} MB: the game's own "
          f"{memory[-1][1] - bare:.1f} MB after the last scene, {peak[1] - bare:.1f} MB at most")
    print("walk memory by scene: " + " ".join(f"{n}={m:.0f}" for n, m in memory))


def bare_memory_mb(build, env, work, seconds=3):
    g = Game([os.path.join(build, "ember_bare_window"), "--hold"], env, work, "bare-hold")
    time.sleep(seconds)  # its first pictures presented, as the game's were
    mb = g.rss_anon_mb()
    g.stop()
    return mb


def first_present_ms(args, env, work, name):
    g = Game(args, env, work, name)
    deadline = time.time() + 20
    while not g.presents() and time.time() < deadline:
        time.sleep(0.005)
    p = g.presents()
    g.stop()
    return (p[0][0] - g.started) / 1e6 if p else float("nan")


def start(build, env, work, runs=11):
    # In turn, bare window then game, so that a machine getting busier or quieter meanwhile
    # weighs on both alike; the median of the pairs' differences as well as of each.
    bare, game = [], []
    for i in range(runs):
        bare.append(first_present_ms([os.path.join(build, "ember_bare_window")], env, work,
                                     f"bare{i}"))
        game.append(first_present_ms(game_args(build, work, f"start{i}", "Main",
                                               ["frames 10000000"]), env, work, f"start{i}"))
    pairs = [g - b for g, b in zip(game, bare)]
    print(f"start to first present (median of {runs}, in turn): game {statistics.median(game):.1f} "
          f"ms, bare SDL window {statistics.median(bare):.1f} ms; the game later by "
          f"{statistics.median(pairs):.1f} ms (median of the pairs; "
          f"{min(pairs):.1f} to {max(pairs):.1f})")


def headless(build, work, frames):
    # Busy input for the whole run: the level loaded afresh every 1200 frames (a game over would
    # freeze it), the ninja running left and jumping (airborne, the run cue restarts every frame).
    visit = ["load Level1", "key down left", "key down up", "frames 100", "key up up",
             "frames 500", "key down up", "frames 100", "key up up", "frames 500"]
    lines = ["key up left"] + visit * max(1, frames // 1200)
    script = script_file(work, "long", lines)
    dump = os.path.join(work, "long.json")
    t0 = time.monotonic()
    r = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", os.path.join(work, "long.kb"),
                        os.path.join(build, "emberstone"), "--headless", "--scene", "Level1",
                        "--data-dir", os.path.join(work, "data-long"), "--script", script,
                        "--dump", dump], capture_output=True, text=True)
    if r.returncode != 0:
        print(f"headless: the run failed ({r.returncode}): {r.stderr[-500:]}")
        return
    with open(os.path.join(work, "long.kb")) as f:
        kb = int(f.read().split()[-1])
    print(f"headless {frames} frames with --dump: peak memory {kb / 1024:.1f} MB, dump "
          f"{os.path.getsize(dump) / 1e6:.2f} MB, {time.monotonic() - t0:.0f} s")


def callgrind(build, work, frames=600):
    for scene in ("Level29", "Fire29"):
        script = script_file(work, "cg-" + scene, ["frames 300", "key down right", "key down f",
                                                   f"frames {frames}"])
        out = os.path.join(work, "cg-" + scene + ".out")
        subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out,
                        "--toggle-collect=ember::Engine::frame()",
                        os.path.join(build, "emberstone"), "--headless", "--scene", scene,
                        "--data-dir", os.path.join(work, "data-cg"), "--script", script],
                       capture_output=True, check=True)
        total = 0
        with open(out) as f:
            for line in f:
                if line.startswith("summary:"):
                    total = int(line.split()[1])
        print(f"callgrind {scene}: {total / (frames + 300):.0f} instructions per logic frame")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--build", default=os.path.join(ROOT, "build-rel"))
    ap.add_argument("--only", default="idle,play,walk,start,headless,callgrind")
    ap.add_argument("--frames", type=int, default=10_000_000)
    ap.add_argument("--seconds", type=float, default=10)
    a = ap.parse_args()
    build = os.path.abspath(a.build)
    if not os.path.exists(os.path.join(build, "emberstone")):
        subprocess.run(["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release"],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", build, "-j8"], check=True, stdout=subprocess.DEVNULL)
    only = a.only.split(",")
    work = tempfile.mkdtemp(prefix="window-figures-")
    server, display = (None, None)
    if set(only) & {"idle", "play", "walk", "start"}:
        server, display = xvfb()
    env = dict(os.environ, DISPLAY=display or "", SDL_VIDEODRIVER="x11",
               SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"),
               LIBGL_ALWAYS_SOFTWARE="1",
               LD_PRELOAD=os.path.join(build, "ember_present_probe.so"))
    try:
        if "idle" in only:
            idle(build, env, work, a.seconds)
        if "play" in only:
            play(build, env, work, a.seconds)
        if "walk" in only:
            walk(build, env, work)
        if "start" in only:
            start(build, env, work)
        if "headless" in only:
            headless(build, work, a.frames)
        if "callgrind" in only:
            callgrind(build, work)
    finally:
        if server:
            server.terminate()
            server.wait()
    print(f"(logs in {work})")


if __name__ == "__main__":
    main()
