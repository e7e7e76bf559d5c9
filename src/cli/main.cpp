#include <cstdio>

int main() {
    std::puts("kestrin-cli");
    return 0;
}
