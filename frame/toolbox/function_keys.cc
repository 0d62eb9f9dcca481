#include "frame/toolbox/function_keys.h"

#include <string>

#include "platform/keys.h"

namespace vlm {

platform::FunctionKeyTable characterKeys(int first) {
  platform::FunctionKeyTable keys;
  for (int i = 0; i < 9; ++i)
    keys[static_cast<size_t>(i)] = std::string(1, static_cast<char>(first + i));
  keys[9] = std::string(1, key::kEsc);
  return keys;
}

}  // namespace vlm
