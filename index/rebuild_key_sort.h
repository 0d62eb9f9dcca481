// The keys of one line put in key order for an index made anew, in bounded memory. Each key
// comes with its entry number after it, as one record; records come in entry order, and
// equal keys leave in that order too, so the index lists them as adding them one by one does.
//
// Records are sorted where they lie, a byte of the key at a time from the first, into a
// second room of the same size and back, so that no record is looked for at random. More
// records than the memory holds go to an unnamed scratch file beside the catalog as sorted
// runs, each record there written as the number of key bytes it shares with the one before
// and the bytes after them; the last memoryful stays in memory, and the runs are merged as
// the records are asked for.
#ifndef VLM_INDEX_REBUILD_KEY_SORT_H_
#define VLM_INDEX_REBUILD_KEY_SORT_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scratch_file.h"

namespace vlm {

class RebuildKeySorter {
 public:
  // The two rooms the records take. A caller that sorts several lines in a row can keep
  // them, so that every sort works in the same memory.
  struct Rooms {
    std::unique_ptr<uint8_t[]> data;
    std::unique_ptr<uint8_t[]> other;
    size_t bytes = 0;  // of each
  };

  // Records of recordSize bytes, the first keyLength of them the key; recordsInMemory of
  // them are held at a time (two rooms of that many), in `rooms` when given.
  RebuildKeySorter(size_t recordSize, size_t keyLength, size_t recordsInMemory,
                   std::string scratchFolder, Rooms* rooms = nullptr);

  // Called every few thousand records of the sorter's own work (ordering, writing and
  // reading runs), so that a long sort can show its progress and look at the keyboard.
  // False stops the work: no more records are given, and stopped() is true.
  using Pace = std::function<bool()>;
  void setPace(Pace pace) { pace_ = std::move(pace); }
  bool stopped() const { return stopped_; }

  // Room for the next record, to be filled before the next call; a full memory is sorted
  // and goes to the scratch file first. Scratch file failures raise a Fault.
  uint8_t* room();
  uint64_t count() const { return total_; }

  // Puts the records in order; next() then gives them.
  void finish();
  // The next records in order, end to end, up to `most` of them: their number, 0 after
  // the last. They stay valid until the next call.
  size_t next(const uint8_t** records, size_t most);

  // Gives back the memory (but rooms given by the caller) and the scratch file.
  void release();

 private:
  struct Run {
    uint64_t fileAt = 0;              // next byte of the run in the scratch file
    uint64_t fileEnd = 0;             // end of the run in the scratch file
    uint8_t* buffer = nullptr;        // bytes of the run read from the file
    size_t bytes = 0;                 // held in the buffer
    size_t at = 0;                    // the next of them
    uint8_t* slot = nullptr;          // where the record under the merge is put together
    const uint8_t* record = nullptr;  // the record under the merge; null once the run ended
    const uint8_t* memory = nullptr;  // the run held in memory: its records
    size_t memoryLeft = 0;
    uint64_t head = 0;  // the first 8 key bytes of the record as one big-endian number
  };

  void sortHeld();
  void sortKeys(uint8_t* from, uint8_t* other, size_t n, size_t depth, bool backToFrom);
  void insertionSort(uint8_t* from, size_t n, size_t depth);
  bool paced(size_t work);
  void writeRun();
  // The next record of a run; true when its key is the same as the one before.
  bool advance(Run& r);
  bool beats(uint32_t a, uint32_t b) const;
  void replay(uint32_t run);

  size_t recordSize_;
  size_t keyLength_;
  size_t capacity_;
  std::string folder_;
  Rooms ownRooms_;
  Rooms* rooms_;
  uint8_t* data_ = nullptr;   // the records held
  uint8_t* other_ = nullptr;  // the second room
  size_t held_ = 0;
  uint64_t total_ = 0;
  size_t cursor_ = 0;  // next record given, while nothing was spilled
  platform::ScratchFile runs_;
  std::vector<std::pair<uint64_t, uint64_t>> bounds_;  // where each spilled run lies
  std::vector<Run> merge_;
  std::vector<uint32_t> tree_;      // the merge's tree of losers
  std::vector<uint8_t> out_;        // records given by the merge
  std::vector<uint8_t> mergeRoom_;  // for more runs than records in memory
  std::vector<uint8_t> slots_;      // a record of each run under the merge
  std::vector<uint8_t> packed_;     // a run on its way to the scratch file
  size_t shareBytes_ = 0;
  Pace pace_;
  size_t credit_ = 0;
  bool stopped_ = false;
};

}  // namespace vlm

#endif  // VLM_INDEX_REBUILD_KEY_SORT_H_
