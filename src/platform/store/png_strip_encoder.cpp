/*
 * Turns bottom-up RGBA pixels into a complete PNG in memory by compressing groups of rows in
 * parallel and joining the results. The calling thread checks the input and fixes each strip's row
 * range, then it and its helper threads claim strips through an atomic counter. A worker reads the
 * shared job and writes to its own strip. After the joins, the caller checks the outcomes,
 * combines the checksums in file order and copies the pieces between the file's head and tail. The
 * tail comes last because it needs the final data length.
 */
#include "platform/store/png_strip_encoder.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

#include "platform/core/hardware_threads.h"
#include "platform/core/log.h"
#include "platform/store/png_file_layout.h"
#include "platform/store/png_row_filter.h"

namespace platform {
namespace {

// Deflate's window: a strip's dictionary is at most this much of the rows
// before it.
constexpr std::size_t kWindowBytes = 32u << 10;
// Filtered rows handed to deflate at a time.
constexpr std::size_t kChunkBytes = 64u << 10;

// A byte buffer that grows without clearing what it adds (a strip's output
// is written by deflate before it is read).
class ByteBuffer {
 public:
  // Raises the capacity but not the size, and carries over the bytes written so far. Growth moves
  // the storage, so pointers from data() must be fetched again afterwards.
  void Reserve(std::size_t n) {
    if (n <= capacity_) return;
    std::unique_ptr<std::uint8_t[]> bigger(new (std::nothrow) std::uint8_t[n]);
    if (!bigger) throw std::bad_alloc();
    if (size_) std::memcpy(bigger.get(), bytes_.get(), size_);
    bytes_ = std::move(bigger);
    capacity_ = n;
  }
  std::uint8_t* data() { return bytes_.get(); }
  const std::uint8_t* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  void SetSize(std::size_t n) { size_ = n; }

 private:
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t size_ = 0, capacity_ = 0;
};

// One worker fills a strip and the caller reads it after the joins. `ok` starts false, so an early
// return from CompressStrip counts as failure.
struct Strip {
  int firstRow = 0, endRow = 0;  // file rows, top row 0
  ByteBuffer deflated;
  std::uint32_t adler = 1;  // of the strip's filtered rows
  std::size_t filteredBytes = 0;
  bool ok = false;
};

struct Job {
  int width = 0, height = 0;
  const std::uint8_t* rgba = nullptr;  // bottom row first
  std::size_t rowBytes = 0;
  int level = kPngStripDefaultLevel;
  PngFilter filter = PngFilter::None;

