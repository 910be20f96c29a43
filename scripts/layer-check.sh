#!/usr/bin/env bash
# Fails, naming the file, line and rule, when a source file includes from a layer it must not:
#   - engine/ includes nothing of game/ or app/;
#   - game/ includes neither the drawing backend (render/backend) nor app/;
#   - a library's headers (SDL, Bullet, Detour, SQLite, GL, the UI library, ...) are included only
#     inside the engine module that wraps the library (app/ may reach the window library and the
#     browser's own headers), and an engine header that includes a library header is that module's
#     own: no other module, game/ or app/ includes it.
# Tests, benchmarks and tools may include what they exercise, so they are not read.
#   scripts/layer-check.sh [ROOT]   (ROOT defaults to this checkout)
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

failures=0
fail() {  # file line rule
    echo "$1:$2: $3" >&2
    failures=$((failures + 1))
}

# The folder of the engine module a file belongs to ("engine/render/backend/" counts as its own).
module_of() {
    case "$1" in
    engine/render/backend/*) echo engine/render/backend/ ;;
    engine/*/*) echo "$1" | cut -d/ -f1-2 | sed 's#$#/#' ;;
    *) echo "$1" | cut -d/ -f1 | sed 's#$#/#' ;;
    esac
}

# Where each library's headers may be included, as path prefixes.
library_home() {
    case "$1" in
    SDL_mixer*) echo "engine/audio/" ;;
    SDL* | SDL2/*) echo "engine/render/backend/ engine/audio/ app/" ;;
    bt* | Bullet* | LinearMath/* | BulletCollision/* | BulletDynamics/*) echo "engine/physics/" ;;
    Detour* | Recast* | DetourCrowd/*) echo "engine/nav/" ;;
    sqlite3*) echo "engine/store/" ;;
    GL/* | GLES* | EGL/* | epoxy/* | imgui* | stb_*) echo "engine/render/backend/" ;;
    nlohmann/*) echo "engine/platform/" ;;
    emscripten*) echo "engine/ app/" ;;
    *) echo "*" ;;
    esac
}

allowed_in() {  # file prefixes...
    local file="$1" prefix
    shift
    for prefix in "$@"; do
        [ "$prefix" = "*" ] && return 0
        case "$file" in "$prefix"*) return 0 ;; esac
    done
    return 1
}

mapfile -t files < <(find engine game app -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.c' \) 2>/dev/null | sort)
[ "${#files[@]}" -gt 0 ] || { echo "layer-check: no sources under $(pwd)" >&2; exit 1; }

# Engine headers that include a library header belong to their module alone.
declare -A private_header=()
for f in "${files[@]}"; do
    case "$f" in engine/*.h | engine/*.hpp) ;; *) continue ;; esac
    while IFS= read -r header; do
        if [ "$(library_home "$header")" != "*" ]; then
            private_header["${f#engine/}"]="$(module_of "$f")"
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' "$f")
done

for f in "${files[@]}"; do
    own="$(module_of "$f")"
    while IFS=: read -r line kind path; do
        if [ "$kind" = "<" ]; then
            read -r -a homes <<<"$(library_home "$path")"
            allowed_in "$f" "${homes[@]}" || fail "$f" "$line" "<$path> belongs to ${homes[*]} only"
            continue
        fi
        case "$f" in
        engine/*)
            if [ "${path%%/*}" = app ] || { [ -e "game/$path" ] && [ ! -e "engine/$path" ]; }; then
                fail "$f" "$line" "\"$path\": the engine includes nothing of game/ or app/"
            fi
            ;;
        game/*)
            case "$path" in
            render/backend/*) fail "$f" "$line" "\"$path\": game code draws through render/, not its backend" ;;
            app/*) fail "$f" "$line" "\"$path\": game code includes nothing of app/" ;;
            esac
            ;;
        esac
        owner="${private_header[$path]:-}"
        if [ -n "$owner" ] && [ "$owner" != "$own" ]; then
            fail "$f" "$line" "\"$path\" includes a library's headers, so only $owner may include it"
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$f" |
             sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]*)[>"].*/\1:\2:\3/')
done

if [ "$failures" -gt 0 ]; then
    echo "layer-check: $failures include(s) cross a layer" >&2
    exit 1
fi
echo "layer-check: ${#files[@]} files, no include crosses a layer"
