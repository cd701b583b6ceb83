#!/usr/bin/env bash
# Fails when a C++ file under src/, tests/, tools/, benchmarks/ or fuzz/ is not laid
# out as .clang-format says. Files named in scripts/format-exceptions.txt
# (one path a line, # comments) are skipped until they are formatted.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
exceptions="scripts/format-exceptions.txt"
bad=()
while IFS= read -r -d '' file; do
  if [ -f "$exceptions" ] && grep -qxF "$file" "$exceptions"; then
    continue
  fi
  if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
    bad+=("$file")
  fi
done < <(find src tests tools benchmarks fuzz -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ "${#bad[@]}" -gt 0 ]; then
  echo "Not formatted (run clang-format -i on them):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "clang-format: every file is formatted"
