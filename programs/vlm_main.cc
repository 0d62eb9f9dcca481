#include <cstdio>

int main() {
  std::fputs("VLM is not built yet.\n", stderr);
  return 1;
}
