// One frame's drawing as a list of commands, for the files of this folder.
// While the engine's Render phase runs, the graphics layer records every
// draw, clear and copy here instead of handing it to GL: which target and
// viewport, which scissor, the material pass resolved to values
// (PassBinding) and the vertices. The frame can then be compared with the
// last one submitted: equal commands over unchanged textures draw the same
// pixels, so an unchanged frame need not be drawn at all. Submit hands the
// commands to GL in their order, all streamed vertices in one upload.
//
// Draws of triangles with the same binding, target and scissor are merged
// into one draw call as they are recorded: with the draw just before, and
// with an earlier one when every command recorded since lies beside the new
// draw (their pixel bounds do not meet). GL draws the primitives of one call
// in order, and a draw moved in front of commands that touch none of its
// pixels leaves every pixel as it was, so the frame is the same. Small quads
// of the engine's quad material (icons, glyphs) that differ only in their
// texture join in the same way into one draw of the batch material (up to
// eight textures, each vertex naming its texture's slot), which samples and
// blends as the quad material does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/gfx/pass_binding.h"

namespace platform {

class Mesh;

// The vertex of streamed draws. `slot`: the texture of a batched quad (see
// the top of the file); 0 for every other draw.
struct StreamVertex {
  Vec3 position;
  Vec2 uv;
  Color color;
  float slot = 0;
};

class FrameRecording {
 public:
  // Where a command draws: a framebuffer (0: the screen) and the viewport.
  struct Target {
    unsigned fbo = 0;
    RectInt viewport;
    friend bool operator==(const Target&, const Target&) = default;
  };

  // The textures a batched quad draw holds.
  static constexpr int kBatchSlots = 8;
  // Lets quads drawn with `quadProgram` join into draws of `batch`: its
  // program and state, u_MVP (its one uniform, the value left to fill) and
  // its kBatchSlots samplers in slot order (1x1 white until used).
  void SetQuadBatching(unsigned quadProgram, const PassBinding& batch);

  // Starts a frame's recording (what was recorded and not submitted goes).
  void Begin();
  void End() { recording_ = false; }
  bool recording() const { return recording_; }

  // `bounds`: the pixels of the target the draw may touch, when known
  // (none: it may touch any).
  void AddStream(const Target& target, const std::optional<RectInt>& scissor, const PassBinding& binding,
                 unsigned glMode, const StreamVertex* vertices, std::size_t count,
                 const std::optional<RectInt>& bounds = std::nullopt);
  void AddMesh(const Target& target, const PassBinding& binding, const Mesh& mesh);
  // Clears the target, within the scissor when one is given: the colour
  // when `color` is set, the depth when `depth`.
  void AddClear(const Target& target, const std::optional<RectInt>& scissor, std::optional<Color> color, bool depth);
  // A framebuffer blit of all of `src` over all of the target's framebuffer.
  void AddCopy(unsigned srcFbo, Vec2i srcSize, const Target& dst, Vec2i dstSize, bool linear);

  // Whether this frame's commands are those of the frame submitted last.
  bool SameAsSubmitted() const;
  // Hands the commands to GL through the stream vertex array and buffer
  // given, and keeps them as the frame submitted last.
  void Submit(unsigned vao, unsigned vbo);
  // Hands the commands recorded so far to GL now (something reads pixels
  // back in the middle of a frame); the rest is recorded on. The frame then
  // compares unequal to every other.
  void Flush(unsigned vao, unsigned vbo);

 private:
  enum class Kind { Stream, Mesh, Clear, Copy };
  struct Command {
    Kind kind = Kind::Stream;
    Target target;
    bool scissored = false;
    RectInt scissor;
    PassBinding binding;                 // Stream, Mesh
    unsigned glMode = 0;                 // Stream
    std::vector<StreamVertex> vertices;  // Stream
    int slots = 0;                       // Stream: textures of a batch draw (0: not one)
    std::int64_t largest = 0;            // Stream: pixels of its largest draw's bounds (unbounded: any)
    bool bounded = false;                // Stream: the pixels it may touch are known
    RectInt bounds;                      // Stream: all of them
    std::vector<RectInt> parts;          // Stream: each joined draw's bounds (empty: only `bounds`)
    std::size_t first = 0;               // Stream: where its vertices begin in the upload
    const Mesh* mesh = nullptr;          // Mesh
    std::uint64_t meshVersion = 0;
    bool clearColor = false, clearDepth = false;  // Clear
    Color color;
    unsigned srcFbo = 0;                 // Copy
    Vec2i srcSize, dstSize;
    bool linear = false;
    bool operator==(const Command& o) const;
  };
  Command& Next();
  // Whether `bounds` meets pixels that bounded stream draw `c` may touch.
  static bool Touches(const Command& c, const RectInt& bounds);
  // The command recorded earlier that a draw of these values joins, or
  // nullptr; `slot` is set to the batch slot of a quad joining a batch
  // (-1: it joins as it is).
  Command* MergeTarget(const Target& target, const std::optional<RectInt>& scissor, const PassBinding& binding,
                       unsigned glMode, const std::optional<RectInt>& bounds, const StreamVertex* vertices,
                       std::size_t count, int& slot);
  // Whether a draw of `binding` and these vertices, touching `bounds`, may
  // join a batch draw.
  bool Batchable(const PassBinding& binding, const StreamVertex* vertices, std::size_t count,
                 const std::optional<RectInt>& bounds) const;
  // The slot of `b`'s texture in batch (or batchable quad) `c`, a new one
  // when it has room (made a batch first when it is a plain quad); -1: none.
  int SlotFor(Command& c, const PassBinding& b);
  void Issue(std::size_t from, std::size_t to, unsigned vao, unsigned vbo);

  bool recording_ = false;
  std::vector<Command> commands_;  // the first count_ are this frame's
  std::size_t count_ = 0;
  std::vector<StreamVertex> upload_;  // every streamed vertex of the commands issued, in order
  std::vector<Command> submitted_;
  std::size_t submittedCount_ = 0;
  bool submittedValid_ = false;
  unsigned quadProgram_ = 0;  // 0: no batching
  PassBinding batch_;
  bool flushed_ = false;
};

}  // namespace platform
