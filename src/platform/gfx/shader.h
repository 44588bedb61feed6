// A compiled shader: one linked GL program per numbered pass of a .shader
// file (shader_file.h), with each pass's render state and active uniforms.
// Materials share it; it owns its programs.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/shader_file.h"

namespace platform {

// One active uniform of a linked program.
struct UniformSlot {
  std::string name;  // without a trailing "[0]"
  int location = -1;
  unsigned type = 0;  // GL type enum
};

struct CompiledPass {
  unsigned program = 0;
  PassState state;
  std::vector<UniformSlot> uniforms;
  // The vertex stage places each vertex at u_MVP times its position and
  // nothing else: where a draw lands follows from its vertices alone.
  bool placesByMvp = false;
};

class Shader {
 public:
  // Compiles and links every pass. nullptr, with a log error "gfx.shader_compile"
  // or "gfx.shader_link" whose text names `file` and the line, when GL refuses.
  static std::unique_ptr<Shader> Compile(std::string file, const ShaderFile& source);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  const std::string& file() const { return file_; }
  int passCount() const { return static_cast<int>(passes_.size()); }
  const CompiledPass& pass(int i) const { return passes_[static_cast<std::size_t>(i)]; }
  const std::vector<ShaderProperty>& properties() const { return properties_; }
  const ShaderProperty* FindProperty(std::string_view name) const;
  // A declared property or an active uniform of some pass.
  bool Declares(std::string_view name) const;

 private:
  Shader() = default;
  std::string file_;
  std::vector<CompiledPass> passes_;
  std::vector<ShaderProperty> properties_;
};

}  // namespace platform
