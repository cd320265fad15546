#!/usr/bin/env python3
"""Prints the summary of one benchmark run from the JSON files that scripts/bench.sh leaves in
its results directory: a table of the figures that have targets, then the per-size and per-unit
tables, in Markdown."""

import json
import os
import sys

UNITS = ["Pixels", "Centimeters", "Inches", "Picas"]
TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def load_benchmarks(path):
    """run name -> entry; the median of repetitions where there are some."""
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        report = json.load(f)
    runs = {}
    for entry in report.get("benchmarks", []):
        if entry.get("error_occurred"):
            runs[entry["run_name"]] = dict(entry, failed=True)
            continue
        kind = entry.get("run_type")
        if kind == "aggregate" and entry.get("aggregate_name") != "median":
            continue
        if kind == "iteration" and entry["run_name"] in runs:
            continue  # a median aggregate wins over single repetitions
        runs[entry["run_name"]] = entry
    return runs


def ms(entry):
    if not entry or entry.get("failed"):
        return None
    return entry["real_time"] * TO_MS[entry.get("time_unit", "ns")]


def fmt_ms(value):
    if value is None:
        return "failed"
    if value < 0.01:
        return f"{value * 1000:.2f} µs"
    if value < 1:
        return f"{value:.3f} ms"
    return f"{value:.1f} ms" if value >= 10 else f"{value:.2f} ms"


def verdict(value, limit):
    if value is None:
        return "FAILED"
    return "met" if value <= limit else "MISSED"


