/*
 * Builds materials from shader files, keeps their parameter values by name and turns one pass into
 * the GL calls that set it up. Load reads the file, and FromSource parses and compiles it. Setters
 * and parameter handles write into the same named entries. Resolve gathers those entries, the
 * shader's defaults and the draw's own matrices and texture into a PassBinding, which
 * ApplyPassBinding sends to GL at once or when a recording is played. Clones share the compiled
 * shader but have their own values.
 */
#include "platform/gfx/material.h"

#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/core/asset_folder.h"
#include "platform/core/log.h"
#include "platform/gfx/gl.h"
#include "platform/gfx/gl_api.h"
#include "platform/gfx/graphics_context.h"
#include "platform/gfx/pass_binding.h"
#include "platform/gfx/shader.h"

namespace platform {

std::unique_ptr<Material> Material::Load(std::string_view name) {
  const std::string path = AssetFolder::File("shaders/" + std::string(name) + ".shader").string();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log::Error("gfx.shader_missing", path + ": cannot open the shader file");
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto m = FromSource(path, text.str());
  // FromSource names the material by its full path; a loaded one goes by the short name it was
  // asked for, which the warnings then show.
  if (m) m->name_ = std::string(name);
  return m;
}

std::unique_ptr<Material> Material::FromSource(std::string file, std::string_view text) {
  auto parsed = ParseShaderFile(text);
  if (auto* err = std::get_if<ShaderParseError>(&parsed)) {
    log::Error("gfx.shader_parse", file + ":" + std::to_string(err->line) + ": " + err->message);
    return nullptr;
  }
  std::unique_ptr<Shader> shader = Shader::Compile(file, std::get<ShaderFile>(parsed));
  if (!shader) return nullptr;
  std::unique_ptr<Material> m(new Material());
  m->shader_ = std::move(shader);
  m->name_ = std::move(file);
  return m;
}

// SetPass hands GL a bare pointer to this material, which must not outlive it.
Material::~Material() { GL::ForgetMaterial(this); }

std::unique_ptr<Material> Material::Clone() const {
  std::unique_ptr<Material> m(new Material());
  m->shader_ = shader_;
  m->name_ = name_;
  m->values_ = values_;
  return m;
}

int Material::passCount() const { return shader_->passCount(); }

void Material::WarnUndeclared(std::string_view name) const {
  if (shader_->Declares(name)) return;
  // Once per shader file and name: materials are made and cloned by the dozen.
  static std::mutex mutex;
  static std::set<std::pair<std::string, std::string>> warned;
  {
    // The lock covers only the set; the message is logged after it is released, so other threads
    // do not wait for the log.
    std::lock_guard lock(mutex);
    if (!warned.emplace(name_, std::string(name)).second) return;
  }
  log::Warn("gfx.unknown_parameter", name_ + " declares no parameter \"" + std::string(name) +
                                         "\"; the value is kept but never reaches the shader (check the name "
                                         "against the shader's #property and uniform lines)");
}

// Finds the entry for a name or makes it. Parameter handles keep the address of the entry, so
// entries must not be moved or erased while a handle is in use.
Material::Value& Material::Slot(std::string_view name, PropertyType type) {
  auto it = values_.find(name);
  if (it == values_.end()) {
    WarnUndeclared(name);
    Value v;
    v.type = type;
    // A new entry starts from the shader's default, because GetVector prefers an entry to the
    // default: a handle that was fetched but not yet set must not change the picture.
    if (const ShaderProperty* p = shader_->FindProperty(name); p && type != PropertyType::Texture) v.vector = p->value;
    it = values_.emplace(std::string(name), v).first;
  }
  // The last caller decides the type. Once a name is used as a texture, GetFloat and GetVector
  // pass over its entry and look at the shader's default.
  it->second.type = type;
  return it->second;
}

void Material::SetTexture(std::string_view name, const TextureSource* texture) {
  // The id is stored rather than the pointer, and is looked up again at each use; 0 stands for no
  // texture.
  Slot(name, PropertyType::Texture).texture = texture ? texture->sourceId() : 0;
}

void Material::SetFloat(std::string_view name, float value) {
  Slot(name, PropertyType::Float).vector = {value, 0, 0, 0};
}

void Material::SetVector(std::string_view name, Vec4 value) { Slot(name, PropertyType::Vector).vector = value; }

FloatParam Material::Float(std::string_view name) { return FloatParam(&Slot(name, PropertyType::Float)); }
VectorParam Material::Vector(std::string_view name) { return VectorParam(&Slot(name, PropertyType::Vector)); }
TextureParam Material::Texture(std::string_view name) { return TextureParam(&Slot(name, PropertyType::Texture)); }

template <>
void MaterialParam<float>::Set(float value) const {
  // Writes straight into the material's entry, without a lookup by name. A handle with no slot
  // ignores the value.
  if (slot_) slot_->vector = {value, 0, 0, 0};
}

template <>
void MaterialParam<Vec4>::Set(Vec4 value) const {
  if (slot_) slot_->vector = value;
}

template <>
void MaterialParam<const TextureSource*>::Set(const TextureSource* texture) const {
  if (slot_) slot_->texture = texture ? texture->sourceId() : 0;
}

const Material::Value* Material::Find(std::string_view name) const {
  auto it = values_.find(name);
  return it == values_.end() ? nullptr : &it->second;
}

const TextureSource* Material::GetTexture(std::string_view name) const {
  const Value* v = Find(name);
  return v && v->type == PropertyType::Texture ? TextureSource::Find(v->texture) : nullptr;
}

std::optional<float> Material::GetFloat(std::string_view name) const {
  // A vector read as a float gives its first component: (3, 4, 5, 6) reads as 3.
  if (const Value* v = Find(name); v && v->type != PropertyType::Texture) return v->vector.x;
  if (const ShaderProperty* p = shader_->FindProperty(name); p && p->type != PropertyType::Texture) return p->value.x;
  return std::nullopt;
}

std::optional<Vec4> Material::GetVector(std::string_view name) const {
  if (const Value* v = Find(name); v && v->type != PropertyType::Texture) return v->vector;
  if (const ShaderProperty* p = shader_->FindProperty(name); p && p->type != PropertyType::Texture) return p->value;
  return std::nullopt;
}

bool Material::HasProperty(std::string_view name) const { return shader_->Declares(name); }

void Material::SetPass(int pass) { GL::SetMaterial(this, pass); }

// The draw's own texture wins for _MainTex, then the material's, then the default the shader
// names, and white for anything else. The result is never null, so Resolve uses it unchecked.
const TextureSource* Material::TextureFor(std::string_view name, const DrawContext& ctx) const {
  if (ctx.mainTex && name == "_MainTex") return ctx.mainTex;
  if (const TextureSource* t = GetTexture(name)) return t;
  GraphicsContext& gc = GraphicsContext::Get();
  if (const ShaderProperty* p = shader_->FindProperty(name); p && p->type == PropertyType::Texture) {
    if (p->texture == "black") return &gc.blackTexture();
    if (p->texture == "clear") return &gc.clearTexture();
  }
  return &gc.whiteTexture();
}

namespace {

std::uint64_t g_programSwitches = 0;

bool SameState(const PassState& a, const PassState& b) {
  return a.blend == b.blend && a.ztest == b.ztest && a.zwrite == b.zwrite && a.cull == b.cull;
}

void ApplyState(const PassState& s) {
  switch (s.blend) {
    case BlendMode::Off: glDisable(GL_BLEND); break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Alpha has its own factors so that coverage adds up in the target: 0.5 drawn over 0.5 gives
      // 0.5 + 0.5 * 0.5 = 0.75, where GL_SRC_ALPHA would give 0.5.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Premultiplied:
      glEnable(GL_BLEND);
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      glBlendFunc(GL_ONE, GL_ONE);
      break;
  }
  glBlendEquation(GL_FUNC_ADD);
  // GL writes no depth while the depth test is disabled, so a pass that writes without testing
  // keeps it enabled with GL_ALWAYS.
  if (s.ztest == DepthTest::Off && !s.zwrite) {
    glDisable(GL_DEPTH_TEST);
  } else {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(s.ztest == DepthTest::Less        ? GL_LESS
                : s.ztest == DepthTest::LessEqual ? GL_LEQUAL
                                                  : GL_ALWAYS);
  }
  glDepthMask(s.zwrite ? GL_TRUE : GL_FALSE);
  if (s.cull == CullMode::Off) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

}  // namespace

std::uint64_t ProgramSwitchTotal() { return g_programSwitches; }

// `previous` must be the binding GL holds now, or null when that is not known: an equal program or
// state is not sent again. Uniforms and samplers are sent every time.
void ApplyPassBinding(const PassBinding& b, const PassBinding* previous) {
  if (!previous || previous->program != b.program) {
    glUseProgram(b.program);
    ++g_programSwitches;
  }
  if (!previous || !SameState(previous->state, b.state)) ApplyState(b.state);
  for (const UniformValue& u : b.uniforms) {
    const float* v = u.value.data();
    switch (u.type) {
      case GL_FLOAT_MAT4: glUniformMatrix4fv(u.location, 1, GL_FALSE, v); break;
      case GL_FLOAT: glUniform1f(u.location, v[0]); break;
      case GL_FLOAT_VEC2: glUniform2f(u.location, v[0], v[1]); break;
      case GL_FLOAT_VEC3: glUniform3f(u.location, v[0], v[1], v[2]); break;
      case GL_FLOAT_VEC4: glUniform4f(u.location, v[0], v[1], v[2], v[3]); break;
      case GL_INT:
      // Values are held as floats and cut to whole numbers here: 2.9 becomes 2, and a bool set to
      // 0.5 becomes false.
      case GL_BOOL: glUniform1i(u.location, static_cast<GLint>(v[0])); break;
      default: break;
    }
  }
  GLint unit = 0;
  for (const SamplerBinding& t : b.samplers) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, t.glId);
    glUniform1i(t.location, unit);
    ++unit;
  }
  // Leaves unit 0 active, so that a later glBindTexture does not replace the texture of the last
  // sampler's unit.
  glActiveTexture(GL_TEXTURE0);
}

