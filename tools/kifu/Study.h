#pragma once
// kifu analyse and kifu mate: the study sessions run without a window.

namespace kifu {

// kifu analyse IN OUT --engine PATH[,NAME=VALUE...] [--movetime MS | --depth N]
int analyse(int argc, char** argv);
// kifu mate SFEN --engine PATH[,NAME=VALUE...] [--ms N]
int mate(int argc, char** argv);

} // namespace kifu
