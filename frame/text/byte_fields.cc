/*
 * Moves single fields between a record buffer and C++ values, testing the index of each byte
 * against the buffer size, so a field cut off by the end is handled byte by byte.
 */
#include "frame/text/byte_fields.h"

namespace vlm {

int16_t getInt16(const RecordBuffer& buffer, size_t offset) {
  auto at = [&](size_t i) -> unsigned { return i < buffer.size() ? buffer[i] : 0u; };
  // Joined as unsigned and only then made signed: the bytes FE FF give 0xFFFE, which becomes -2.
  return static_cast<int16_t>(static_cast<uint16_t>(at(offset) | (at(offset + 1) << 8)));
}

void putInt16(RecordBuffer& buffer, size_t offset, int value) {
  auto u = static_cast<uint16_t>(value);
  if (offset < buffer.size()) buffer[offset] = static_cast<uint8_t>(u & 0xFF);
  if (offset + 1 < buffer.size()) buffer[offset + 1] = static_cast<uint8_t>(u >> 8);
}

std::string getText(const RecordBuffer& buffer, size_t offset, size_t width) {
  std::string out(width, ' ');
  for (size_t i = 0; i < width && offset + i < buffer.size(); ++i) {
    out[i] = static_cast<char>(buffer[offset + i]);
  }
  return out;
}

void putText(RecordBuffer& buffer, size_t offset, size_t width, std::string_view value) {
  for (size_t i = 0; i < width && offset + i < buffer.size(); ++i) {
    buffer[offset + i] = static_cast<uint8_t>(i < value.size() ? value[i] : ' ');
  }
}

std::string fitText(std::string_view value, size_t width) {
  // substr stops at the end of a shorter value, so only resize has to pad.
  std::string out(value.substr(0, width));
  out.resize(width, ' ');
  return out;
}

}  // namespace vlm
