// A material: a shader (its numbered passes, see shader_file.h for the file
// format) and named parameters of type texture, float and four-float vector.
// Parameters live on the material and reach GL when it draws, so many
// materials (Clone) share one compiled shader with their own values. A
// parameter the shader does not declare is kept but GL never sees it, so
// setting one logs the warning "gfx.unknown_parameter" (once per shader and
// name: a misspelt name shows, a loop does not flood the log). One the
// material has no value for takes the #property default, else zero (a
// texture: white).
//
//   auto m = Material::Load("engine/blit");   // assets/shaders/engine/blit.shader
//   m->SetFloat("_Rad", 12);
//   Graphics::Blit(src, dst.get(), m.get());
//
// Code that sets the same parameters at every draw resolves them once into
// typed handles, which set the value without a lookup by name:
//   platform::FloatParam rad = m->Float("_Rad");
//   rad.Set(12);
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/gfx/shader_file.h"
#include "platform/gfx/texture_source.h"

namespace platform {

class Shader;
struct PassBinding;
class Material;

template <typename T>
class MaterialParam;
using FloatParam = MaterialParam<float>;
using VectorParam = MaterialParam<Vec4>;
using TextureParam = MaterialParam<const TextureSource*>;

class Material {
 public:
  // Loads assets/shaders/<name>.shader. nullptr, with a log error naming the
  // file and the line ("gfx.shader_missing", "gfx.shader_parse",
  // "gfx.shader_compile", "gfx.shader_link"), when it cannot be used.
  static std::unique_ptr<Material> Load(std::string_view name);
  // The same from text; `file` is the name messages give.
  static std::unique_ptr<Material> FromSource(std::string file, std::string_view text);
  ~Material();
  Material(const Material&) = delete;
  Material& operator=(const Material&) = delete;

  // A new material with the same shader and a copy of every parameter.
  std::unique_ptr<Material> Clone() const;

  const std::string& name() const { return name_; }
  int passCount() const;

  // [SECTION] parameters
  // A texture is held weakly: once it is destroyed it reads as absent.
  void SetTexture(std::string_view name, const TextureSource* texture);
  void SetFloat(std::string_view name, float value);
  void SetVector(std::string_view name, Vec4 value);
  void SetColor(std::string_view name, Color c) { SetVector(name, {c.r, c.g, c.b, c.a}); }
  // nullptr when none is set or it no longer exists.
  const TextureSource* GetTexture(std::string_view name) const;
  // The value set, else the declared default; std::nullopt for neither.
  std::optional<float> GetFloat(std::string_view name) const;
  std::optional<Vec4> GetVector(std::string_view name) const;
  // True when the shader declares the name (a #property or a uniform).
  bool HasProperty(std::string_view name) const;
  // Typed handles of parameters (an undeclared name warns as Set* does);
  // the parameter takes its declared default until a value is set.
  FloatParam Float(std::string_view name);
  VectorParam Vector(std::string_view name);
  TextureParam Texture(std::string_view name);

  // Makes pass `pass` the material of the next immediate-mode batch
  // (GL::Begin .. GL::End). Its parameters are read when the batch draws.
  void SetPass(int pass);

  // [SECTION] for the drawing code of this layer
  struct DrawContext {
    Mat4 mvp;
    Mat4 model;
    const TextureSource* mainTex = nullptr;  // bound as "_MainTex" instead of the parameter
  };
  // Uses the pass's program and render state and sets every uniform. False
  // when the pass does not exist.
  bool Bind(int pass, const DrawContext& ctx) const;
  // The same as values, without GL: what Bind would set now (the vectors of
  // `out` are reused). False when the pass does not exist.
  bool Resolve(int pass, const DrawContext& ctx, PassBinding& out) const;

 private:
  template <typename T>
  friend class MaterialParam;
  struct Value {
    PropertyType type = PropertyType::Float;
    Vec4 vector;
    TextureSourceId texture = 0;
  };
  Material() = default;
  const Value* Find(std::string_view name) const;
  // The slot of `name` (kept by std::map at a stable address), made with
  // the declared default when missing; warns when the shader lacks the name.
  Value& Slot(std::string_view name, PropertyType type);
  void WarnUndeclared(std::string_view name) const;
  const TextureSource* TextureFor(std::string_view name, const DrawContext& ctx) const;

  std::shared_ptr<const Shader> shader_;  // shared by clones
  std::string name_;
  std::map<std::string, Value, std::less<>> values_;
};

// A parameter of one material, resolved once (see Material::Float, Vector,
// Texture). A default-made handle belongs to no material and sets nothing.
// A handle stays valid as long as its material.
template <typename T>
class MaterialParam {
 public:
  MaterialParam() = default;
  void Set(T value) const;
  explicit operator bool() const { return slot_ != nullptr; }

 private:
  friend class Material;
  explicit MaterialParam(Material::Value* slot) : slot_(slot) {}
  Material::Value* slot_ = nullptr;
};

template <>
void MaterialParam<float>::Set(float value) const;
template <>
void MaterialParam<Vec4>::Set(Vec4 value) const;
template <>
void MaterialParam<const TextureSource*>::Set(const TextureSource* texture) const;

}  // namespace platform
