#include <cstdio>

int main() {
  std::fputs("VLMSETUP is not built yet.\n", stderr);
  return 1;
}
