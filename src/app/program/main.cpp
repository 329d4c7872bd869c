#include <cstdio>

// The program's entry. Its windows are built step by step; until the main window is there the
// program says so and ends.
int main() {
    std::fputs("KSVTools: the main window is not built yet; nothing to show.\n", stderr);
    return 0;
}
