#!/usr/bin/python3
"""The yardstick for writer_bench: pandas to_csv (";", no index) of the same
JETI-shaped frame of 1,000,000 rows. Prints the median of three runs.
Needs Debian's python3-pandas: /usr/bin/python3 bench/pandas_to_csv.py"""
import os
import statistics
import tempfile
import time

import numpy as np
import pandas as pd

ROWS = 1_000_000
i = np.arange(ROWS, dtype=np.int64)
ms = 3_600_000 + i * 20
start_ms = i * 20
rng = np.random.default_rng(7)
frame = {
    "Time_ms": ms,
    "Time_s": ms / 1000.0,
    "Time_from_start_ms": start_ms,
    "Time_from_start_s": start_ms / 1000.0,
    "Time_rel": [f"{t // 3600000:02d}:{t // 60000 % 60:02d}:{t // 1000 % 60:02d}.{t % 1000:03d}" for t in start_ms.tolist()],
    "SampleIndex": i,
}
names = ["Rx | U Rx (V)", "Rx | A1", "Rx | A2", "Rx | Q (%)", "MUI | I (A)", "MUI | U (V)"]
for c, name in enumerate(names):
    v = np.round(((c + 1) * 3.7 + rng.integers(0, 10_000, ROWS) / 1000.0) * 100.0) / 100.0
    missing = (i < 50 * (c + 1)) | ((i + c * 37) % 997 == 0)
    v[missing] = np.nan
    frame[name] = v
df = pd.DataFrame(frame)

with tempfile.TemporaryDirectory() as d:
    path = os.path.join(d, "jeti.csv")
    times = []
    for _ in range(3):
        t0 = time.perf_counter()
        df.to_csv(path, sep=";", index=False, encoding="utf-8-sig")
        times.append(time.perf_counter() - t0)
    print(f"pandas {pd.__version__} to_csv: {statistics.median(times) * 1000:.0f} ms (median of 3), "
          f"{os.path.getsize(path) / 1e6:.1f} MB")
