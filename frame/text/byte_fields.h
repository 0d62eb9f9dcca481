// Little-endian integers and fixed-width texts inside record buffers.
//
// Every catalog record is a byte buffer read and written whole. These helpers get and put
// one field at a byte offset. A field that would run past the end of the buffer is read as
// zeros (or as much text as there is, padded with spaces) and written only as far as the
// buffer reaches, so a short or damaged record can never make them touch memory outside it.
#ifndef VLM_FRAME_TEXT_BYTE_FIELDS_H_
#define VLM_FRAME_TEXT_BYTE_FIELDS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vlm {

using RecordBuffer = std::vector<uint8_t>;

// int16: 2-byte little-endian signed integer.
int16_t getInt16(const RecordBuffer& buffer, size_t offset);
void putInt16(RecordBuffer& buffer, size_t offset, int value);  // value taken modulo 2^16

// text(n): n bytes, left-justified and padded with spaces. getText returns all n bytes
// (padding included); putText pads a shorter value with spaces and truncates a longer one.
std::string getText(const RecordBuffer& buffer, size_t offset, size_t width);
void putText(RecordBuffer& buffer, size_t offset, size_t width, std::string_view value);

// value cut or padded with spaces to exactly width characters (the text(n) rule in memory).
std::string fitText(std::string_view value, size_t width);

}  // namespace vlm

#endif  // VLM_FRAME_TEXT_BYTE_FIELDS_H_
