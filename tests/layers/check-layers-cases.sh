#!/usr/bin/env bash
# The layer check against small planted trees: a clean tree passes, and each planted include that
# breaks a layer, and each include loop between folders, fails with its reason named.
#   tests/layers/check-layers-cases.sh [REPO]
set -uo pipefail
repo=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
check="$repo/scripts/check-layers"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A clean tree in the layers' shape: engine, utilities, data, shared, subsystems, wiring, scenes, bot.
plant_base() {
  local root=$1
  rm -rf "$root" && mkdir -p "$root"
  add() {
    local file=$1
    shift
    mkdir -p "$root/$(dirname "$file")"
    printf '%s\n' "$@" >"$root/$file"
  }
  add src/platform/core/Engine.h '#pragma once'
  add src/platform/ui/UiRoles.h '#pragma once' '#include "platform/core/Engine.h"'
  add src/platform/web/page/shell.html '<title>Quobble</title>' '<p>Quobble could not start.</p>'
  add src/frame/Util.h '#pragma once' '#include "platform/core/Engine.h"'
  add src/data/Data.h '#pragma once' '#include "frame/Util.h"'
  add src/shared/ILevelEvents.h '#pragma once' '#include "data/Data.h"'
  add src/popups/Popup.h '#pragma once' '#include "shared/ILevelEvents.h"'
  add src/truck/Truck.h '#pragma once' '#include "popups/Popup.h"'
  add src/level/Level.cpp '#include "popups/Popup.h"' '#include "truck/Truck.h"'
  add src/level/flow/Flow.cpp '#include "level/slots/Slots.h"' '#include "level/Level.h"'
  add src/level/slots/Slots.h '#pragma once' '#include "level/Level.h"'
  add src/wiring/Installer.cpp '#include "level/Level.h"'
  add src/scenes/Scene.cpp '#include "wiring/Installer.h"' '#include "platform/ui/UiRoles.h"' '#include "scenes/kit/Kit.h"'
  add src/scenes/kit/Kit.h '#pragma once' '#include "platform/ui/UiRoles.h"'
  add src/bot/Bot.cpp '#include "platform/ui/UiRoles.h"' '#include "bot/Bot.h"'
  add src/main.cpp '#include "scenes/Scene.h"'
}

failures=0
# name | what to plant: file=include line, several joined by ";" | text the check must print ("" = must pass)
while IFS='|' read -r name plants reason; do
  [ -z "$name" ] && continue
  plant_base "$work/tree"
  IFS=';' read -ra planted <<<"$plants"
  for plant in "${planted[@]}"; do
    file=${plant%%=*}
    mkdir -p "$work/tree/$(dirname "$file")"
    echo "${plant#*=}" >>"$work/tree/$file"
  done
  output=$("$check" "$work/tree" 2>&1)
  status=$?
  if [ -z "$reason" ]; then
    if [ $status -ne 0 ]; then
      echo "FAIL $name: the clean tree was refused:"; echo "$output"; failures=$((failures + 1))
    else
      echo "ok   $name"
    fi
  elif [ $status -eq 0 ] || ! grep -qF -- "$reason" <<<"$output"; then
    echo "FAIL $name: expected a refusal naming \"$reason\", got (status $status):"; echo "$output"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
done <<'CASES'
the clean tree passes||
a subsystem includes the wiring|src/level/Slots.cpp=#include "wiring/Installer.h"|a subsystem does not include the wiring
a subsystem includes the scenes|src/truck/View.cpp=#include "scenes/Scene.h"|a subsystem does not include the scenes
the wiring includes the scenes|src/wiring/Launch.cpp=#include "scenes/Scene.h"|the wiring does not include the scenes
two folders include each other|src/popups/Popup.cpp=#include "level/flow/LevelManager.h"|an include loop between level and popups
two subfolders include each other|src/level/slots/Slots.cpp=#include "level/flow/Flow.h"|an include loop between level/flow and level/slots
a folder and its subfolder include each other|src/scenes/kit/Kit.cpp=#include "scenes/Scene.h"|an include loop between scenes and scenes/kit
subfolders loop through a folder below them|src/platform/web/page/Page.cpp=#include "platform/ui/UiRoles.h";src/platform/ui/Roles.cpp=#include "platform/web/Hooks.h"|an include loop between platform/ui and platform/web
the engine names the game in an export|src/platform/net/Fetch.cpp=EM_JS(void, quobble_fetch_start, (), {});|the engine names no game
the engine names the game in a page export|src/platform/web/page/pre.js=Module['quobbleSync'] = function () {};|the engine names no game
the engine names the game in a macro|src/platform/core/Engine.h=#define QUOBBLE_ASSERT(x) (x)|the engine names no game
a loop round three folders|src/ads/Ad.cpp=#include "truck/Truck.h";src/popups/Rewarded.cpp=#include "ads/Ad.h"|an include loop between ads and popups and truck
the bot includes a game header|src/bot/BotTruck.cpp=#include "truck/Truck.h"|the bot includes only the engine and its role names
the utilities include the data|src/frame/Helper.cpp=#include "data/Data.h"|the utilities include only the engine and src/frame/
a shared type includes a subsystem|src/shared/Money.h=#include "level/Level.h"|the shared types include only
the engine includes the game|src/platform/ui/Query.cpp=#include "bot/Bot.h"|the engine includes only src/platform/
a file includes a program's main|src/level/Oops.cpp=#include "main.cpp"|no file includes a program's main
CASES

if [ $failures -ne 0 ]; then echo "$failures case(s) failed"; exit 1; fi
echo "every case held"
