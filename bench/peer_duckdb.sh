#!/bin/sh
# Side-by-side peer: DuckDB's parallel CSV reader on the same file, installed
# from the npm registry into a temporary folder (nothing of it stays behind).
# Prints the wall time of `read_csv` into a table, median of 3, and the same
# for `veltaro-cli inspect --head 1`.
# Usage: bench/peer_duckdb.sh [BUILD_DIR] [CSV_FILE]   (Release build expected)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
file=${2:-/tmp/bench-data/wide.csv}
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
median() { sort -n | sed -n 2p; }
node "$peer/read.mjs" "$file" >/dev/null  # warm the page cache and the library
duck=$(for run in 1 2 3; do node "$peer/read.mjs" "$file" | cut -d' ' -f1; done | median)
veltaro=$(for run in 1 2 3; do
    /usr/bin/time -f %e "$build/bin/veltaro-cli" inspect --head 1 "$file" 2>&1 >/dev/null | tail -1
done | median)
echo "duckdb_read_csv_wide $duck s"
echo "veltaro_inspect_wide $veltaro s"
