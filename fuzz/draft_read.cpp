// Fuzz target for the draft read path: what opening a picture does with its
// draft (or finished) record before any pixel is decoded, down to the
// timelapse it may play back. Every input is tried at each layer, so that a
// mutation need not keep the CRCs and the packing of the layers above right:
//   1. as the stored text: ReadArtworkExtras (Base64, the PNG chunks before
//      the pixels, the stamp and the private strokes chunk), then 3 with
//      the chunk's bytes;
//   2. as the PNG bytes of a record: the private chunk reader and the check
//      that the chunks before the pixels are whole;
//   3. as a packed strokes chunk: InflateBytes with the app's limit, then 4;
//   4. as an unpacked stroke log: StrokeLog::Decode, then the check that it
//      can be played back (CheckStrokeLog) on a real page and a small one.
// What decodes must survive an encode/decode round trip unchanged, and what
// the check accepts must ask for no more work than the replay allows.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

#include "painting/artwork_record.h"
#include "painting/replay_work.h"
#include "painting/stroke_log.h"
#include "platform/core/log.h"
#include "platform/store/base64.h"
#include "platform/store/deflate_bytes.h"
#include "platform/store/png_codec.h"

namespace {

// As the paint screen reads them back (draw_manager_drafts.cpp).
constexpr std::size_t kMaxStrokeBytes = 64u << 20;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "draft_read: %s\n", what);
  std::abort();
}

void CheckLog(const tintora::StrokeLog& log, tintora::StrokeLimits limits) {
  std::int64_t work = -1;
  if (tintora::CheckStrokeLog(log, limits, &work)) return;
  if (work < 0 || work > tintora::ReplayWork::kMaxLog) Fail("an accepted log asks for more work than allowed");
  // The replay's own count, event by event, adds up to the same.
  tintora::ReplayWork replay(limits.page);
  std::int64_t total = 0;
  for (const tintora::StrokeEvent& e : log.events()) {
    const std::int64_t step = replay.Next(e);
    if (step < tintora::ReplayWork::kEventTexels) Fail("an event asks for less than an event's share");
    total += step;
  }
  if (total != work) Fail("the replay counts other work than the check");
}

void ReadLog(std::span<const std::uint8_t> bytes) {
  std::string why;
  const auto log = tintora::StrokeLog::Decode(bytes, &why);
  if (!log) {
    if (why.empty()) Fail("a log refused without a reason");
    return;
  }
  if (log->events().size() > tintora::StrokeLog::kMaxEvents) Fail("a log longer than a log holds");
  const std::vector<std::uint8_t> again = log->Encode();
  if (std::vector<std::uint8_t>(bytes.begin(), bytes.end()) != again) Fail("a decoded log encodes to other bytes");
  CheckLog(*log, {{1080, 1332}, 60});
  CheckLog(*log, {{64, 48}, 48});
}

void ReadPacked(std::span<const std::uint8_t> packed) {
  const auto bytes = platform::InflateBytes(packed, kMaxStrokeBytes);
  if (!bytes) return;
  if (bytes->size() != platform::InflatedSize(packed)) Fail("unpacked to another size than claimed");
  if (platform::InflateBytes(platform::DeflateBytes(*bytes), kMaxStrokeBytes) != bytes)
    Fail("a pack and unpack round trip changed the bytes");
  ReadLog(*bytes);
}

void ReadRecord(std::string_view text) {
  tintora::RecordFault fault = tintora::RecordFault::Damaged;
  const auto extras = tintora::ReadArtworkExtras(text, &fault);
  if (extras.has_value() != (fault == tintora::RecordFault::None)) Fail("extras and their fault disagree");
  if (!extras) return;
  if (extras->strokesChunk) ReadPacked(extras->strokes);
  else if (!extras->strokes.empty()) Fail("strokes without a chunk");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The readers log each refusal; keep that off the fuzzer's output.
  platform::log::Capture quiet(true);
  const std::span<const std::uint8_t> bytes(data, size);

  ReadRecord(std::string_view(reinterpret_cast<const char*>(data), size));

  // A PNG start that is whole is a record's as far as its extras go.
  if (platform::PngChunksBeforePixelsIntact(bytes)) {
    if (!platform::ReadPngSize(bytes)) Fail("whole chunks after a broken header");
    if (!tintora::ReadArtworkExtras(platform::Base64Encode(bytes))) Fail("the extras of a whole PNG start refused");
  }
  if (const auto chunk = platform::ReadPngChunk(bytes, tintora::kStrokesChunk)) ReadPacked(*chunk);

  ReadPacked(bytes);
  ReadLog(bytes);
  return 0;
}
