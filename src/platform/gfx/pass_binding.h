// A material pass resolved for one draw, for the files of this folder: the
// program, its render state, every uniform's value and every sampler's
// texture, as Material::Resolve reads them at the moment of the draw. Two
// draws with equal bindings look the same to GL, so a recorded frame can be
// compared with the last one drawn and neighbouring draws merged; Apply
// hands a binding to GL, skipping what the binding applied before it left
// in place.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/gfx/shader_file.h"
#include "platform/gfx/texture_source.h"

namespace platform {

struct UniformValue {
  int location = -1;
  unsigned type = 0;              // GL type enum
  std::array<float, 16> value{};  // a matrix, or a vector in the first four
  friend bool operator==(const UniformValue&, const UniformValue&) = default;
};

struct SamplerBinding {
  int location = -1;
  unsigned glId = 0;
  TextureSourceId source = 0;  // 0: one of the context's 1x1 textures
  friend bool operator==(const SamplerBinding&, const SamplerBinding&) = default;
};

struct PassBinding {
  unsigned program = 0;
  PassState state;
  std::vector<UniformValue> uniforms;
  std::vector<SamplerBinding> samplers;
  // The program places vertices at u_MVP times their position (the same
  // program: the same answer, so equality leaves it out).
  bool placesByMvp = false;

  bool operator==(const PassBinding& o) const {
    return program == o.program && state.blend == o.state.blend && state.ztest == o.state.ztest &&
           state.zwrite == o.state.zwrite && state.cull == o.state.cull && uniforms == o.uniforms &&
           samplers == o.samplers;
  }
};

// Gives `binding` to GL. With `previous` (the binding applied last, with
// nothing else touching GL state since), the program and the render state
// are set only when they differ. Counts program switches.
void ApplyPassBinding(const PassBinding& binding, const PassBinding* previous);

// glUseProgram calls made so far by ApplyPassBinding.
std::uint64_t ProgramSwitchTotal();

}  // namespace platform