  // Flips the vertical order: with height 4, file row 0 is at offset 3 * rowBytes and file row 3
  // at offset 0.
  const std::uint8_t* FileRow(int file_row) const {
    return rgba + static_cast<std::size_t>(height - 1 - file_row) * rowBytes;
  }
  // Filters file rows [first, end) into `out` ((rowBytes + 1) a row).
  void FilterRows(PngRowFilter& f, const std::vector<std::uint8_t>& zeros, int first, int end,
                  std::uint8_t* out) const {
    // The row above comes from the source pixels, not from filtered output, so a strip's first row
    // needs nothing from the strip before it.
    for (int r = first; r < end; ++r, out += rowBytes + 1)
      f.Filter(FileRow(r), r == 0 ? zeros.data() : FileRow(r - 1), out);
  }
};

struct DeflateEnd {
  void operator()(z_stream* zs) const { deflateEnd(zs); }
};

// Runs deflate over `input` with `flush`, growing the output as it needs.
bool Deflate(z_stream& zs, ByteBuffer& out, const std::uint8_t* input, std::size_t n, int flush) {
  zs.next_in = const_cast<Bytef*>(input);
  zs.avail_in = static_cast<uInt>(n);
  for (;;) {
    // Keeps at least 64 bytes of room for each call. A capacity of 10000 that runs short becomes
    // 24096.
    if (out.capacity() - out.size() < 64) out.Reserve(out.capacity() * 2 + 4096);
    zs.next_out = out.data() + out.size();
    zs.avail_out = static_cast<uInt>(std::min<std::size_t>(out.capacity() - out.size(), 1u << 30));
    const uInt room = zs.avail_out;
    const int rc = deflate(&zs, flush);
    out.SetSize(out.size() + (room - zs.avail_out));
    if (rc == Z_STREAM_END) return true;
    // Z_BUF_ERROR only says that no progress was possible; the checks below decide whether that
    // means finished, short of room or stuck.
    if (rc != Z_OK && rc != Z_BUF_ERROR) return false;
    // Done when every byte went in and, for a flush, deflate had room left.
    if (zs.avail_in == 0 && (flush == Z_NO_FLUSH || zs.avail_out != 0)) return flush != Z_FINISH;
    if (rc == Z_BUF_ERROR && zs.avail_out != 0) return false;
  }
}

void CompressStrip(const Job& job, Strip& strip, bool last) {
  const std::size_t filteredRow = job.rowBytes + 1;
  const std::size_t rows = static_cast<std::size_t>(strip.endRow - strip.firstRow);
  strip.filteredBytes = rows * filteredRow;

  z_stream zs{};
  // Negative window bits give raw deflate without a zlib header or trailer, which would otherwise
  // land between the joined strips.
  if (deflateInit2(&zs, job.level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
  const std::unique_ptr<z_stream, DeflateEnd> end(&zs);
  PngRowFilter filter(job.filter, job.rowBytes);
  const std::vector<std::uint8_t> zeros(job.rowBytes, 0);

  // At width 1080 a filtered row is 4321 bytes, so a chunk holds 15 rows. A row longer than
  // kChunkBytes still gets a chunk of one.
  const std::size_t chunkRows = std::max<std::size_t>(1, kChunkBytes / filteredRow);
  std::vector<std::uint8_t> chunk(std::max(chunkRows, (kWindowBytes + filteredRow - 1) / filteredRow) * filteredRow);

  if (strip.firstRow > 0) {
    // The rows before the strip, as the decoder will have them in its window.
    const int before = static_cast<int>(std::min<std::size_t>((kWindowBytes + filteredRow - 1) / filteredRow,
                                                              static_cast<std::size_t>(strip.firstRow)));
    // Filters the earlier rows again instead of waiting for the strip that owns them. The bytes
    // must equal that strip's own, or matches into the dictionary would decode wrongly.
    job.FilterRows(filter, zeros, strip.firstRow - before, strip.firstRow, chunk.data());
    const std::size_t have = static_cast<std::size_t>(before) * filteredRow;
    // Whole rows can exceed the window: 8 rows of 4321 bytes make 34568, so the first 1800 are
    // skipped.
    const std::size_t use = std::min(have, kWindowBytes);
    if (deflateSetDictionary(&zs, chunk.data() + have - use, static_cast<uInt>(use)) != Z_OK) return;
  }

  try {
    strip.deflated.Reserve(deflateBound(&zs, static_cast<uLong>(strip.filteredBytes)) + 64);
    std::uint32_t adler = 1;
    for (int r = strip.firstRow; r < strip.endRow;) {
      const int n = static_cast<int>(std::min<std::size_t>(chunkRows, static_cast<std::size_t>(strip.endRow - r)));
      job.FilterRows(filter, zeros, r, r + n, chunk.data());
      const std::size_t bytes = static_cast<std::size_t>(n) * filteredRow;
      // The checksum covers the filtered bytes before compression and leaves out the dictionary,
      // which belongs to the previous strip.
      adler = libdeflate_adler32(adler, chunk.data(), bytes);
      r += n;
      // Only the strip's last chunk flushes. With 40 rows in chunks of 15, the chunks of 15 and 15
      // pass without a flush and the final 10 close the strip.
      const int flush = r < strip.endRow ? Z_NO_FLUSH : (last ? Z_FINISH : Z_SYNC_FLUSH);
      if (!Deflate(zs, strip.deflated, chunk.data(), bytes, flush)) return;
    }
    strip.adler = adler;
    strip.ok = true;
  } catch (const std::bad_alloc&) {
    // Growing the output can throw; an exception leaving a thread's function would terminate the
    // process.
    strip.ok = false;
  }
}

// An explicit count ignores the thread limit but is still cut to the rows. By size, 1080x1500
// gives 6481500 / 65536 = 98, cut to 8 with 8 threads. `threads` and `height` must be at least 1,
// as std::clamp needs ordered bounds.
int StripCount(const PngStripOptions& options, int height, std::size_t filteredBytes, int threads) {
  int n = options.strips;
  if (n <= 0)
    n = static_cast<int>(std::clamp<std::size_t>(filteredBytes / kPngMinStripBytes, 1, static_cast<std::size_t>(threads)));
  return std::clamp(n, 1, height);
}

// Most significant byte first, the order zlib uses for its Adler-32 trailer.
void PutU32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
}

// The two bytes in front of a zlib stream: deflate with a 32 KB window, the
// level class as zlib itself writes it, no preset dictionary.
void PutZlibHeader(std::uint8_t* p, int level) {
  const unsigned levelClass = level < 2 ? 0 : (level < 6 ? 1 : (level == 6 ? 2 : 3));
  unsigned header = (0x78u << 8) | (levelClass << 6);
  // The two bytes, read as one big-endian number, must be a multiple of 31. Level 2 gives 0x7840,
  // remainder 1, so 30 is added to make 0x785E.
  header += 31 - header % 31;
  p[0] = static_cast<std::uint8_t>(header >> 8);
  p[1] = static_cast<std::uint8_t>(header);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodePngStrips(int width, int height, std::span<const std::uint8_t> rgba,
                                                         const PngStripOptions& options) {
  const std::optional<PngFileLayout> layout = PngFileLayout::Plan(width, height, rgba.size(), options.text, options.chunks);
  if (!layout) return std::nullopt;

  Job job;
  job.width = width;
  job.height = height;
  job.rgba = rgba.data();
  job.rowBytes = static_cast<std::size_t>(width) * 4;
  job.level = std::clamp(options.level, 1, 9);
  job.filter = options.filter;

  const int hardware = static_cast<int>(HardwareThreads());
  const int threadLimit = options.threads > 0 ? options.threads : hardware;
  const std::size_t filteredBytes = (job.rowBytes + 1) * static_cast<std::size_t>(height);
  const int stripCount = StripCount(options, height, filteredBytes, threadLimit);
  std::vector<Strip> strips(static_cast<std::size_t>(stripCount));
  for (int i = 0; i < stripCount; ++i) {
    // Each strip ends where the next begins: 10 rows in 3 strips give 0-3, 3-6 and 6-10. The
    // product is taken in long long so that it cannot overflow int.
    strips[static_cast<std::size_t>(i)].firstRow = static_cast<int>(static_cast<long long>(height) * i / stripCount);
    strips[static_cast<std::size_t>(i)].endRow = static_cast<int>(static_cast<long long>(height) * (i + 1) / stripCount);
  }

  // Each thread takes the next strip not yet taken, the calling one too; a
  // thread that cannot be started leaves its share to the others.
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i; (i = next.fetch_add(1)) < stripCount;)
      CompressStrip(job, strips[static_cast<std::size_t>(i)], i == stripCount - 1);
  };
  std::vector<std::thread> threads;
  // The calling thread works too, so 8 strips under a limit of 4 need 3 helpers.
  const int helpers = std::min(threadLimit, stripCount) - 1;
  threads.reserve(static_cast<std::size_t>(std::max(helpers, 0)));
  for (int i = 0; i < helpers; ++i) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  work();
  for (std::thread& t : threads) t.join();

  // The zlib header and the Adler-32 trailer count as IDAT data.
  std::size_t deflated = 2 + 4;
  std::uint32_t adler = 1;
  for (const Strip& s : strips) {
    if (!s.ok) {
      log::Warn("png.encode_invalid", "PNG not written: the compressor failed (out of memory)");
      return std::nullopt;
    }
    deflated += s.deflated.size();
    // Combining depends on order and on the uncompressed length of the appended part, so the
    // strips are taken in file order.
    adler = static_cast<std::uint32_t>(adler32_combine(adler, s.adler, static_cast<z_off_t>(s.filteredBytes)));
  }

  std::vector<std::uint8_t> png(layout->headBytes() + deflated + PngFileLayout::kTailBytes);
  std::uint8_t* p = layout->WriteHead(png.data());
  PutZlibHeader(p, job.level);
  p += 2;
  for (const Strip& s : strips) {
    std::memcpy(p, s.deflated.data(), s.deflated.size());
    p += s.deflated.size();
  }
  PutU32(p, adler);
  const std::size_t size = layout->WriteTail(png.data(), deflated);
  if (size == 0) return std::nullopt;
  png.resize(size);
  return png;
}

}  // namespace platform
