/*
 * Turns a parsed shader file into linked GL programs. For each pass, Compile composes and compiles
 * both stages, links them, then records the render state and the active uniforms. One failing
 * stage or link fails the whole shader, after an error is logged. It makes GL calls throughout, as
 * does the destructor, so both need a current context.
 */
#include "platform/gfx/shader.h"

#include "platform/core/log.h"
#include "platform/gfx/gl_api.h"

#include <string>
#include <string_view>

namespace platform {
namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL's length counts the terminating null, while written does not, so the text is cut to written
  // afterwards. At least one byte is kept for an empty log.
  std::string text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  GLsizei written = 0;
  if (program) glGetProgramInfoLog(object, length, &written, text.data());
  else glGetShaderInfoLog(object, length, &written, text.data());
  text.resize(static_cast<std::size_t>(written > 0 ? written : 0));
  return text;
}

GLuint CompileStage(GLenum kind, const std::string& glsl, const std::string& file, int passIndex) {
  GLuint sh = glCreateShader(kind);
  const char* text = glsl.c_str();
  glShaderSource(sh, 1, &text, nullptr);
  glCompileShader(sh);
  GLint ok = GL_FALSE;
  glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    const char* stage = kind == GL_VERTEX_SHADER ? "vertex" : "fragment";
    log::Error("gfx.shader_compile", LocateCompilerLog(InfoLog(sh, false), file) + " (pass " +
                                         std::to_string(passIndex) + ", " + stage + " stage)");
    glDeleteShader(sh);
    // 0 is never the name of a real shader, so callers can test for it.
    return 0;
  }
  return sh;
}

// Whether the only write to gl_Position is the plain transform of the
// position by u_MVP.
bool PlacesByMvp(const std::string& vertex) {
  // This is a match on text: the same statement with other spacing gives false.
  static constexpr std::string_view kPlain = "gl_Position = u_MVP * vec4(a_position, 1.0);";
  const std::size_t at = vertex.find(kPlain);
  if (at == std::string::npos) return false;
  // The plain statement must hold the first and last mention of gl_Position. A later
  // "gl_Position.z = 0.0;" gives false, and so does a mention in a comment.
  const std::size_t first = vertex.find("gl_Position");
  return first == at && vertex.find("gl_Position", at + kPlain.size()) == std::string::npos;
}

}  // namespace

std::unique_ptr<Shader> Shader::Compile(std::string file, const ShaderFile& source) {
  std::unique_ptr<Shader> shader(new Shader());
  shader->file_ = std::move(file);
  shader->properties_ = source.properties;
  for (std::size_t i = 0; i < source.passes.size(); ++i) {
    const ShaderPassSource& ps = source.passes[i];
    const int index = static_cast<int>(i);
    GLuint vs = CompileStage(GL_VERTEX_SHADER, ComposeStage(source.common, ps.vertex), shader->file_, index);
    // Skipped when the vertex stage failed, so only one stage's errors are logged. In the branch
    // below only vs can then be non-zero.
    GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, ComposeStage(source.common, ps.fragment), shader->file_, index) : 0;
    if (!vs || !fs) {
      if (vs) glDeleteShader(vs);
      return nullptr;  // the destructor frees the passes linked so far
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    // Bindings take effect at the next link, so they must come before glLinkProgram. Fixed
    // locations let one vertex layout serve every program.
    glBindAttribLocation(prog, 0, "a_position");
    glBindAttribLocation(prog, 1, "a_uv");
    glBindAttribLocation(prog, 2, "a_color");
    glBindAttribLocation(prog, 3, "a_normal");
    glBindAttribLocation(prog, 4, "a_tangent");
    glBindAttribLocation(prog, 5, "a_slot");
    glLinkProgram(prog);
    // The stages are still attached, so GL only marks them here and frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
      log::Error("gfx.shader_link", shader->file_ + ":" + std::to_string(ps.line) + ": pass " +
                                        std::to_string(index) + " does not link: " + InfoLog(prog, true));
      glDeleteProgram(prog);
      return nullptr;
    }
    CompiledPass pass;
    pass.program = prog;
    pass.state = ps.state;
    // The common section is included, so a gl_Position written there is seen too.
    pass.placesByMvp = PlacesByMvp(ComposeStage(source.common, ps.vertex));
    GLint count = 0;
    glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
    for (GLint u = 0; u < count; ++u) {
      char name[256];
      GLsizei len = 0;
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(prog, static_cast<GLuint>(u), sizeof name, &len, &size, &type, name);
      std::string n(name, static_cast<std::size_t>(len));
      // GL reports an array as "name[0]"; it is stored as "name", so lookups use the plain name.
      if (n.ends_with("[0]")) n.resize(n.size() - 3);
      const GLint loc = glGetUniformLocation(prog, n.c_str());
      // Uniforms without a location of their own, such as members of a uniform block, report -1
      // and are left out.
      if (loc >= 0) pass.uniforms.push_back({std::move(n), loc, type});
    }
    shader->passes_.push_back(std::move(pass));
  }
  return shader;
}

Shader::~Shader() {
  for (const CompiledPass& p : passes_) glDeleteProgram(p.program);
}

// The pointer refers into properties_, so it is valid only while the shader lives.
const ShaderProperty* Shader::FindProperty(std::string_view name) const {
  for (const ShaderProperty& p : properties_)
    if (p.name == name) return &p;
  return nullptr;
}

bool Shader::Declares(std::string_view name) const {
  if (FindProperty(name)) return true;
  for (const CompiledPass& p : passes_)
    for (const UniformSlot& u : p.uniforms)
      if (u.name == name) return true;
  return false;
}

}  // namespace platform
