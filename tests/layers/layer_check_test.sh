#!/usr/bin/env bash
# The layer checker over a small tree of its own: the tree passes as written, and each planted
# include below fails it, naming the file that made it fail.
#   layer_check_test.sh PATH/TO/layer-check.sh
set -euo pipefail
check="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tree="$work/tree" err="$work/err"

put() {  # path include...
    local path="$tree/$1"
    shift
    mkdir -p "$(dirname "$path")"
    : >"$path"
    local include
    for include in "$@"; do echo "#include $include" >>"$path"; done
}

# What the rule allows.
put engine/physics/BulletShape.h '<btBulletCollisionCommon.h>' '<vector>'
put engine/physics/PhysicsWorld.cpp '"physics/BulletShape.h"' '<btBulletDynamicsCommon.h>'
put engine/render/MeshRenderer.h '"core/Math.h"'
put engine/render/backend/GlApi.h '<epoxy/gl.h>'
put engine/render/backend/GlRenderer.h '"render/MeshRenderer.h"'
put engine/render/backend/GlRenderer.cpp '"render/backend/GlApi.h"' '<SDL.h>'
put engine/core/Math.h '<glm/glm.hpp>'
put game/level/GameManager.h '"render/MeshRenderer.h"' '"core/Math.h"' '<string>'
put app/Front.cpp '"render/backend/GlRenderer.h"' '"level/GameManager.h"' '<SDL.h>'

if ! "$check" "$tree" >/dev/null 2>"$err"; then
    echo "the allowed tree failed:" >&2
    cat "$err" >&2
    exit 1
fi

# file | include | words the failure must show
cases=(
    'engine/core/World.cpp|"level/GameManager.h"|the engine includes nothing of game/'
    'engine/core/Log.cpp|"app/Front.h"|the engine includes nothing of'
    'game/level/Fight.cpp|"render/backend/GlRenderer.h"|not its backend'
    'game/level/Menu.cpp|"app/Front.h"|game code includes nothing of app/'
    'game/level/Pad.cpp|<SDL.h>|<SDL.h> belongs to'
    'engine/store/Store.cpp|<btBulletDynamicsCommon.h>|belongs to engine/physics/ only'
    'engine/nav/NavMesh.cpp|"physics/BulletShape.h"|only engine/physics/ may include it'
    'game/level/Draw.cpp|"render/backend/GlApi.h"|only engine/render/backend/ may include it'
    'engine/ui/Paint.cpp|<imgui.h>|belongs to engine/render/backend/ only'
)
status=0
for row in "${cases[@]}"; do
    IFS='|' read -r file include words <<<"$row"
    put "$file" "$include"
    if "$check" "$tree" >/dev/null 2>"$err"; then
        echo "FAIL: $file including $include passed the check" >&2
        status=1
    elif ! grep -qF "$file:1: " "$err" || ! grep -qF "$words" "$err"; then
        echo "FAIL: $file including $include: expected '$file:1: ... $words', got:" >&2
        cat "$err" >&2
        status=1
    fi
    rm -f "$tree/$file"
done
[ "$status" = 0 ] && echo "layer_check_test: ${#cases[@]} planted includes caught"
exit "$status"
