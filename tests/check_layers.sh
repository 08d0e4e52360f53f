#!/bin/sh
# Each folder under src/ includes only from itself and the folders above it
# in this order, so the tree shows what links no widget.
set -eu
src="$1/src"
layers="level check document tools view commands windows app"
failed=0
rank() { i=0; for l in $layers; do [ "$l" = "$1" ] && { echo $i; return; }; i=$((i + 1)); done; echo -1; }
for own in $layers; do
    own_rank=$(rank "$own")
    [ -d "$src/$own" ] || { echo "missing folder src/$own"; failed=1; continue; }
    for file in "$src/$own"/*.h "$src/$own"/*.cpp; do
        [ -e "$file" ] || continue
        for used in $(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\)/.*|\1|p' "$file" | sort -u); do
            used_rank=$(rank "$used")
            if [ "$used_rank" -lt 0 ] || [ "$used_rank" -gt "$own_rank" ]; then
                echo "src/$own/$(basename "$file") includes from $used/"
                failed=1
            fi
        done
    done
done
for entry in "$src"/*; do
    name=$(basename "$entry")
    [ "$(rank "$name")" -ge 0 ] || { echo "src/$name is in no layer"; failed=1; }
done
exit $failed
