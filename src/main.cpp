// Entry point of the game program; the command line is parsed by the runtime's program options.
#include <cstdio>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    std::puts("polkamore");
    return 0;
}
