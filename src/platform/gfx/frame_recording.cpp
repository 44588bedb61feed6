/*
 * Collects a frame's draws, clears and copies as commands, joins streamed triangles where the
 * picture stays the same, and replays the list to GL. A frame runs from Begin() through the Add
 * calls to Submit(), with Flush() issuing what is recorded so far when GL must catch up midway.
 * Submit() keeps the list so that SameAsSubmitted() can tell whether the next frame would draw the
 * same. Command objects are reused between frames, so fields a kind does not use may hold old
 * values.
 */
#include "platform/gfx/frame_recording.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/gfx/gl_api.h"
#include "platform/gfx/graphics_context.h"
#include "platform/gfx/mesh.h"

namespace platform {

// Ten floats with no padding: memcmp would otherwise read bytes that nobody set. Comparing bits
// also makes 0 and -0 differ, which at worst reports equal frames as different.
static_assert(sizeof(StreamVertex) == 10 * sizeof(float), "stream vertices compare as plain bytes");

// Compares only what each kind sends to GL, since the other fields may be left over from an
// earlier use. Bounds, parts and largest merely steer the joining and are left out.
bool FrameRecording::Command::operator==(const Command& o) const {
  if (kind != o.kind || !(target == o.target) || scissored != o.scissored) return false;
  if (scissored && !(scissor.x == o.scissor.x && scissor.y == o.scissor.y && scissor.width == o.scissor.width &&
                     scissor.height == o.scissor.height))
    return false;
  switch (kind) {
    case Kind::Stream:
      // The emptiness test keeps a null data() away from memcmp, which does not allow one even for
      // zero bytes.
      return glMode == o.glMode && vertices.size() == o.vertices.size() && binding == o.binding &&
             (vertices.empty() ||
              std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(StreamVertex)) == 0);
    // The address alone would miss a mesh whose contents changed in place, so its version is
    // compared too.
    case Kind::Mesh: return mesh == o.mesh && meshVersion == o.meshVersion && binding == o.binding;
    case Kind::Clear:
      return clearColor == o.clearColor && clearDepth == o.clearDepth &&
             (!clearColor || (color.r == o.color.r && color.g == o.color.g && color.b == o.color.b &&
                              color.a == o.color.a));
    case Kind::Copy:
      return srcFbo == o.srcFbo && srcSize.x == o.srcSize.x && srcSize.y == o.srcSize.y &&
             dstSize.x == o.dstSize.x && dstSize.y == o.dstSize.y && linear == o.linear;
  }
  return false;
}

