/*
 * Writes a recording as magic, version, length-prefixed header, tagged records and an end record
 * with a checksum, and reads it back. parseRecording checks the records in one pass but keeps them
 * as bytes, which RecordCursor decodes again one at a time. Frames and grid positions are stored
 * as differences from earlier records, so writer, check and cursor must each start from zero and
 * go through the records in order. A change to one side's layout needs the same change on the
 * other.
 */
#include "engine/replay/Recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/store/PrefsFile.h"

namespace ember {

// Passing an earlier result as `h` continues the hash, so hashing a file piece by piece, as the
// writer does, equals hashing it in one call, as the parser does.
uint64_t fnv1a(std::string_view data, uint64_t h) {
  for (unsigned char c : data) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

// --- writing

namespace {
// These numbers are stored in the file; changing one would make existing recordings read wrongly.
constexpr uint8_t kStoreInt = 0, kStoreFloat = 1, kStoreText = 2;
// Ops 0 to 2 carry a position on the grid. The same ops with raw floats are stored as 5 to 7,
// which still fits the three bits an op has.
constexpr uint8_t kPointerUp = 2, kPointerDownOn = 3, kPointerOffGrid = 5;  // 4: its release
constexpr float kGrid = 16;            // positions per screen unit on the grid
constexpr float kGridLimit = 1 << 24;  // grid numbers beyond this stay floats

// A position's number on the grid; false when it is not on it.
bool onGrid(float v, int64_t& out) {
  const float g = v * kGrid;  // exact: a power of two
  // The negated comparison also turns away NaN. 10.5 gives 168 and is on the grid; 10.3 gives
  // about 164.8 and is not.
  if (!(std::fabs(g) < kGridLimit) || g != std::nearbyint(g)) return false;
  out = static_cast<int64_t>(g);
  return true;
}

using Grid = RecordCursor::Grid;

// Interleaves the signs so that small values of either sign make short varints: 0, -1, 1, -2
// become 0, 1, 2, 3.
uint64_t zigzag(int64_t v) {
  return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}
// The lowest bit is the sign: 5 becomes 2 ^ -1 = -3.
int64_t unzigzag(uint64_t v) {
  return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}
}  // namespace

// Bytes and checksum advance together here; bytes appended to out_ by another way would make the
// sum in the end record wrong.
void RecordWriter::put(std::string_view b) {
  out_.append(b);
  sum_ = fnv1a(b, sum_);
}

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC 0x02.
// Ten bytes hold any 64-bit value, and zero still writes one byte.
void RecordWriter::varint(uint64_t v) {
  char buf[10];
  size_t n = 0;
  do {
    uint8_t b = v & 0x7f;
    v >>= 7;
    if (v) b |= 0x80;
    buf[n++] = static_cast<char>(b);
  } while (v);
  put(std::string_view(buf, n));
}

// Lowest byte first whatever the machine's own byte order, so recordings can move between
// machines.
void RecordWriter::u64(uint64_t v) {
  char buf[8];
  for (int i = 0; i < 8; ++i) buf[i] = static_cast<char>((v >> (8 * i)) & 0xff);
  put(std::string_view(buf, 8));
}

// Stores the bit pattern, so the replay gets exactly the same float and not a rounded one.
void RecordWriter::f32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  char buf[4];
  for (int i = 0; i < 4; ++i) buf[i] = static_cast<char>((bits >> (8 * i)) & 0xff);
  put(std::string_view(buf, 4));
}

void RecordWriter::text(std::string_view s) {
  varint(s.size());
  put(s);
}

// readScreen takes the seven values by position, so this order is part of the format.
void RecordWriter::screen(const ScreenMetrics& m) {
  for (float v : {m.width, m.height, m.safeArea.left, m.safeArea.top, m.safeArea.right,
                  m.safeArea.bottom, m.dpi})
    f32(v);
}

void RecordWriter::beginFile(const RecordingHeader& h) {
  RecordWriter head;  // the header goes behind its length
  head.u64(h.contentHash);
  head.varint(h.seed);
  head.text(h.startScene);
  head.u64(h.wallClock);
  head.varint(h.flags);
  head.screen(h.screen);
  head.varint(h.store.size());
  std::string_view prev;  // keys in order share long beginnings ("Level12_lifeScoreCount")
  for (const auto& [key, value] : h.store) {
    // After "Level12_a", the key "Level12_b" is written as 8 shared characters and the text "b".
    size_t shared = 0;
    while (shared < prev.size() && shared < key.size() && prev[shared] == key[shared]) ++shared;
    head.varint(shared);
    head.text(std::string_view(key).substr(shared));
    // A view into h.store's own key, which outlives the loop, so no copy is needed.
    prev = key;
    if (auto* i = std::get_if<int32_t>(&value)) {
      head.byte(kStoreInt);
      head.varint(zigzag(*i));
    } else if (auto* f = std::get_if<float>(&value)) {
      head.byte(kStoreFloat);
      head.f32(*f);
    } else {
      head.byte(kStoreText);
      head.text(std::get<std::string>(value));
    }
  }
  head.varint(h.log.size());
  for (const auto& l : h.log) head.text(l);
  put(kRecordingMagic);
  varint(kRecordingVersion);
  varint(head.out_.size());
  // The finished header passes through this writer's put, so the file's checksum covers it; the
  // sum that `head` kept is not used.
  put(head.out_);
  last_ = 0;
}

// The kind takes the low four bits and the frame difference the high four. A difference of 3 fits
// in the byte; 20 is stored as 15 there and a varint 5 after it. Frames must not go backwards: the
// unsigned difference would wrap to a huge number that nextRecord refuses.
void RecordWriter::tag(RecordKind k, uint64_t frame) {
  const uint64_t delta = frame - last_;
  last_ = frame;
  const uint8_t kind = static_cast<uint8_t>(k);
  if (delta < 15) return byte(static_cast<uint8_t>(kind | delta << 4));
  byte(static_cast<uint8_t>(kind | 0xf0));
  varint(delta - 15);
}

void RecordWriter::event(const RecordedEvent& e) {
  tag(e.kind, e.frame);
  switch (e.kind) {
    case RecordKind::Key:
      // The key has bits 0 to 2, the press bit 3 and the source the bits from 4 up: key 5 pressed
      // from source 1 is 5 + 8 + 16 = 29.
      byte(static_cast<uint8_t>(e.key | (e.down ? 8 : 0) | e.source << 4));
      break;
    case RecordKind::Pointer: {
      int64_t gx = 0, gy = 0;
      // Both coordinates must be on the grid; if one is not, both are written as floats.
      const bool grid = e.op <= kPointerUp && onGrid(e.x, gx) && onGrid(e.y, gy);
      const uint8_t op = e.op <= kPointerUp && !grid ? e.op + kPointerOffGrid : e.op;
      const uint32_t p = static_cast<uint32_t>(e.pointer);
      // `ahead` is 1 or 2 and is kept as one bit. Pointers up to 14 fit in the top four bits;
      // pointer 17 stores 15 there and a varint 2.
      byte(static_cast<uint8_t>(op | (e.ahead - 1) << 3 | (p < 15 ? p : 15) << 4));
      if (p >= 15) varint(p - 15);
      if (grid) {
        // Differences run per pointer. Moving from grid number 1604 to 1610 writes 6, one byte
        // after zigzag. Positions written as floats leave this entry alone, here and in
        // readPayload, or the two sides would drift apart.
        auto& last = grid_[e.pointer];
        varint(zigzag(gx - last.first));
        varint(zigzag(gy - last.second));
        last = {gx, gy};
      } else if (e.op <= kPointerUp) {
        f32(e.x);
        f32(e.y);
      } else if (e.op == kPointerDownOn) {
        varint(e.slot);
        varint(e.generation);
        text(e.text);
      }
      break;
    }
    case RecordKind::Command:
      text(e.text);
      break;
    case RecordKind::Focus:
      byte(e.down ? 1 : 0);
      break;
    case RecordKind::Clock:
      u64(e.ticks);
      break;
    case RecordKind::Screen:
      screen(e.screen);
      break;
    case RecordKind::Mark:
    case RecordKind::End:
      break;
  }
}

void RecordWriter::mark(uint64_t frame) {
  tag(RecordKind::Mark, frame);
}

void RecordWriter::end(const RecordingEnd& e) {
  tag(RecordKind::End, e.frames);
  // The tag already implies the frame count; writing it in full lets parseRecording compare the
  // two.
  varint(e.frames);
  varint(zigzag(e.exitCode));
  u64(e.digest);
  text(e.result);
  // Covers everything from the magic up to here, but not the sum's own eight bytes.
  const uint64_t sum = sum_;
  u64(sum);
}

// --- reading

namespace {

// Reads from a byte range; every read fails (and stays failed) past the end.
class Reader {
 public:
  explicit Reader(std::string_view b, size_t pos = 0) : b_(b), pos_(pos) {}
  bool ok() const { return ok_; }
  size_t pos() const { return pos_; }
  bool atEnd() const { return pos_ >= b_.size(); }

