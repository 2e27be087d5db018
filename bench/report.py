#!/usr/bin/env python3
"""Measures each figure against its baseline in the same run and prints one table:
what, program figure, baseline figure, ratio, goal, met?

    report.py <release build folder> [runs]

Start-up is timed as whole processes, program and baseline taking turns, medians; the other
figures come from bench/figures.cpp and the front and side auto placement benchmarks.
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

BUILD = sys.argv[1]
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 21
BENCH = os.path.join(BUILD, "bench")
rows = []


def tool(name):
    return os.path.join(BENCH, name)


def run(cmd):
    return subprocess.run(cmd, check=True, capture_output=True, text=True).stdout.strip()


def wall(cmd):
    start = time.perf_counter()
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return (time.perf_counter() - start) * 1000.0


def interleaved(program, baseline, runs=RUNS, warmup=3):
    for _ in range(warmup):
        wall(program)
        wall(baseline)
    a, b = [], []
    for i in range(runs):
        first, second = (program, a), (baseline, b)
        if i % 2:
            first, second = second, first
        first[1].append(wall(first[0]))
        second[1].append(wall(second[0]))
    return statistics.median(a), statistics.median(b)


def row(what, program, baseline, unit, goal, limit, ratio=None):
    ratio = program / baseline if ratio is None else ratio
    rows.append((what, f"{program:.1f} {unit}", f"{baseline:.1f} {unit}", f"{ratio:.2f}",
                 goal, "yes" if ratio <= limit else "NO"))


def instructions(cmd):
    out = tempfile.NamedTemporaryFile(prefix="callgrind.", delete=False).name
    try:
        res = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"] + cmd,
                             check=True, capture_output=True, text=True)
    finally:
        os.unlink(out)
    for line in res.stderr.splitlines():
        if "Collected :" in line:
            return int(line.split(":")[1].strip())
    raise RuntimeError("no instruction count from callgrind")


def main():
    os.environ["QT_QPA_PLATFORM"] = "offscreen"
    probe, empty = tool("startup_probe"), tool("empty_window")

    p, b = interleaved([probe], [empty])
    row("start-up to the first painted frame (whole process)", p, b, "ms", "<= 1.5", 1.5)
    p, b = interleaved([probe, "--turn"], [empty, "--turn"])
    row("start-up to the first event-loop turn (whole process)", p, b, "ms", "<= 1.3", 1.3)
    if shutil.which("valgrind"):
        p, b = instructions([probe]), instructions([empty])
        rows.append(("start-up to the first frame, instructions (callgrind)", f"{p / 1e6:.1f} M",
                     f"{b / 1e6:.1f} M", f"{p / b:.2f}", "(load-independent view)", "-"))

    with tempfile.TemporaryDirectory() as tmp:
        jpeg = os.path.join(tmp, "24mp.jpg")
        run([tool("figures"), "make-jpeg", jpeg])
        djpeg = ["djpeg", "-scale", "1/4", "-outfile", os.devnull, jpeg]
        program, baseline = [], []
        for _ in range(5):  # turn about: five in-process medians, and djpeg runs between them
            program.append(float(run([tool("figures"), "open", jpeg, str(RUNS)])))
            baseline += [wall(djpeg) for _ in range(max(1, RUNS // 5))]
        program, baseline = statistics.median(program), statistics.median(baseline)
        row("open a 24 MP JPEG for display (in process) vs djpeg -scale 1/4 (process)",
            program, baseline, "ms", "<= 1.0", 1.0)

        step, still = map(float, run([tool("figures"), "drag", str(RUNS * 10)]).split())
        row("one grip drag step (move + the repaint it causes) vs repaint of the rectangle",
            step, still, "ms", "<= 1.5", 1.5)

        none, two = [], []
        for _ in range(5):
            none.append(int(run([tool("figures"), "memory", jpeg, "0"])))
            two.append(int(run([tool("figures"), "memory", jpeg, "2"])))
        none_mb, two_mb = statistics.median(none) / 1024, statistics.median(two) / 1024
        more = two_mb - none_mb
        rows.append(("peak memory, two 24 MP photos open vs none (whole process)",
                     f"{two_mb:.1f} MB", f"{none_mb:.1f} MB", f"+{more:.1f} MB", "<= +60 MB",
                     "yes" if more <= 60 else "NO"))

    # After the table is filled: every grip moved eight ways on both pages and measured again,
    # then the combinations ranked. Held to 5 ms; the ratio says how many measurements it costs.
    p, b = map(float, run([tool("verdict_figure"), str(RUNS * 10)]).split())
    rows.append(("codes at their boundary and who else could win, sample faces, vs one front + "
                 "side measurement", f"{p:.2f} ms", f"{b:.4f} ms", f"{p / b:.0f}", "<= 5 ms",
                 "yes" if p <= 5 else "NO"))

    auto = tool("auto_placement_bench")
    if os.path.exists(auto):
        out = run([auto, "--benchmark_format=json",
                   "--benchmark_filter=BM_ClickToGripsMoving|BM_DlibDetectorAndPredictorAlone|"
                   "BM_PhotoAnalysis|BM_DlibAloneOnPortrait|BM_LevellingOwnWork"])
        # Names without the run settings: "BM_PhotoAnalysis/frontal/iterations:5" -> ".../frontal".
        times = {"/".join(p for p in b["name"].split("/") if ":" not in p and p != "manual_time"):
                 b["real_time"] for b in json.loads(out)["benchmarks"]}
        # The click adds the upright second pass, the averaged predictions and the look at the
        # pixels to dlib's one.
        row("click to grips on a 24 MP photo vs dlib detector + predictor alone",
            times["BM_ClickToGripsMoving"], times["BM_DlibDetectorAndPredictorAlone"], "ms",
            "<= 1.2", 1.2)
        # Levelling the photo before the grips go on: a small part of the click.
        level = times["BM_LevellingOwnWork"]
        click = times["BM_ClickToGripsMoving"]
        row("levelling (eye line, tilt, repaint) vs the click to grips without it", level,
            click - level, "ms", "<= 0.2", 0.2)
        # The hairline, the nose bridge and the jaw's edge looked for in the pixels, on top of
        # the search: at most 20 ms on the decoded photo, a small part of the search.
        for tag, size in (("astronaut", "512 x 512"), ("frontal", "1350 x 1350")):
            p = times["BM_PhotoAnalysis/" + tag]
            b = times["BM_DlibAloneOnPortrait/" + tag]
            rows.append((f"hairline, nose bridge, jaw from the pixels, {size} portrait, vs dlib "
                         "detector + predictor alone on it", f"{p:.1f} ms", f"{b:.1f} ms",
                         f"{p / b:.3f}", "<= 20 ms, <= 0.1",
                         "yes" if p <= 20 and p / b <= 0.1 else "NO"))

    side = tool("profile_finder_bench")
    if os.path.exists(side):
        # One core, as the search's time is held to; the segmentation alone is its floor.
        cmd = [side, "--benchmark_format=json"]
        if shutil.which("taskset"):
            cmd = ["taskset", "-c", "0"] + cmd
        out = run(cmd)
        times = {b["name"].split("/")[0]: b["real_time"] for b in json.loads(out)["benchmarks"]}
        alone = times["BM_SilhouetteAlone"]
        for what, name in (("click to side grips", "BM_SideClickToGripsMoving"),
                           ("side search alone", "BM_ProfileSearch")):
            t = times[name]
            rows.append((f"{what} on a 24 MP photo, one core, vs the segmentation alone",
                         f"{t:.1f} ms", f"{alone:.1f} ms", f"{t / alone:.2f}",
                         "<= 1.25, <= 300 ms", "yes" if t / alone <= 1.25 and t <= 300 else "NO"))
        # Levelling the profile: the lid, the ear and a second reading, on top of the search.
        row("side levelling (lid, ear, second reading) vs the side search without it",
            times["BM_SideLevellingOwnWork"], times["BM_ProfileSearch"], "ms", "<= 0.2", 0.2)

    head = ("what", "program", "baseline", "ratio", "goal", "met?")
    widths = [max(len(r[i]) for r in rows + [head]) for i in range(len(head))]
    line = lambda r: "| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |"
    print(line(head))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(line(r))


if __name__ == "__main__":
    main()
