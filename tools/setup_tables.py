#!/usr/bin/python3
"""Runs the engine over the lesson set-ups of examples/ and prints the tables of
docs/setups.md: the scatter-to-primary ratio (SPR) of the central 2 x 2 cm and
20 x 20 cm squares for each thickness, field and air gap, and the figures of
the 10:1 grid (primary and scatter transmission, selectivity, Bucky factor and
contrast improvement factor), every figure with its standard error from the
run's batches.

Usage: tools/setup_tables.py [HISTORIES] [RUN_DIR]
  HISTORIES  histories per set-up (default 1e7)
  RUN_DIR    a complete working directory (default build/run)

The spectrum is 100 kV, 12 degrees, 2.5 mm aluminium (lumispec); every run is
`Lumicore-1 --batch --threads 2 --seed 1 --setup FILE`, so the tables are
reproduced exactly by the same build.
"""
import json
import math
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
HISTORIES = float(sys.argv[1]) if len(sys.argv) > 1 else 1e7
RUN_DIR = pathlib.Path(sys.argv[2] if len(sys.argv) > 2 else ROOT / "build" / "run")

SPR_ROWS = [
    ("thickness 10 cm", "thickness_10cm"), ("thickness 20 cm", "thickness_20cm"),
    ("thickness 30 cm", "thickness_30cm"), ("field 10 × 10 cm", "field_10cm"),
    ("field 20 × 20 cm", "field_20cm"), ("field 30 × 30 cm", "field_30cm"),
    ("air gap 0 cm", "air_gap_0cm"), ("air gap 10 cm", "air_gap_10cm"),
    ("air gap 20 cm", "air_gap_20cm"), ("grid 10:1", "grid_10to1"),
]


def run(work, example):
    subprocess.run([str(work / "Lumicore-1"), "--batch", "--threads", "2", "--seed", "1",
                    "--setup", str(ROOT / "examples" / f"{example}.json")],
                   cwd=work, check=True, stdout=subprocess.DEVNULL)
    figures = {}
    for name, roi in (("centre", "15,15,2,2"), ("field", "15,15,20,20")):
        out = subprocess.run([str(work / "lumiresult"), "--json", "--roi", roi], cwd=work,
                             check=True, capture_output=True, text=True).stdout
        figures[name] = json.loads(out)["roi"]
    return figures


def rounded(value, error):
    """Two significant digits of the error, the value to the same place."""
    if not error > 0:
        return f"{value:.4g}"
    place = 1 - math.floor(math.log10(error))
    place = max(place, 0)
    return f"{value:.{place}f} ± {error:.{place}f}"


def ratio(a, ea, b, eb):
    """a / b of two independent runs, with its first-order error."""
    r = a / b
    return r, abs(r) * math.hypot(ea / a, eb / b)


def main():
    work = pathlib.Path(tempfile.mkdtemp())
    try:
        for f in ("Lumicore-1", "lumispec", "lumiresult", "Water.mix", "Water.xfs", "Mus2018.dat"):
            shutil.copy(RUN_DIR / f, work / f)
        shutil.copytree(RUN_DIR / "materials", work / "materials")
        subprocess.run([str(work / "lumispec"), "--kv", "100", "--angle", "12", "--inherent",
                        "1", "--al", "1.5", "-o", "P_Spectrum.dat"], cwd=work, check=True)
        (work / "history.dat").write_bytes(f"{HISTORIES:.2E}\r\n".encode())
        results = {example: run(work, example) for _, example in SPR_ROWS}
    finally:
        shutil.rmtree(work)

    print(f"Histories per set-up: {HISTORIES:.0e}\n")
    print("| set-up | SPR, central 2 × 2 cm | SPR, central 20 × 20 cm |")
    print("| --- | --- | --- |")
    for label, example in SPR_ROWS:
        c, f = results[example]["centre"], results[example]["field"]
        print(f"| {label} | {rounded(c['spr'], c['spr_stderr'])} | "
              f"{rounded(f['spr'], f['spr_stderr'])} |")

    print("\n| grid 10:1 | central 2 × 2 cm | central 20 × 20 cm |")
    print("| --- | --- | --- |")
    rows = {"primary transmission Tp": [], "scatter transmission Ts": [],
            "total transmission Tt": [], "selectivity Tp/Ts": [],
            "Bucky factor 1/Tt": [], "contrast improvement factor Tp/Tt": []}
    for region in ("centre", "field"):
        open_, grid = results["grid_10to1"], results["air_gap_0cm"]
        g, o = open_[region], grid[region]

        def transmission(kind):
            return ratio(g[kind]["sum_keV"], g[kind]["sum_keV_stderr"], o[kind]["sum_keV"],
                         o[kind]["sum_keV_stderr"])
        tp, ts, tt = transmission("primary"), transmission("scattered"), transmission("all")
        rows["primary transmission Tp"].append(tp)
        rows["scatter transmission Ts"].append(ts)
        rows["total transmission Tt"].append(tt)
        rows["selectivity Tp/Ts"].append(ratio(tp[0], tp[1], ts[0], ts[1]))
        rows["Bucky factor 1/Tt"].append((1 / tt[0], tt[1] / tt[0] ** 2))
        rows["contrast improvement factor Tp/Tt"].append(ratio(tp[0], tp[1], tt[0], tt[1]))
    for label, values in rows.items():
        print(f"| {label} | " + " | ".join(rounded(v, e) for v, e in values) + " |")


if __name__ == "__main__":
    main()
