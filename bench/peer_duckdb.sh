#!/bin/sh
# Side-by-side peer: DuckDB's parallel CSV reader on the same file, installed
# from the npm registry into a temporary folder (nothing of it stays behind).
# Prints the wall time of `read_csv` into a table and of `veltaro-cli inspect
# --head 1`, each the median of PEER_RUNS (default 5) runs taken in turns, and
# their ratio, named after NAME (default: wide).
# Usage: bench/peer_duckdb.sh [BUILD_DIR] [CSV_FILE] [NAME]   (Release build expected)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
file=${2:-/tmp/bench-data/wide.csv}
name=${3:-wide}
peer=$(mktemp -d)
trap 'rm -rf "$peer"' EXIT
(cd "$peer" && npm init -y >/dev/null && npm install --silent --no-audit --no-fund @duckdb/node-api >/dev/null)
cat >"$peer/read.mjs" <<'JS'
import { DuckDBInstance } from '@duckdb/node-api';
const file = process.argv[2];
const instance = await DuckDBInstance.create(':memory:');
const connection = await instance.connect();
const start = process.hrtime.bigint();
await connection.run(`CREATE TABLE t AS SELECT * FROM read_csv('${file.replaceAll("'", "''")}')`);
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
const rows = (await connection.runAndReadAll('SELECT count(*) FROM t')).getRows()[0][0];
console.log(`${seconds.toFixed(3)} ${rows}`);
JS
runs=${PEER_RUNS:-5}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
node "$peer/read.mjs" "$file" >/dev/null  # warm the page cache and the library
# The two take turns, so that a machine that gets busier or quieter meanwhile
# weighs on both alike.
duck_times=$(mktemp) veltaro_times=$(mktemp)
trap 'rm -rf "$peer" "$duck_times" "$veltaro_times"' EXIT
for run in $(seq "$runs"); do
    node "$peer/read.mjs" "$file" | cut -d' ' -f1 >>"$duck_times"
    /usr/bin/time -f %e "$build/bin/veltaro-cli" inspect --head 1 "$file" 2>&1 >/dev/null | tail -1 >>"$veltaro_times"
done
duck=$(median <"$duck_times")
veltaro=$(median <"$veltaro_times")
echo "duckdb_read_csv_$name $duck s"
echo "veltaro_inspect_$name $veltaro s"
awk -v v="$veltaro" -v d="$duck" -v n="$name" 'BEGIN { printf "inspect_%s_over_duckdb %.2f x\n", n, v / d }'
