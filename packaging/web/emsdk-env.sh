# Sourced, not run: sets up Debian's emscripten for Qt's build and the game's.
#   . emsdk-env.sh DIR
# Qt's CMake looks for an Emscripten SDK through $EMSDK, a folder whose
# .emscripten file names the compiler's root inside it; Debian installs the
# compiler system-wide instead, so DIR gets a stand-in SDK that points there.
emsdk_stand_in=${1:?usage: . emsdk-env.sh DIR}/emsdk
mkdir -p "$emsdk_stand_in/upstream/emscripten"
echo "EMSCRIPTEN_ROOT = 'upstream/emscripten'" >"$emsdk_stand_in/.emscripten"
ln -sfn /usr/bin/emcc "$emsdk_stand_in/upstream/emscripten/emcc"
ln -sfn /usr/bin/em++ "$emsdk_stand_in/upstream/emscripten/em++"
ln -sfn /usr/share/emscripten/cmake "$emsdk_stand_in/upstream/emscripten/cmake"
export EMSDK=$emsdk_stand_in
# emcc's JavaScript tools need Debian's acorn, which a node from elsewhere
# does not look for; and Debian's python, not a shim that starts slowly.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EMSDK_PYTHON=/usr/bin/python3
unset emsdk_stand_in