  uint8_t byte() {
    // A failed read returns zero and sets ok_ to false for good, so callers can read several
    // fields in a row and check once.
    if (!need(1)) return 0;
    return static_cast<uint8_t>(b_[pos_++]);
  }
  uint64_t varint() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t b = byte();
      if (!ok_) return 0;
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    ok_ = false;  // longer than 64 bits
    return 0;
  }
  uint64_t u64() {
    if (!need(8)) return 0;
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
      v |= static_cast<uint64_t>(static_cast<uint8_t>(b_[pos_++])) << (8 * i);
    return v;
  }
  float f32() {
    if (!need(4)) return 0;
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
      bits |= static_cast<uint32_t>(static_cast<uint8_t>(b_[pos_++])) << (8 * i);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }
  // A text's bytes; its length comes first, so a text costs the bytes the file has for it.
  std::string text() {
    const uint64_t n = varint();
    if (!ok_ || !need(n)) return {};
    std::string s(b_.substr(pos_, n));
    pos_ += n;
    return s;
  }

 private:
  bool need(uint64_t n) {
    // Compared by subtraction because `n` can come straight from the file, and pos_ + n could wrap
    // round to a small number.
    if (ok_ && n <= b_.size() - pos_) return true;
    ok_ = false;
    return false;
  }
  std::string_view b_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// A screen as a back end could report it: a real size, insets and density.
bool readScreen(Reader& r, ScreenMetrics& m) {
  float v[7];
  // Same order as RecordWriter::screen: size, the four insets, then density at index 6.
  for (float& x : v) x = r.f32();
  m = ScreenMetrics{};
  m.width = v[0], m.height = v[1], m.dpi = v[6];
  m.safeArea = {v[2], v[3], v[4], v[5]};
  for (int i = 0; i < 7; ++i)  // the density may be 0 or less: unknown
    if (!std::isfinite(v[i]) || v[i] > 1e6f || (i < 6 && v[i] < 0)) return false;
  return r.ok() && m.width >= 1 && m.height >= 1;
}

// The start store: keys are prefix-compressed, so a few bytes of file could name a key of any
// length. The store as a whole is bounded as its file is (a store file holds at least its keys'
// and texts' bytes, and 28 bytes of JSON around each entry).
bool readStore(Reader& r, RecordingHeader& h, std::string& why) {
  const uint64_t entries = r.varint();
  if (entries > prefsfile::kMaxFileBytes / 28)
    return why = "its start store has more entries than a store can hold", false;
  uint64_t bytes = 0;
  std::string prev;
  // A read that fails ends the loop without a reason set; readHeader's check at its end reports
  // it.
  for (uint64_t i = 0; i < entries && r.ok(); ++i) {
    const uint64_t shared = r.varint();
    // A key can share no more than the whole key before it, and nothing at all for the first
    // entry.
    if (shared > prev.size()) return why = "its start store is damaged", false;
    std::string key = prev.substr(0, shared) + r.text();
    // Counts the rebuilt key, not the few bytes the file spends on it, since a long shared
    // beginning costs almost nothing there.
    bytes += key.size();
    prev = key;
    switch (r.byte()) {
      case kStoreInt:
        h.store.emplace_back(std::move(key), static_cast<int32_t>(unzigzag(r.varint())));
        break;
      case kStoreFloat:
        h.store.emplace_back(std::move(key), r.f32());
        break;
      case kStoreText:
        h.store.emplace_back(std::move(key), r.text());
        bytes += std::get<std::string>(h.store.back().second).size();
        break;
      default:
        return why = "its start store is damaged", false;
    }
    if (bytes > prefsfile::kMaxFileBytes)
      return why = "its start store is larger than the " +
                   std::to_string(prefsfile::kMaxFileBytes >> 20) + " MiB a store can hold",
             false;
  }
  return true;
}

bool readHeader(Reader& r, RecordingHeader& h, std::string& why) {
  h.contentHash = r.u64();
  h.seed = r.varint();
  h.startScene = r.text();
  h.wallClock = r.u64();
  h.flags = static_cast<uint32_t>(r.varint());
  if (!readScreen(r, h.screen)) return why = "its start screen is damaged", false;
  if (!readStore(r, h, why)) return false;
  const uint64_t lines = r.varint();
  if (lines > kMaxRecordedLogLines)
    return why = "its start log has more lines than a run's start can write", false;
  for (uint64_t i = 0; i < lines && r.ok(); ++i) h.log.push_back(r.text());
  // The header must use up exactly its stated length; bytes left over count as damage just as
  // missing ones do.
  if (!r.ok() || !r.atEnd()) return why = "the recording's header is damaged", false;
  return true;
}

// One record's payload into `e`; false when the bytes run out or make no sense.
bool readPayload(Reader& r, RecordedEvent& e, Grid& grid) {
  switch (e.kind) {
    case RecordKind::Mark:
      return true;
    case RecordKind::Key: {
      const uint8_t b = r.byte();
      e.key = b & 7;
      e.down = b & 8;
      e.source = b >> 4;
      // Four bits are stored for the source, but values from 4 up are refused as meaningless.
      return r.ok() && e.source < 4;
    }
    case RecordKind::Pointer: {
      const uint8_t b = r.byte();
      const uint8_t op = b & 7;
      e.ahead = static_cast<uint8_t>((b >> 3 & 1) + 1);
      uint64_t p = b >> 4;
      if (p == 15) p += r.varint();
      if (!r.ok() || p > kMaxRecordedPointer) return false;  // each pointer keeps a position
      e.pointer = static_cast<int>(p);
      // Turns 5, 6 and 7 back into 0, 1 and 2, so users of the event never see how the position
      // was stored.
      e.op = op >= kPointerOffGrid ? op - kPointerOffGrid : op;
      // Op 4 matches none of the branches below: it carries nothing beyond its pointer.
      if (op <= kPointerUp) {
        auto& last = grid[e.pointer];
        const int64_t dx = unzigzag(r.varint()), dy = unzigzag(r.varint());
        // Two positions within 2^24 of zero are at most 2^25 apart, so a larger step cannot be
        // real and is refused before it is added.
        constexpr int64_t kSpan = 2 * static_cast<int64_t>(kGridLimit);  // never overflows
        if (dx > kSpan || dx < -kSpan || dy > kSpan || dy < -kSpan) return false;
        last.first += dx;
        last.second += dy;
        if (std::fabs(static_cast<float>(last.first)) >= kGridLimit ||
            std::fabs(static_cast<float>(last.second)) >= kGridLimit)
          return false;
        // Dividing by 16 is exact at this size, so 1604 gives back precisely 100.25.
        e.x = static_cast<float>(last.first) / kGrid;
        e.y = static_cast<float>(last.second) / kGrid;
      } else if (op >= kPointerOffGrid) {
        e.x = r.f32();
        e.y = r.f32();
      } else if (e.op == kPointerDownOn) {
        const uint64_t slot = r.varint(), gen = r.varint();
        if (slot > UINT32_MAX || gen > UINT32_MAX) return false;
        e.slot = static_cast<uint32_t>(slot);
        e.generation = static_cast<uint32_t>(gen);
        e.text = r.text();
      }
      return r.ok();
    }
    case RecordKind::Command:
      e.text = r.text();
      return r.ok();
    case RecordKind::Focus: {
      const uint8_t b = r.byte();
      e.down = b == 1;
      // Anything but 0 or 1 is damage, not another way to say true.
      return r.ok() && b <= 1;
    }
    case RecordKind::Clock:
      e.ticks = r.u64();
      return r.ok();
    case RecordKind::Screen:
      return readScreen(r, e.screen);
    case RecordKind::End:
      return false;  // read by the caller
  }
  return false;
}

// Cut means the bytes ran out, or the frame number would overflow; Damaged means the bytes are
// there but are no valid record. The parser words its report by this.
enum class Next { Record, End, Damaged, Cut };

// The next record's tag and payload; End leaves the end record's fields unread.
Next nextRecord(Reader& r, uint64_t& frame, Grid& grid, RecordedEvent& e) {
  const uint8_t tag = r.byte();
  e = RecordedEvent{};
  e.kind = static_cast<RecordKind>(tag & 0x0f);
  uint64_t delta = tag >> 4;
  if (delta == 15) delta += r.varint();
  if (!r.ok() || delta > UINT64_MAX - frame) return Next::Cut;
  e.frame = frame + delta;
  // `frame` is left as it was; the end record's own frame is in e.frame, which the parser compares
  // with the stored count.
  if (e.kind == RecordKind::End) return Next::End;
  if (e.kind > RecordKind::Screen || !readPayload(r, e, grid))
    return r.ok() ? Next::Damaged : Next::Cut;
  frame = e.frame;
  return Next::Record;
}

}  // namespace

// Each call makes a new Reader at pos_, while frame_ and grid_ carry the running sums from record
// to record. Marks are skipped for the caller, yet they must still be decoded because their frame
// difference counts towards later records.
bool RecordCursor::next(RecordedEvent& e) {
  while (pos_ < bytes_.size()) {
    Reader r(bytes_, pos_);
    const Next n = nextRecord(r, frame_, grid_, e);
    pos_ = r.pos();
    if (n != Next::Record) break;  // read whole before: never here
    if (e.kind != RecordKind::Mark) return true;
  }
  pos_ = bytes_.size();
  return false;
}

// Holds every decoded event at once, unlike a replay going through the cursor. Moving from `e` is
// fine because nextRecord resets it first.
std::vector<RecordedEvent> allEvents(const Recording& rec) {
  std::vector<RecordedEvent> out;
  RecordCursor c(rec);
  for (RecordedEvent e; c.next(e);) out.push_back(std::move(e));
  return out;
}

// A recording that breaks off still returns Ok, with status Truncated, the reason in `damage` and
// the records up to the last mark. Damaged is for a bad header or for an end record that is whole
// but wrong.
ReadStatus parseRecording(std::string_view bytes, Recording& out, uint32_t& version,
                          std::string& why) {
  out = Recording{};
  version = 0;
  if (bytes.substr(0, kRecordingMagic.size()) != kRecordingMagic) {
    why =
        "not an Emberstone recording (it does not begin with " + std::string(kRecordingMagic) + ")";
    return ReadStatus::NotARecording;
  }
  if (bytes.size() > kMaxRecordingBytes)
    return why = "it is larger than the " + std::to_string(kMaxRecordingBytes >> 20) +
                 " MiB a recording can be",
           ReadStatus::Damaged;
  Reader r(bytes);
  // Steps over the magic, which has been compared above.
  r.byte(), r.byte(), r.byte(), r.byte(), r.byte(), r.byte(), r.byte(), r.byte();
  const uint64_t v = r.varint();
  if (!r.ok()) return why = "the recording is cut short inside its header", ReadStatus::Damaged;
  version = static_cast<uint32_t>(v > UINT32_MAX ? UINT32_MAX : v);
  // Checked before the header is read, since a newer format may lay it out differently.
  if (v > kRecordingVersion) {
    why = "it is a recording of format version " + std::to_string(v) +
          "; this build reads up to version " + std::to_string(kRecordingVersion) +
          " (replay it with a newer build)";
    return ReadStatus::NewerVersion;
  }
  if (v == 0) return why = "format version 0 does not exist", ReadStatus::Damaged;
  const uint64_t headerLength = r.varint();
  if (!r.ok() || headerLength > bytes.size() - r.pos())
    return why = "the recording is cut short inside its header", ReadStatus::Damaged;
  // A reader of its own that sees only the header's bytes, so a wrong length inside cannot run on
  // into the records.
  Reader hr(bytes.substr(r.pos(), headerLength));
  if (!readHeader(hr, out.header, why)) return ReadStatus::Damaged;
  const size_t bodyStart = r.pos() + headerLength;
  const std::string_view records = bytes.substr(bodyStart);
  Reader body(records);

  // One pass checks every record; the replay reads them again as it goes (RecordCursor), so a
  // recording costs its bytes in memory, however many records they hold.
  uint64_t frame = 0, wholeFrames = 0;
  size_t wholeBytes = 0;  // the records up to the last mark
  Grid grid;
  out.status = Recording::Status::Truncated;
  while (!body.atEnd()) {
    const size_t at = body.pos();
    RecordedEvent e;
    const Next n = nextRecord(body, frame, grid, e);
    if (n == Next::Cut) {
      out.damage = "it ends inside a record";
      break;
    }
    if (n == Next::Damaged) {
      out.damage = "a record at byte " + std::to_string(bodyStart + at) + " makes no sense";
      break;
    }
    if (n == Next::Record) {
      // Only marks move the kept end forward. With marks at frames 60 and 120 and a cut at 130,
      // frames up to 120 are kept and the records after that mark are dropped.
      if (e.kind == RecordKind::Mark) wholeFrames = frame, wholeBytes = body.pos();
      continue;
    }
    RecordingEnd end;
    end.frames = body.varint();
    const int64_t code = unzigzag(body.varint());
    end.digest = body.u64();
    end.result = body.text();
    // Taken before the sum is read, so the hash below covers the same bytes the writer had summed.
    const size_t summed = bodyStart + body.pos();
    const uint64_t sum = body.u64();
    if (!body.ok()) {
      out.damage = "it ends inside its end record";
      break;
    }
    if (!body.atEnd())
      return why = "there are bytes after the recording's end record", ReadStatus::Damaged;
    if (sum != fnv1a(bytes.substr(0, summed)))
      return why = "the recording is damaged (its checksum does not match)", ReadStatus::Damaged;
    // The exit code is checked while still 64 bits wide, so the cast below cannot change it.
    if (end.frames != e.frame || code < 0 || code > kMaxRecordedExitCode)
      return why = "the recording's end record is damaged", ReadStatus::Damaged;
    end.exitCode = static_cast<int>(code);
    out.status = Recording::Status::Complete;
    out.end = std::move(end);
    out.wholeFrames = out.end.frames;
    // Stops before the end record, which RecordCursor is not made to read.
    out.records = std::string(records.substr(0, at));
    return ReadStatus::Ok;
  }
  // The bytes ran out exactly between two records, so no other reason was set.
  if (out.damage.empty()) out.damage = "it has no end record";
  out.records = std::string(records.substr(0, wholeBytes));
  out.wholeFrames = wholeFrames;
  return ReadStatus::Ok;
}

ReadStatus readRecordingFile(const std::string& file, Recording& out, uint32_t& version,
                             std::string& why) {
  // Non-blocking: a FIFO in the file's place must not hang the start; only a regular file of at
  // most kMaxRecordingBytes is read.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return why = errno == ENOENT ? "there is no such file" : std::strerror(errno),
           ReadStatus::Unreadable;
  std::string bytes;
  // Callers build the message from errno before this runs, so close() cannot overwrite the error
  // they report.
  const auto fail = [&](std::string what) {
    ::close(fd);
    why = std::move(what);
    return ReadStatus::Unreadable;
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(std::string("cannot read it: ") + std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return fail("it is a directory");
  if (!S_ISREG(st.st_mode)) return fail("it is not a regular file");
  if (static_cast<uint64_t>(st.st_size) > kMaxRecordingBytes)
    return fail("it is larger than the " + std::to_string(kMaxRecordingBytes >> 20) +
                " MiB a recording can be");
  bytes.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  for (;;) {
    // One spare byte lets read() tell the end from more data. A 100-byte file fills the buffer,
    // which grows to 101; the next read returns 0, and the resize after the loop removes the
    // spare.
    if (done == bytes.size()) bytes.resize(done + 1);  // grown since: find out by how much
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(std::string("cannot read it: ") + std::strerror(errno));
    if (n == 0) break;
    done += static_cast<size_t>(n);
    // Checked again because the file may have grown after fstat gave its size.
    if (done > kMaxRecordingBytes)
      return fail("it is larger than the " + std::to_string(kMaxRecordingBytes >> 20) +
                  " MiB a recording can be");
  }
  ::close(fd);
  bytes.resize(done);
  return parseRecording(bytes, out, version, why);
}

// Reads just the start of the file, in the order beginFile writes it, and checks neither checksum
// nor records. Use `ticks` only when it returns true: it can be overwritten before a failure is
// known.
bool recordingStartTime(const std::string& file, uint64_t& ticks) {
  // O_NOFOLLOW makes a symbolic link fail here, unlike in readRecordingFile.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat st {};
  char buf[4096];  // the start scene's name comes before the clock: far less than this
  ssize_t n = -1;
  // `n` stays -1 for anything but a regular file, so that case and a failed read leave by the same
  // test.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) n = ::read(fd, buf, sizeof buf);
  ::close(fd);
  if (n <= 0) return false;
  Reader r(std::string_view(buf, static_cast<size_t>(n)));
  for (char c : kRecordingMagic)
    if (r.byte() != static_cast<uint8_t>(c)) return false;
  const uint64_t version = r.varint();
  r.varint();  // the header's length
  r.u64();     // content hash
  r.varint();  // seed
  r.text();    // start scene
  ticks = r.u64();
  return r.ok() && version >= 1 && version <= kRecordingVersion;
}

}  // namespace ember
