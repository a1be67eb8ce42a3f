#!/usr/bin/env bash
# One EncodePassword + DecodePassword pair (two scrypt derivations) under Wine, beside two of
# Node's scryptSync calls on the same parameters: wall clock and CPU time (the CPU figure is the
# one to trust on a busy machine). Goal: ratio <= 1.3. $1 = build folder.
set -euo pipefail
bin="$1/bin"
rounds=${CRYPT_SCRYPT_ROUNDS:-7}
ours=$(wine "$bin/bench_crypt_scrypt.exe" "$rounds" | tr -d '\r')
ours_ms=$(awk '/^pair_ms/{print $2}' <<<"$ours")
ours_cpu=$(awk '/^pair_cpu_ms/{print $2}' <<<"$ours")
node_out=$(node -e '
const crypto = require("crypto");
const opt = { N: 65536, r: 8, p: 1, maxmem: 256 * 1024 * 1024 };
const wall = [], cpu = [];
for (let i = 0; i < '"$rounds"'; i++) {
  const t0 = process.hrtime.bigint(), c0 = process.cpuUsage();
  crypto.scryptSync("password", crypto.randomBytes(16), 32, opt);
  crypto.scryptSync("password", crypto.randomBytes(16), 32, opt);
  const c = process.cpuUsage(c0);
  wall.push(Number(process.hrtime.bigint() - t0) / 1e6);
  cpu.push((c.user + c.system) / 1000);
}
const med = (a) => a.sort((x, y) => x - y)[Math.floor(a.length / 2)].toFixed(1);
console.log(med(wall), med(cpu));')
read -r node_ms node_cpu <<<"$node_out"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", a/b}'; }
printf '%-52s %9s %9s %7s\n' "scrypt N=65536 r=8 p=1, two derivations (median of $rounds)" "ours" "node" "ratio"
printf '%-52s %9s %9s %7s\n' "EncodePassword+DecodePassword, wall ms" "$ours_ms" "$node_ms" "$(ratio "$ours_ms" "$node_ms")"
printf '%-52s %9s %9s %7s\n' "EncodePassword+DecodePassword, CPU ms" "$ours_cpu" "$node_cpu" "$(ratio "$ours_cpu" "$node_cpu")"
echo "goal: ratio <= 1.3"