// Fails on a pass index out of range before `out` is touched; otherwise `out` is refilled from
// scratch. Values are copied, so setting a parameter later does not alter a binding already
// resolved.
bool Material::Resolve(int passIndex, const DrawContext& ctx, PassBinding& out) const {
  if (passIndex < 0 || passIndex >= shader_->passCount()) return false;
  const CompiledPass& pass = shader_->pass(passIndex);
  out.program = pass.program;
  out.state = pass.state;
  out.placesByMvp = pass.placesByMvp;
  out.uniforms.clear();
  out.samplers.clear();
  GraphicsContext& gc = GraphicsContext::Get();
  for (const UniformSlot& u : pass.uniforms) {
    if (u.type == GL_FLOAT_MAT4) {
      const Mat4* m = u.name == "u_MVP" ? &ctx.mvp : u.name == "u_Model" ? &ctx.model : nullptr;
      // A matrix by any other name is left out and keeps whatever the program holds.
      if (!m) continue;
      UniformValue v{u.location, u.type, {}};
      std::copy(m->m.begin(), m->m.end(), v.value.begin());
      out.uniforms.push_back(v);
      continue;
    }
    if (u.type == GL_SAMPLER_2D) {
      const TextureSource* tex = TextureFor(u.name, ctx);
      // The built-in 1x1 textures are entered with source id 0, as SetUpQuadBatching does for
      // white.
      const bool own = tex == &gc.whiteTexture() || tex == &gc.blackTexture() || tex == &gc.clearTexture();
      out.samplers.push_back({u.location, tex->glId(), own ? 0 : tex->sourceId()});
      continue;
    }
    Vec4 v;
    if (u.name.ends_with("_TexelSize") && u.type == GL_FLOAT_VEC4) {
      // The suffix is 10 characters long: "_MainTex_TexelSize" gives "_MainTex". For a 256x128
      // texture the value is (1/256, 1/128, 256, 128).
      const std::string_view base = std::string_view(u.name).substr(0, u.name.size() - 10);
      const TextureSource* tex = TextureFor(base, ctx);
      v = {1.f / static_cast<float>(tex->width()), 1.f / static_cast<float>(tex->height()),
           static_cast<float>(tex->width()), static_cast<float>(tex->height())};
    } else if (auto value = GetVector(u.name)) {
      v = *value;
    }
    switch (u.type) {
      case GL_FLOAT:
      case GL_FLOAT_VEC2:
      case GL_FLOAT_VEC3:
      case GL_FLOAT_VEC4:
      case GL_INT:
      // All four components are stored whatever the type; ApplyPassBinding reads as many as the
      // type needs.
      case GL_BOOL: out.uniforms.push_back({u.location, u.type, {v.x, v.y, v.z, v.w}}); break;
      default: break;
    }
  }
  return true;
}

bool Material::Bind(int passIndex, const DrawContext& ctx) const {
  thread_local PassBinding binding;
  if (!Resolve(passIndex, ctx, binding)) return false;
  // With no previous binding the whole state is sent, since other code may have changed GL since
  // the last draw.
  ApplyPassBinding(binding, nullptr);
  return true;
}

}  // namespace platform
