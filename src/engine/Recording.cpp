/*
 * Writes a run's input events to a compact byte stream and reads it back for a replay. A recording
 * is the magic, the version, a length-prefixed header, then records whose first byte holds the
 * kind and the frames since the previous record. RecordWriter puts each piece into a buffer and a
 * running checksum, and the end record closes the file with that sum. parseRecording checks the
 * parts in the same order and, when the end record is missing, keeps the events up to the last
 * frame mark. Both sides must change together.
 */
#include "engine/Recording.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/StateDump.h"

namespace ember {

// FNV-1a over 64 bits. The sum so far comes in as h, so hashing pieces one after another gives the
// same result as hashing them joined; RecordWriter::put relies on that.
uint64_t fnv1a(std::string_view data, uint64_t h) {
  for (unsigned char c : data) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

// Hashes the compact dump of the world's state. The JSON library keeps object keys sorted, so
// equal states give equal text and equal digests.
uint64_t stateDigest(Engine& world) {
  nlohmann::json j = stateDump(world);
  j.erase("realtime");  // the one field that may differ: it counts the run's own frames twice
  // Text that is not valid UTF-8 (a store value, a log line quoting a file name) is hashed with
  // U+FFFD in its place, as the dump writes it: strict JSON would throw at the end of the run.
  return fnv1a(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// --- writing

namespace {
constexpr uint8_t kStoreInt = 0, kStoreFloat = 1, kStoreText = 2;
constexpr uint8_t kPointerUp = 2, kPointerDownOn = 3, kPointerOffGrid = 5;  // 4: its release
constexpr float kGrid = 16;            // positions per screen unit on the grid
constexpr float kGridLimit = 1 << 24;  // grid numbers beyond this stay floats

// A position's number on the grid; false when it is not on it.
bool onGrid(float v, int64_t& out) {
  const float g = v * kGrid;  // exact: a power of two
  // Written as a negated less-than so that NaN is refused too. 2.5 gives 40 and is on the grid;
  // 0.1 gives about 1.6 and is not.
  if (!(std::fabs(g) < kGridLimit) || g != std::nearbyint(g)) return false;
  out = static_cast<int64_t>(g);
  return true;
}

using Grid = std::map<int, std::pair<int64_t, int64_t>>;

// Folds the sign into the lowest bit so that small numbers of either sign make short varints: 0,
// -1, 1, -2 become 0, 1, 2, 3.
uint64_t zigzag(int64_t v) {
  return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}
int64_t unzigzag(uint64_t v) {
  return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}
}  // namespace

void RecordWriter::put(std::string_view b) {
  out_.append(b);
  sum_ = fnv1a(b, sum_);
}

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC 0x02.
// Ten bytes are enough for 64 bits, and zero still takes one byte because the loop tests at its
// end.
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

void RecordWriter::u64(uint64_t v) {
  char buf[8];
  for (int i = 0; i < 8; ++i) buf[i] = static_cast<char>((v >> (8 * i)) & 0xff);
  put(std::string_view(buf, 8));
}

// Stores the bit pattern, lowest byte first, so the value reads back exactly whatever the
// machine's byte order.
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
    // Only the part that differs from the previous key is stored: after "Level12_a", "Level12_b"
    // becomes 8 and "b". prev may point into h.store, which does not change here.
    size_t shared = 0;
    while (shared < prev.size() && shared < key.size() && prev[shared] == key[shared]) ++shared;
    head.varint(shared);
    head.text(std::string_view(key).substr(shared));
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
  put(head.out_);
  last_ = 0;
}

// The low four bits are the kind, the high four the frames since the last record. 15 there means
// that a varint with the rest follows: 20 frames later is 15, then 5. Frames must not go
// backwards, or the unsigned difference wraps to a huge number.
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
      // Bits 0 to 2 hold the key, bit 3 down, the rest the source; readPayload refuses a source of
      // 4 or more.
      byte(static_cast<uint8_t>(e.key | (e.down ? 8 : 0) | e.source << 4));
      break;
    case RecordKind::Pointer: {
      int64_t gx = 0, gy = 0;
      // Both coordinates must be on the grid, or both go out as floats. An off-grid op is raised
      // by 5, so 0 to 2 become 5 to 7 and still fit in three bits.
      const bool grid = e.op <= kPointerUp && onGrid(e.x, gx) && onGrid(e.y, gy);
      const uint8_t op = e.op <= kPointerUp && !grid ? e.op + kPointerOffGrid : e.op;
      const uint32_t p = static_cast<uint32_t>(e.pointer);
      // Bit 3 has room for an ahead of 1 or 2 only. Pointers from 15 up continue in a varint: 20
      // is stored as 15, then 5.
      byte(static_cast<uint8_t>(op | (e.ahead - 1) << 3 | (p < 15 ? p : 15) << 4));
      if (p >= 15) varint(p - 15);
      if (grid) {
        // Each pointer has its own last position, starting at 0, 0. Moving from x 10 to 10.5 goes
        // from 160 to 168 on the grid, a step of 8 that fits in one byte. Off-grid positions leave
        // the entry alone on both sides.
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

// Closes a frame: a reader that finds no end record drops the events after the last mark, so this
// has to come after the frame's own events.
void RecordWriter::mark(uint64_t frame) {
  tag(RecordKind::Mark, frame);
}

void RecordWriter::end(const RecordingEnd& e) {
  tag(RecordKind::End, e.frames);
  varint(e.frames);
  varint(zigzag(e.exitCode));
  u64(e.digest);
  text(e.result);
  // The sum is taken before its own bytes are written; parseRecording hashes the file up to the
  // same place.
  const uint64_t sum = sum_;
  u64(sum);
}

// --- reading

namespace {

// Reads from a byte range; every read fails (and stays failed) past the end.
class Reader {
 public:
  // The view is not a copy, so the bytes must outlive the reader. Since a failure sticks and later
  // reads give 0 or empty text, callers can make several reads and test ok() once.
  explicit Reader(std::string_view b) : b_(b) {}
  bool ok() const { return ok_; }
  size_t pos() const { return pos_; }
  bool atEnd() const { return pos_ >= b_.size(); }

  uint8_t byte() {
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
  std::string text() {
    const uint64_t n = varint();
    // The length is checked against what is left before anything is allocated, so a damaged length
    // costs nothing.
    if (!ok_ || !need(n)) return {};
    std::string s(b_.substr(pos_, n));
    pos_ += n;
    return s;
  }

 private:
  bool need(uint64_t n) {
    // Comparing with the bytes left, rather than adding n to pos_, cannot overflow for a huge n.
    // pos_ moves only after this check, so it never passes the end.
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
  for (float& x : v) x = r.f32();
  m = ScreenMetrics{};
  m.width = v[0], m.height = v[1], m.dpi = v[6];
  m.safeArea = {v[2], v[3], v[4], v[5]};
  for (int i = 0; i < 7; ++i)  // the density may be 0 or less: unknown
    if (!std::isfinite(v[i]) || v[i] > 1e6f || (i < 6 && v[i] < 0)) return false;
  return r.ok() && m.width >= 1 && m.height >= 1;
}

// Mirrors RecordWriter::beginFile. Both loops also stop at a failed read, so a damaged count
// cannot keep them running, and bytes left over at the end make the header invalid.
bool readHeader(Reader& r, RecordingHeader& h) {
  h.contentHash = r.u64();
  h.seed = r.varint();
  h.startScene = r.text();
  h.wallClock = r.u64();
  h.flags = static_cast<uint32_t>(r.varint());
  if (!readScreen(r, h.screen)) return false;
  const uint64_t entries = r.varint();
  std::string prev;
  for (uint64_t i = 0; i < entries && r.ok(); ++i) {
    const uint64_t shared = r.varint();
    if (shared > prev.size()) return false;
    std::string key = prev.substr(0, shared) + r.text();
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
        break;
      default:
        return false;
    }
  }
  const uint64_t lines = r.varint();
  for (uint64_t i = 0; i < lines && r.ok(); ++i) h.log.push_back(r.text());
  return r.ok() && r.atEnd();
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
      return r.ok() && e.source < 4;
    }
    case RecordKind::Pointer: {
      const uint8_t b = r.byte();
      const uint8_t op = b & 7;
      e.ahead = static_cast<uint8_t>((b >> 3 & 1) + 1);
      uint64_t p = b >> 4;
      if (p == 15) p += r.varint();
      if (!r.ok() || p > 0x7fffffff) return false;
      e.pointer = static_cast<int>(p);
      e.op = op >= kPointerOffGrid ? op - kPointerOffGrid : op;
      if (op <= kPointerUp) {
        auto& last = grid[e.pointer];
        const int64_t dx = unzigzag(r.varint()), dy = unzigzag(r.varint());
        // Two valid positions lie less than 2^24 from 0, so they differ by less than 2^25; a
        // larger step can only be damage.
        constexpr int64_t kSpan = 2 * static_cast<int64_t>(kGridLimit);  // never overflows
        if (dx > kSpan || dx < -kSpan || dy > kSpan || dy < -kSpan) return false;
        last.first += dx;
        last.second += dy;
        if (std::fabs(static_cast<float>(last.first)) >= kGridLimit ||
            std::fabs(static_cast<float>(last.second)) >= kGridLimit)
          return false;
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

}  // namespace

// Tells damage from a cut-off file. Once the header is good, a missing or incomplete end record
// gives Ok with status Truncated and the whole frames, so callers must look at out.status; a wrong
// checksum, a mismatched end record or trailing bytes give Damaged.
ReadStatus parseRecording(std::string_view bytes, Recording& out, uint32_t& version,
                          std::string& why) {
  out = Recording{};
  version = 0;
  if (bytes.substr(0, kRecordingMagic.size()) != kRecordingMagic) {
    why =
        "not an Emberstone recording (it does not begin with " + std::string(kRecordingMagic) + ")";
    return ReadStatus::NotARecording;
  }
  Reader r(bytes);
  r.byte(), r.byte(), r.byte(), r.byte(), r.byte(), r.byte(), r.byte(), r.byte();
  const uint64_t v = r.varint();
  if (!r.ok()) return why = "the recording is cut short inside its header", ReadStatus::Damaged;
  version = static_cast<uint32_t>(v > UINT32_MAX ? UINT32_MAX : v);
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
  // A reader of its own keeps the header from running into the records and lets readHeader check
  // that the length is exact.
  Reader hr(bytes.substr(r.pos(), headerLength));
  if (!readHeader(hr, out.header))
    return why = "the recording's header is damaged", ReadStatus::Damaged;
  Reader body(bytes.substr(r.pos() + headerLength));
  const size_t bodyStart = r.pos() + headerLength;

  uint64_t frame = 0, wholeFrames = 0;
  size_t wholeEvents = 0;  // events before the last mark
  Grid grid;
  out.status = Recording::Status::Truncated;
  while (!body.atEnd()) {
    const size_t at = body.pos();
    const uint8_t tag = body.byte();
    RecordedEvent e;
    e.kind = static_cast<RecordKind>(tag & 0x0f);
    uint64_t delta = tag >> 4;
    if (delta == 15) delta += body.varint();
    if (!body.ok() || delta > UINT64_MAX - frame) {
      out.damage = "it ends inside a record";
      break;
    }
    e.frame = frame + delta;
    if (e.kind == RecordKind::End) {
      RecordingEnd end;
      end.frames = body.varint();
      end.exitCode = static_cast<int>(unzigzag(body.varint()));
      end.digest = body.u64();
      end.result = body.text();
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
      if (end.frames != e.frame)
        return why = "the recording's end record is damaged", ReadStatus::Damaged;
      out.status = Recording::Status::Complete;
      out.end = end;
      out.wholeFrames = end.frames;
      return ReadStatus::Ok;
    }
    if (e.kind > RecordKind::Screen || !readPayload(body, e, grid)) {
      out.damage = body.ok()
                       ? "a record at byte " + std::to_string(bodyStart + at) + " makes no sense"
                       : "it ends inside a record";
      break;
    }
    // Moves on only after the record has been read whole; the next delta counts from here.
    frame = e.frame;
    if (e.kind == RecordKind::Mark) {
      wholeFrames = frame;
      wholeEvents = out.events.size();
      continue;
    }
    out.events.push_back(std::move(e));
  }
  if (out.damage.empty()) out.damage = "it has no end record";
  // Drops events of a frame that was never marked: with 10 events and the last mark after the
  // seventh, 3 go.
  out.events.resize(wholeEvents);
  out.wholeFrames = wholeFrames;
  return ReadStatus::Ok;
}

ReadStatus readRecordingFile(const std::string& file, Recording& out, uint32_t& version,
                             std::string& why) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec))
    return why = "there is no such file", ReadStatus::Unreadable;
  // On Linux a directory can be opened as a stream, and only reading it fails, so it is told apart
  // here.
  if (std::filesystem::is_directory(file, ec))
    return why = "it is a directory", ReadStatus::Unreadable;
  std::ifstream in(file, std::ios::binary);
  if (!in) return why = "cannot open it", ReadStatus::Unreadable;
  // Braces, because with parentheses this would declare a function.
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return why = "cannot read it", ReadStatus::Unreadable;
  return parseRecording(bytes, out, version, why);
}

}  // namespace ember