namespace {

bool SameRect(const RectInt& a, const RectInt& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
// Strict comparisons: rectangles that only share an edge, such as x 0..10 and 10..20, have no
// pixel in common and do not meet.
bool Meet(const RectInt& a, const RectInt& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
RectInt Union(const RectInt& a, const RectInt& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

// How far back a draw looks for one to join.
constexpr std::size_t kMergeLookBack = 256;
// The joined draws whose bounds a command keeps one by one; past that it
// keeps only their union. The union of a few scattered buttons covers the
// space between them, where later draws would then seem to overlap them.
constexpr std::size_t kMaxParts = 64;

// The largest quad (pixels of its bounds, a 96-pixel square: a button's
// icon) drawn in a batch. A software renderer runs every branch of the
// batch shader, so each of its pixels costs a sample of every slot: larger
// quads (backgrounds, panels, pictures) cost more that way than the draw
// calls they would save (measured on llvmpipe: every quad batched took the
// paint screen's frame from 35 draws to 11 and half as much CPU again).
constexpr std::int64_t kBatchMaxPixels = 96 * 96;
// Stands for a draw of unknown size, which so exceeds kBatchMaxPixels and stays out of batches.
constexpr std::int64_t kUnbounded = std::numeric_limits<std::int64_t>::max();
std::int64_t Pixels(const std::optional<RectInt>& r) {
  // Widened before multiplying, so that large bounds do not overflow int.
  return r ? static_cast<std::int64_t>(r->width) * r->height : kUnbounded;
}

}  // namespace

// Resetting the count drops the old commands but keeps their storage. The submitted list is left
// alone, as this frame is compared with it.
void FrameRecording::Begin() {
  recording_ = true;
  count_ = 0;
  flushed_ = false;
}

// Hands out a used command when there is one; clear() keeps the vectors' capacity, so a steady
// frame allocates little. What is not reset here has to be set by the caller if its kind reads it.
FrameRecording::Command& FrameRecording::Next() {
  if (count_ == commands_.size()) commands_.emplace_back();
  Command& c = commands_[count_++];
  c.scissored = false;
  c.mesh = nullptr;
  c.slots = 0;
  c.bounded = false;
  c.parts.clear();
  c.vertices.clear();
  return c;
}

bool FrameRecording::Touches(const Command& c, const RectInt& bounds) {
  if (!Meet(c.bounds, bounds)) return false;
  // Without parts the union is all that is known, so the answer leans towards an overlap: that
  // costs a join, never a wrong order.
  if (c.parts.empty()) return true;
  return std::any_of(c.parts.begin(), c.parts.end(), [&](const RectInt& p) { return Meet(p, bounds); });
}

// A quadProgram of 0 turns batching off, because Batchable() then refuses everything.
void FrameRecording::SetQuadBatching(unsigned quadProgram, const PassBinding& batch) {
  quadProgram_ = quadProgram;
  batch_ = batch;
}

// Accepts a quad drawn with one matrix, one texture and small known bounds: 96×96 is 9216 pixels
// and passes, 97×96 does not. The vertices must carry slot 0, since AddStream() writes a slot only
// when it is above 0.
bool FrameRecording::Batchable(const PassBinding& b, const StreamVertex* vertices, std::size_t count,
                               const std::optional<RectInt>& bounds) const {
  if (!quadProgram_ || b.program != quadProgram_ || b.uniforms.size() != 1 || b.samplers.size() != 1 ||
      b.uniforms[0].type != GL_FLOAT_MAT4 || Pixels(bounds) > kBatchMaxPixels)
    return false;
  for (std::size_t i = 0; i < count; ++i)
    if (vertices[i].slot != 0) return false;
  return true;
}

// Finds or adds the texture of b in c and returns its slot, or -1 when the two cannot share a
// draw. If c drew texture 7 and b wants 9, c becomes a batch with 7 in slot 0, 9 takes slot 1 and
// 1 is returned; a later quad with 7 gets 0. The checks on program, size, matrix and state come
// before the conversion, so a command they refuse stays unchanged.
int FrameRecording::SlotFor(Command& c, const PassBinding& b) {
  const bool batch = c.slots > 0;
  // A plain command may have grown by joining large quads of its own binding; turning it into a
  // batch would make all their pixels pay for the batch shader.
  if (!batch && (c.binding.program != quadProgram_ || c.binding.samplers.size() != 1 || c.largest > kBatchMaxPixels))
    return -1;
  // The same place on the screen, the same blending.
  if (!(c.binding.uniforms.size() == 1 && c.binding.uniforms[0].value == b.uniforms[0].value)) return -1;
  const PassState& s = c.binding.state;
  if (!(s.blend == b.state.blend && s.ztest == b.state.ztest && s.zwrite == b.state.zwrite && s.cull == b.state.cull))
    return -1;
  if (!batch) {
    // The quad becomes a batch of one texture, in slot 0.
    const SamplerBinding texture = c.binding.samplers[0];
    // Matrix and texture are copied out first because the assignments below overwrite the vectors
    // that hold them.
    const std::array<float, 16> mvp = c.binding.uniforms[0].value;
    c.binding.program = batch_.program;
    c.binding.placesByMvp = batch_.placesByMvp;
    c.binding.uniforms.assign(batch_.uniforms.begin(), batch_.uniforms.end());
    c.binding.uniforms[0].value = mvp;
    c.binding.samplers.assign(batch_.samplers.begin(), batch_.samplers.end());
    c.binding.samplers[0].glId = texture.glId;
    c.binding.samplers[0].source = texture.source;
    c.slots = 1;
  }
  const SamplerBinding& want = b.samplers[0];
  for (int i = 0; i < c.slots; ++i)
    if (c.binding.samplers[i].glId == want.glId && c.binding.samplers[i].source == want.source) return i;
  if (c.slots == kBatchSlots) return -1;
  SamplerBinding& slot = c.binding.samplers[static_cast<std::size_t>(c.slots)];
  slot.glId = want.glId;
  slot.source = want.source;
  return c.slots++;
}

// Walks from the newest command backwards to one the draw can join, and gives up at the first it
// may not pass. If A and C share a binding and B lies between them, C joins A only when its bounds
// miss B; otherwise C would end up under B. A slot of -1 beside a result means a plain join with
// an equal binding.
FrameRecording::Command* FrameRecording::MergeTarget(const Target& target, const std::optional<RectInt>& scissor,
                                                     const PassBinding& binding, unsigned glMode,
                                                     const std::optional<RectInt>& bounds, const StreamVertex* vertices,
                                                     std::size_t count, int& slot) {
  slot = -1;
  // Separate triangles can be appended to one another, while strips or fans would connect across
  // the seam.
  if (glMode != GL_TRIANGLES) return nullptr;
  const bool batchable = Batchable(binding, vertices, count, bounds);
  for (std::size_t n = 0; n < count_ && n < kMergeLookBack; ++n) {
    Command& c = commands_[count_ - 1 - n];
    const bool sameScissor = c.scissored == scissor.has_value() && (!scissor || SameRect(c.scissor, *scissor));
    const bool alike = c.kind == Kind::Stream && c.glMode == GL_TRIANGLES && c.target == target && sameScissor;
    // A batch is excluded even if its binding is equal, since its vertices need a slot, which
    // SlotFor() picks.
    if (alike && c.slots == 0 && c.binding == binding) return &c;
    if (alike && batchable) {
      slot = SlotFor(c, binding);
      if (slot >= 0) return &c;
    }
    // The draw may only move in front of draws into the same target whose
    // pixels it does not touch.
    if (!bounds || c.kind != Kind::Stream || !c.bounded || !(c.target == target) || Touches(c, *bounds))
      return nullptr;
  }
  return nullptr;
}

void FrameRecording::AddStream(const Target& target, const std::optional<RectInt>& scissor,
                               const PassBinding& binding, unsigned glMode, const StreamVertex* vertices,
                               std::size_t count, const std::optional<RectInt>& bounds) {
  if (count == 0) return;
  int slot = -1;
  if (Command* into = MergeTarget(target, scissor, binding, glMode, bounds, vertices, count, slot)) {
    const std::size_t at = into->vertices.size();
    into->vertices.insert(into->vertices.end(), vertices, vertices + count);
    // Slot 0 needs no writing, as Batchable() has checked that the vertices hold it; after a plain
    // join (-1) they stay as given.
    if (slot > 0)
      for (std::size_t i = at; i < into->vertices.size(); ++i) into->vertices[i].slot = static_cast<float>(slot);
    // What the joined draw may touch grows by the new one's pixels.
    if (into->bounded && bounds) {
      // An empty list means that bounds is the only record, so it goes in first. After the clear
      // below that is the union so far, and the parts still cover every joined draw.
      if (into->parts.empty()) into->parts.push_back(into->bounds);
      if (into->parts.size() < kMaxParts) into->parts.push_back(*bounds);
      else into->parts.clear();  // from now on the union alone
      into->bounds = Union(into->bounds, *bounds);
    } else {
      // One draw of unknown extent makes the whole command impassable: MergeTarget() stops there
      // for later draws that cannot join it.
      into->bounded = false;
    }
    into->largest = std::max(into->largest, Pixels(bounds));
    return;
  }
  Command& c = Next();
  c.kind = Kind::Stream;
  c.target = target;
  if (scissor) {
    c.scissored = true;
    c.scissor = *scissor;
  }
  c.binding.program = binding.program;
  c.binding.state = binding.state;
  c.binding.placesByMvp = binding.placesByMvp;
  c.binding.uniforms.assign(binding.uniforms.begin(), binding.uniforms.end());
  c.binding.samplers.assign(binding.samplers.begin(), binding.samplers.end());
  c.glMode = glMode;
  c.vertices.assign(vertices, vertices + count);
  if (bounds) {
    c.bounded = true;
    c.bounds = *bounds;
  }
  c.largest = Pixels(bounds);
}

// Keeps only the mesh's address, so the mesh must live until Issue() draws it. Stream draws
// recorded later do not move in front of a mesh, whose bounds are not tracked.
void FrameRecording::AddMesh(const Target& target, const PassBinding& binding, const Mesh& mesh) {
  Command& c = Next();
  c.kind = Kind::Mesh;
  c.target = target;
  c.binding.program = binding.program;
  c.binding.state = binding.state;
  c.binding.uniforms.assign(binding.uniforms.begin(), binding.uniforms.end());
  c.binding.samplers.assign(binding.samplers.begin(), binding.samplers.end());
  c.mesh = &mesh;
  c.meshVersion = mesh.version();
}

void FrameRecording::AddClear(const Target& target, const std::optional<RectInt>& scissor,
                              std::optional<Color> color, bool depth) {
  // A clear of nothing would still end the search for a join, so none is recorded.
  if (!color && !depth) return;
  Command& c = Next();
  c.kind = Kind::Clear;
  c.target = target;
  if (scissor) {
    c.scissored = true;
    c.scissor = *scissor;
  }
  c.clearColor = color.has_value();
  c.color = color.value_or(Color{});
  c.clearDepth = depth;
}

void FrameRecording::AddCopy(unsigned srcFbo, Vec2i srcSize, const Target& dst, Vec2i dstSize, bool linear) {
  Command& c = Next();
  c.kind = Kind::Copy;
  c.target = dst;
  c.srcFbo = srcFbo;
  c.srcSize = srcSize;
  c.dstSize = dstSize;
  c.linear = linear;
}

// Must run before Submit(), which swaps the lists. A frame that was flushed has already lost its
// first commands, so it never counts as the same.
bool FrameRecording::SameAsSubmitted() const {
  if (!submittedValid_ || flushed_ || count_ != submittedCount_) return false;
  for (std::size_t i = 0; i < count_; ++i)
    if (!(commands_[i] == submitted_[i])) return false;
  return true;
}

// Works in two passes: the first gathers the vertices and notes where each command's begin, the
// second replays the commands in order. Streams of 6 and 12 vertices with a mesh between them get
// first = 0 and 6 in one upload of 18.
void FrameRecording::Issue(std::size_t from, std::size_t to, unsigned vao, unsigned vbo) {
  if (from >= to) return;
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  // Every streamed vertex of these commands in one upload, into fresh storage.
  upload_.clear();
  for (std::size_t i = from; i < to; ++i) {
    Command& c = commands_[i];
    if (c.kind != Kind::Stream) continue;
    c.first = upload_.size();
    upload_.insert(upload_.end(), c.vertices.begin(), c.vertices.end());
  }
  if (!upload_.empty())
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(StreamVertex)), upload_.data(),
                 GL_STREAM_DRAW);
  // Constant values for attributes 3 and 4, used where the bound vertex array has those arrays
  // disabled. They belong to the context, not to the vertex array, so they are set on each call.
  glVertexAttrib3f(3, 0, 0, -1);
  glVertexAttrib4f(4, 1, 0, 0, -1);
  const PassBinding* last = nullptr;  // the binding GL holds now, when known
  std::optional<Target> bound;
  bool scissorOn = false;
  // Brings GL in line with scissorOn, whatever state earlier code left.
  glDisable(GL_SCISSOR_TEST);
  for (std::size_t i = from; i < to; ++i) {
    const Command& c = commands_[i];
    if (!bound || !(*bound == c.target)) {
      glBindFramebuffer(GL_FRAMEBUFFER, c.target.fbo);
      glViewport(c.target.viewport.x, c.target.viewport.y, c.target.viewport.width, c.target.viewport.height);
      bound = c.target;
    }
    // Clears and blits obey the scissor test as draws do, so an unscissored command must have it
    // switched off.
    if (c.scissored) {
      if (!scissorOn) glEnable(GL_SCISSOR_TEST);
      scissorOn = true;
      glScissor(c.scissor.x, c.scissor.y, c.scissor.width, c.scissor.height);
    } else if (scissorOn) {
      glDisable(GL_SCISSOR_TEST);
      scissorOn = false;
    }
    switch (c.kind) {
      case Kind::Stream:
        ApplyPassBinding(c.binding, last);
        last = &c.binding;
        glDrawArrays(c.glMode, static_cast<GLint>(c.first), static_cast<GLsizei>(c.vertices.size()));
        CountDrawCall();
        break;
      case Kind::Mesh:
        ApplyPassBinding(c.binding, last);
        last = &c.binding;
        c.mesh->DrawNow();
        // Drawing the mesh may leave another vertex array bound; the stream draws that follow need
        // this one.
        glBindVertexArray(vao);
        CountDrawCall();
        break;
      case Kind::Clear: {
        GLbitfield bits = 0;
        if (c.clearColor) {
          // glClear respects the write masks, so a pass that had switched off colour or depth
          // writes would otherwise make the clear do nothing.
          glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
          glClearColor(c.color.r, c.color.g, c.color.b, c.color.a);
          bits |= GL_COLOR_BUFFER_BIT;
        }
        if (c.clearDepth) {
          glDepthMask(GL_TRUE);
          bits |= GL_DEPTH_BUFFER_BIT;
        }
        glClear(bits);
        last = nullptr;  // the masks may differ from the binding's now
        break;
      }
      case Kind::Copy:
        glBindFramebuffer(GL_READ_FRAMEBUFFER, c.srcFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, c.target.fbo);
        glBlitFramebuffer(0, 0, c.srcSize.x, c.srcSize.y, 0, 0, c.dstSize.x, c.dstSize.y, GL_COLOR_BUFFER_BIT,
                          c.linear ? GL_LINEAR : GL_NEAREST);
        // The blit bound its own framebuffers and set no viewport, so the next command has to bind
        // its target afresh.
        bound.reset();
        break;
    }
  }
  if (scissorOn) glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

void FrameRecording::Submit(unsigned vao, unsigned vbo) {
  Issue(0, count_, vao, vbo);
  // The submitted frame becomes the one the next is compared with.
  std::swap(commands_, submitted_);
  submittedCount_ = count_;
  // After a flush the list holds only the frame's tail, which must not pass for the whole frame.
  submittedValid_ = !flushed_;
  count_ = 0;
  recording_ = false;
}

// Recording goes on afterwards with an empty list, so later draws cannot join those already
// issued.
void FrameRecording::Flush(unsigned vao, unsigned vbo) {
  Issue(0, count_, vao, vbo);
  count_ = 0;
  flushed_ = true;
}

}  // namespace platform
