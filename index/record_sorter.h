// Fixed-size records put in order in bounded memory. Records are gathered once; each pass
// then gives all of them in the order of their bytes from a given offset to the end,
// compared by character code, records that compare equal in the order they were added.
//
// While the records fit in the memory given, a pass sorts them where they lie. Beyond it,
// they go to an unnamed scratch file beside the catalog as sorted runs of a memoryful each,
// which a pass merges (sorting them again first when it orders by other bytes), so no pass
// reads anything at random. Records that compare equal come in the order they were added
// in the first pass; in later passes that holds for records that differ somewhere, as ones
// that end in their own number do.
#ifndef VLM_INDEX_RECORD_SORTER_H_
#define VLM_INDEX_RECORD_SORTER_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/scratch_file.h"

namespace vlm {

class RecordSorter {
  // Leaves the elements a vector grows by unset: the sorter writes every byte it reads.
  template <typename T>
  struct Unset : std::allocator<T> {
    template <typename U>
    struct rebind {
      using other = Unset<U>;
    };
    Unset() = default;
    template <typename U>
    Unset(const Unset<U>&) noexcept {}
    template <typename U>
    void construct(U* p) noexcept {
      ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
  };

 public:
  // memoryBytes bounds what the records, their order and the merge buffers take together.
  // firstFrom is the offset the first pass will order by: records that go to the scratch
  // file go there as runs already in that order.
  RecordSorter(size_t recordSize, size_t memoryBytes, std::string scratchFolder,
               size_t firstFrom = 0);

  // Adds one record of recordSize bytes. Scratch file failures raise a Fault.
  void add(const uint8_t* record);
  uint64_t count() const { return total_; }
  bool spilled() const { return runs_.isOpen(); }

  // Called every few thousand records of the work a sorter does on its own (ordering what
  // it holds, writing and reading runs), with the records of that stage done so far, so a
  // long sort can show its progress and look at the keyboard. Returning false stops the
  // work: the pass then gives no more records, and stopped() is true until release().
  using Pace = std::function<bool(uint64_t done)>;
  // Records are added in parts: once the memory is full, the records added first, a
  // parts-th of the memory, go to the scratch file as a run, and the adding goes on; runs
  // sorted again for a later pass are that size too. More parts make shorter stops (and
  // more runs to merge); 1, the default, sends the whole memory each time.
  void setRunParts(size_t parts) { runParts_ = std::max<size_t>(parts, 1); }
  void setPace(Pace pace) { pace_ = std::move(pace); }
  bool stopped() const { return stopped_; }

  // Starts a pass ordered by bytes [from, recordSize) of each record.
  void startPass(size_t from);
  // The next record of the pass, valid until the next call; nullptr after the last.
  const uint8_t* next();

  // Gives back the memory and the scratch files; the sorter is empty afterwards.
  void release();
  // Gives back the same a part at a time: the memory at once, then the scratch files cut
  // from their ends by up to `bytes` a call, so that removing a large file never holds up
  // a caller that shows its progress between the calls. True once all is given back (the
  // sorter is then empty, as after release()).
  bool releaseSome(uint64_t bytes);

 private:
  struct Item {
    uint64_t prefix;  // the first 8 compared bytes read as one big-endian number
    uint32_t index;
    uint32_t rank;  // the place of the record in the order the sort starts from
  };
  struct Run {
    uint64_t fileAt;   // next byte of the run in the run file
    uint64_t fileEnd;  // end of the run in the run file
    uint8_t* buffer;   // its share of the merge memory
    size_t held;       // records in the buffer
    size_t at;         // the record under the merge
    uint64_t head;     // the first 8 compared bytes of that record
  };

  void sortHeld(size_t from);
  void sortHeldAgain(size_t from);
  void sortRange(Item* first, Item* last, size_t depth);
  void sortByPrefix(Item* first, Item* last);
  void openScratch(platform::ScratchFile& f);
  void writeHeldRun(size_t from, platform::ScratchFile& to);
  void writeFirstHeld(size_t n, size_t from, platform::ScratchFile& to);
  size_t partRecords() const { return std::max<size_t>(1, capacity_ / runParts_); }
  void resort(const std::vector<std::pair<uint64_t, uint64_t>>& input);
  bool less(size_t a, size_t b) const;  // heap entries
  void fill(Run& r);
  void setHead(Run& r) const;
  bool beats(uint32_t a, uint32_t b) const;
  void replay(uint32_t run);
  // Counts work (records handled) for the pace, done of them finished for the stage; false
  // once the work is to stop.
  bool paced(size_t work, size_t done);

  static constexpr size_t kPaceRecords = 4096;
  size_t recordSize_;
  size_t capacity_;  // records held in memory at once
  size_t runParts_ = 1;
  std::string folder_;
  std::vector<uint8_t, Unset<uint8_t>> memory_;
  size_t held_ = 0;
  uint64_t total_ = 0;
  std::vector<Item, Unset<Item>> items_;
  std::vector<Item, Unset<Item>> spare_;  // room for a radix pass
  size_t from_ = 0;
  size_t to_ = 0;  // the end of the bytes ordered by
  size_t cursor_ = 0;
  // The records held are in items_ in the order of a pass by bytes [sortedFrom_, end) (none
  // when it is kNone).
  static constexpr size_t kNone = static_cast<size_t>(-1);
  size_t sortedFrom_ = kNone;
  // Once spilled: the sorted runs (in the order of runsFrom_), where each lies, and a
  // second file for sorting them again in another order.
  size_t firstFrom_;
  size_t runsFrom_ = 0;
  platform::ScratchFile runs_;
  platform::ScratchFile other_;
  std::vector<std::pair<uint64_t, uint64_t>> nextBounds_;
  std::vector<Run> merge_;
  size_t shareBytes_ = 0;       // merge buffer of each run
  std::vector<uint32_t> tree_;  // the merge's tree of losers
  bool advancePending_ = false;
  Pace pace_;
  uint64_t paceDone_ = 0;  // records of the stage under way
  size_t paceCredit_ = 0;  // records since the pace was last called
  bool stopped_ = false;
};

}  // namespace vlm

#endif  // VLM_INDEX_RECORD_SORTER_H_
