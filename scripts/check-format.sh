#!/usr/bin/env bash
# Fails when a C++ file of the project is not formatted as .clang-format says.
set -euo pipefail
cd "$(dirname "$0")/.."
files=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | grep -v '^build' || true)
[[ -z $files ]] && exit 0
# shellcheck disable=SC2086
clang-format --dry-run --Werror $files
