#include "main/Demo.h"

#include <cstdio>

namespace tavo {

int RunDemo(int&, char**, const std::string&) {
    std::fprintf(stderr, "tavo: the demo is not available yet\n");
    return 1;
}

}  // namespace tavo
