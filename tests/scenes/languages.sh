#!/usr/bin/env bash
# The language the game is shown in, as the system asks for it: the locale (LC_ALL, else
# LC_MESSAGES, else LANG), GNU's LANGUAGE list before it unless the locale is "C", and --language
# before both; English when none of them names a language the game has. Each run dumps the main
# menu's Play label.
set -euo pipefail
furrow=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
printf 'frames 2\ndump /Canvas/Play/Play Label\nquit\n' >"$data/script.txt"
status=0
# environment | options | the label shown
runs=(
  'LANG=pl_PL.UTF-8||Graj'
  'LANG=uk_UA.UTF-8||Грати'
  'LANG=de_DE.UTF-8||Play'
  'LANG=de_DE.UTF-8 LANGUAGE=fr:uk:pl||Грати'
  'LANG=C.UTF-8 LANGUAGE=pl||Play'
  'LC_ALL=uk_UA.UTF-8 LANG=pl_PL.UTF-8||Грати'
  'LC_MESSAGES=pl_PL.UTF-8 LANG=en_GB.UTF-8||Graj'
  'LANG=pl_PL.UTF-8|--language uk|Грати'
  'LANG=uk_UA.UTF-8|--language en|Play'
)
for run in "${runs[@]}"; do
  IFS='|' read -r environment options label <<<"$run"
  rm -f "$data/trace.jsonl"
  # shellcheck disable=SC2086 # the environment and options are lists of words
  env -u LC_ALL -u LC_MESSAGES -u LANG -u LANGUAGE $environment "$furrow" --headless --scene MainMenu \
    --data-dir "$data" --script "$data/script.txt" --trace "$data/trace.jsonl" $options >/dev/null
  if grep '"ev":"dump"' "$data/trace.jsonl" | grep -qF "\"text\":\"$label\""; then
    echo "ok: $environment $options: $label"
  else
    echo "$environment $options: the menu does not say '$label':"
    grep '"ev":"dump"' "$data/trace.jsonl" | sed -n 's/.*"text":"\([^"]*\)".*/    \1/p'
    status=1
  fi
done
exit $status