def main():
    results = sys.argv[1]
    core = load_benchmarks(os.path.join(results, "core.json"))
    window = load_benchmarks(os.path.join(results, "window.json"))
    screen = load_benchmarks(os.path.join(results, "x11-screen.json"))
    x11 = {}
    if os.path.exists(os.path.join(results, "x11.json")):
        with open(os.path.join(results, "x11.json")) as f:
            x11 = json.load(f)

    rows = []  # (what, figure text, target text, verdict)

    def timed(what, entry, limit):
        value = ms(entry)
        rows.append((what, fmt_ms(value), f"≤ {fmt_ms(limit)}", verdict(value, limit)))

    timed("Full repaint, horizontal ruler 3840 px, Pixels",
          window.get("BM_RulerRepaint/length:3840/unit:0"), 2.0)
    timed("Readout drawn outside a repaint (Pixels)", window.get("BM_ShowReadout/unit:0"), 0.1)
    timed("Pointer move in a measuring zone, magnifier up (Pixels)",
          window.get("BM_PointerMove/unit:0/flush:0"), 0.5)
    timed("Band step on a 1920 px ruler", window.get("BM_BandStep/magnifier:0"), 2.0)
    p2p = window.get("BM_PointToPointMove/line:1000")
    timed("Point-to-point move, 1000 px line on 3840×2160", p2p, 0.5)
    if p2p and not p2p.get("failed"):
        rows.append(("… pixels it updates (both lines)",
                     f"{p2p['touched_px']:.0f} px = {p2p['screen_pct']:.2f} % of the screen",
                     "∝ line length", ""))
    timed("Measuring bench: spacing move on a plain 3840×2160 monitor (beams to its borders)",
          window.get("BM_BenchSpacingMove/framed:0"), 1.0)
    timed("Measuring bench: line move with 50 measurements kept, 3840×2160",
          window.get("BM_BenchLineMoveWithKept/kept:50"), 0.5)
    startup = x11.get("startup")
    if startup:
        ratio = startup["ratio"]
        rows.append((f"Start-up to window mapped (Xvfb + openbox), median of {startup['runs']}",
                     f"{startup['ruler_ms']:.0f} ms vs minimal Qt {startup['minimal_ms']:.0f} ms"
                     f" = {ratio:.2f}×", "≤ 1.3×", "met" if ratio <= 1.3 else "MISSED"))
        rows.append(("… CPU time until mapped",
                     f"{startup['ruler_cpu_ms']:.0f} ms vs {startup['minimal_cpu_ms']:.0f} ms"
                     f" = {startup['cpu_ratio']:.2f}×", "", ""))
        rows.append(("… against a minimal Qt window that shows one line of text",
                     f"{startup['minimal_text_ms']:.0f} ms (CPU "
                     f"{startup['minimal_text_cpu_ms']:.0f} ms): ruler = "
                     f"{startup['ratio_text']:.2f}×", "", ""))
        if "ratio_label" in startup:
            label = startup["ratio_label"]
            rows.append(("… against a lone QLabel window showing that line",
                         f"{startup['minimal_label_ms']:.0f} ms (CPU "
                         f"{startup['minimal_label_cpu_ms']:.0f} ms): ruler = {label:.2f}×",
                         "≤ 1.10×", "met" if label <= 1.10 else "MISSED"))
        peak = startup["ruler_vmhwm_mb"]
        rows.append(("Peak memory once mapped (VmHWM)",
                     f"{peak:.1f} MB (minimal Qt {startup['minimal_vmhwm_mb']:.1f} MB, "
                     f"with text {startup['minimal_text_vmhwm_mb']:.1f} MB)",
                     "≤ 40 MB", "met" if peak <= 40 else "MISSED"))
    else:
        rows.append(("Start-up and memory under X11", "not run", "", "FAILED"))
    for name, what in (("BM_CopyScreen", "Screen capture 40×40 on Xvfb"),
                       ("BM_FeedMagnifier", "Magnifier feed with the real capture on Xvfb")):
        timed(what, screen.get(name), 1.0)
    p2p_start = x11.get("p2p")
    if p2p_start:
        ratio = p2p_start.get("ratio_to_xwd")
        rows.append((f"Point-to-point start on 3840×2160, click to overlay mapped, against "
                     f"`xwd -root` in the same run, medians of {p2p_start['runs']}",
                     f"{p2p_start['median_ms']:.0f} ms vs "
                     f"{p2p_start.get('xwd_median_ms', float('nan')):.0f} ms: "
                     f"{ratio if ratio is not None else float('nan'):.2f}×",
                     "≤ 0.33×", verdict(ratio, 1 / 3)))
        at_once = p2p_start.get("at_once_ratio_to_xwd")
        if at_once is not None:
            rows.append(("The same, clicked the moment the pointer reaches the button",
                         f"{p2p_start['at_once_median_ms']:.0f} ms: {at_once:.2f}×", "≤ 0.33×",
                         verdict(at_once, 1 / 3)))

    print("\n## Summary\n")
    print("| Benchmark | Figure | Target | |")
    print("| --- | --- | --- | --- |")
    for row in rows:
        print("| " + " | ".join(row) + " |")

    print("\n### Full repaint of a horizontal ruler (median)\n")
    print("| Length | " + " | ".join(UNITS) + " |")
    print("| --- |" + " --- |" * len(UNITS))
    for length in (500, 1920, 3840, 7680):
        cells = [fmt_ms(ms(window.get(f"BM_RulerRepaint/length:{length}/unit:{u}")))
                 for u in range(4)]
        print(f"| {length} px | " + " | ".join(cells) + " |")

    print("\n### Per unit (median)\n")
    print("| Operation | " + " | ".join(UNITS) + " |")
    print("| --- |" + " --- |" * len(UNITS))
    for title, pattern in (("Readout outside a repaint", "BM_ShowReadout/unit:{u}"),
                           ("Pointer move, magnifier up", "BM_PointerMove/unit:{u}/flush:0"),
                           ("… and the offscreen flush", "BM_PointerMove/unit:{u}/flush:1")):
        cells = [fmt_ms(ms(window.get(pattern.format(u=u)))) for u in range(4)]
        print(f"| {title} | " + " | ".join(cells) + " |")

    print("\n### Other figures (median)\n")
    print("| Operation | Time | Note |")
    print("| --- | --- | --- |")
    band_on = window.get("BM_BandStep/magnifier:1")
    print(f"| Band step with the magnifier on | {fmt_ms(ms(band_on))} | |")
    for length in (250, 500, 1000, 2000):
        entry = window.get(f"BM_PointToPointMove/line:{length}")
        note = ""
        if entry and not entry.get("failed"):
            note = (f"{entry['touched_px']:.0f} px updated, "
                    f"{entry['px_per_line_px']:.1f} per pixel of line")
        print(f"| Point-to-point move, {length} px line | {fmt_ms(ms(entry))} | {note} |")
    print(f"| X round trip on Xvfb | {fmt_ms(ms(screen.get('BM_XRoundTrip')))} | "
          "floor under any capture |")
    print(f"| Pointer move on Xvfb, real capture, magnifier up | "
          f"{fmt_ms(ms(screen.get('BM_PointerMove')))} | |")
    if p2p_start:
        print(f"| Point-to-point start, each run | "
              f"{', '.join(f'{t:.0f}' for t in p2p_start['all_ms'])} ms | |")
        if "xwd_all_ms" in p2p_start:
            print(f"| `xwd -root` on the same screen, each run | "
                  f"{', '.join(f'{t:.0f}' for t in p2p_start['xwd_all_ms'])} ms | |")
    if startup:
        print(f"| Start-up runs, ruler | {', '.join(f'{t:.0f}' for t in startup['ruler_all_ms'])}"
              " ms | |")
        print(f"| Start-up runs, minimal Qt | "
              f"{', '.join(f'{t:.0f}' for t in startup['minimal_all_ms'])} ms | |")
        print(f"| Start-up runs, minimal Qt with text | "
              f"{', '.join(f'{t:.0f}' for t in startup['minimal_text_all_ms'])} ms | |")
        if startup.get("failures"):
            print(f"| Start-up runs that never mapped | {len(startup['failures'])} | "
                  f"{'; '.join(startup['failures'])} |")
    layout = core.get("BM_LayoutScale/length:3840/unit:0/orient:0")
    readout = core.get("BM_FormatReadout/unit:1")
    print(f"| Scale layout alone, 3840 px, Pixels (core) | {fmt_ms(ms(layout))} | |")
    print(f"| Readout formatting alone, Centimeters (core) | {fmt_ms(ms(readout))} | |")

    missed = [row[0] for row in rows if row[3] in ("MISSED", "FAILED")]
    if missed:
        print("\nNot met: " + "; ".join(missed))
        return 1
    print("\nEvery target met.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
