/*
 * Builds key tables by value, with index 0 for F1 and index 9 for F10; nothing reaches the
 * keyboard until a table is programmed, as ProgrammedKeys does.
 */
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

platform::FunctionKeyTable formatSetupKeys() {
  // Starting from the unprogrammed table leaves the keys not set below with their own texts.
  platform::FunctionKeyTable keys = ownFunctionKeys();
  keys[1] = std::string(1, static_cast<char>(kSetupF2));
  keys[2] = std::string(1, static_cast<char>(kSetupF3));
  keys[4] = std::string(1, static_cast<char>(kSetupF5));
  keys[9] = std::string(1, key::kEsc);
  return keys;
}

platform::FunctionKeyTable problemReportKeys(const platform::FunctionKeyTable& before) {
  platform::FunctionKeyTable keys = before;
  keys[0] = std::string(1, static_cast<char>(kReportF1));
  return keys;
}

}  // namespace vlm
