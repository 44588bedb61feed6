// The text format of a shader under assets/shaders: one `<name>.shader` file
// holds every numbered pass of a material. Lines that start with one of the
// directives below divide it; everything inside a #common, #vertex or
// #fragment section is GLSL ES 3.00 without its #version line (the loader
// adds "#version 300 es" and highp precision, and keeps the file's line
// numbers, so compiler messages point into the .shader file).
//
//   // comment lines and blank lines are allowed between sections
//   #property _Color vector 1 1 1 1      (float <v> | vector <x y z w> | texture [white|black|clear])
//   #common                              GLSL put before every stage of every pass
//   #pass                                starts pass 0, then 1, ...
//   #blend alpha                         off | alpha | premultiplied | additive   (default off)
//   #ztest lequal                        off | less | lequal | always              (default off)
//   #zwrite on                           on | off                                  (default off)
//   #cull back                           off | back | front                        (default off)
//   #vertex                              the vertex stage (a pass without one reuses the previous pass's)
//   #fragment                            the fragment stage (required)
//
// Vertex inputs are bound by name: a_position (vec3), a_uv (vec2), a_color
// (vec4), a_normal (vec3), a_tangent (vec4). The engine sets the uniforms
// u_MVP and u_Model (mat4) and, for every texture property X, X_TexelSize
// (1/width, 1/height, width, height) when the shader declares them.
// Parsing is pure (no GL), so the format is tested on its own.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/math.h"

namespace platform {

enum class BlendMode { Off, Alpha, Premultiplied, Additive };
enum class DepthTest { Off, Less, LessEqual, Always };
enum class CullMode { Off, Back, Front };

struct PassState {
  BlendMode blend = BlendMode::Off;
  DepthTest ztest = DepthTest::Off;
  bool zwrite = false;
  CullMode cull = CullMode::Off;
};

enum class PropertyType { Float, Vector, Texture };

// A declared parameter with its default value.
struct ShaderProperty {
  std::string name;
  PropertyType type = PropertyType::Float;
  Vec4 value;                    // Float uses x
  std::string texture = "white";  // default of a texture: white, black or clear
};

// GLSL text and the file line its first line came from.
struct ShaderStageSource {
  std::string text;
  int firstLine = 0;  // 0: absent
  bool present() const { return firstLine > 0; }
};

struct ShaderPassSource {
  PassState state;
  ShaderStageSource vertex;
  ShaderStageSource fragment;
  int line = 0;  // the #pass line
};

struct ShaderFile {
  std::vector<ShaderProperty> properties;
  ShaderStageSource common;
  std::vector<ShaderPassSource> passes;
};

struct ShaderParseError {
  int line = 0;
  std::string message;
};

// Parses the text of a .shader file (lines counted from 1).
std::variant<ShaderFile, ShaderParseError> ParseShaderFile(std::string_view text);

// The full GLSL of one stage: version and precision lines, then the common
// section and the stage, each behind a #line directive with its file line.
std::string ComposeStage(const ShaderStageSource& common, const ShaderStageSource& stage);

// Rewrites a GL compiler log so that every "0:12(5): error: ..." or
// "ERROR: 0:12: ..." line starts "<file>:12: ...".
std::string LocateCompilerLog(std::string_view log, std::string_view file);

}  // namespace platform
