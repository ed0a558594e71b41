#include <cstdio>

int main() {
    std::puts("pelmora: headless loop");
    return 0;
}
