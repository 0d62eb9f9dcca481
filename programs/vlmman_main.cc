#include <cstdio>

int main() {
  std::fputs("VLMMAN is not built yet.\n", stderr);
  return 1;
}
