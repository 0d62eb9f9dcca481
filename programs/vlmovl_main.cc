#include <cstdio>

int main() {
  std::fputs("VLMOVL is not built yet.\n", stderr);
  return 1;
}
