/*
 * Turns the text of a shader file into sources and render state per pass, builds the GLSL for one
 * stage, and maps compiler messages back to the file. The parser makes one pass over the lines,
 * carrying the current section and the stage being filled, then checks the passes once the text
 * has ended. The line numbers it stores with each section go into the #line directives of the
 * composed source, which is why the numbers in a compiler log can be read as lines of the file.
 */
#include "platform/gfx/shader_file.h"

#include <cctype>
#include <charconv>

#include "platform/core/parse_number.h"

namespace platform {
namespace {

// The result is a view into the caller's text, so that text must outlive it. The casts to unsigned
// char are needed because std::isspace is undefined for negative char values, which non-ASCII
// bytes can give.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    std::size_t j = i;
    while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j]))) ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// The qualified call reaches the one-argument parser, whose name this function hides here. On
// failure out keeps its old value.
bool ParseFloat(std::string_view s, float& out) {
  const std::optional<float> v = platform::ParseFloat(s);
  if (v) out = *v;
  return v.has_value();
}

// Decides which directives are legal at a line. PassHeader lasts from #pass to the first stage of
// that pass, so render state cannot follow a stage.
enum class Section { Header, PassHeader, Common, Vertex, Fragment };

}  // namespace

std::variant<ShaderFile, ShaderParseError> ParseShaderFile(std::string_view text) {
  ShaderFile file;
  Section section = Section::Header;
  // Points into file.common or the last element of file.passes. Adding a pass can move those
  // elements, so #pass sets this back to null.
  ShaderStageSource* stage = nullptr;
  int lineNo = 0;
  // Captures lineNo by reference: an error carries the value at the moment of the call, and the
  // checks after the loop set lineNo first.
  auto fail = [&](std::string message) { return ShaderParseError{lineNo, std::move(message)}; };

  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t nl = text.find('\n', at);
    if (nl == std::string_view::npos) nl = text.size();
    std::string_view line = text.substr(at, nl - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at = nl + 1;
    ++lineNo;
    // Text ending in a newline leaves one empty piece after it, which is not a line. Blank lines
    // further up end at a newline of their own and go on.
    if (nl == text.size() && line.empty()) break;

    const std::string_view trimmed = Trim(line);
    const auto words = Words(trimmed);
    const std::string_view directive = words.empty() ? std::string_view{} : words[0];
    auto startStage = [&](ShaderStageSource& s) {
      s = {};
      s.firstLine = lineNo + 1;
      stage = &s;
    };

    // Directives are matched before stage text is collected, so they end a section wherever they
    // appear. Other # words, such as #define, fall through and stay in the GLSL.
    if (directive == "#pass") {
      if (words.size() != 1) return fail("#pass takes no arguments");
      file.passes.push_back({});
      file.passes.back().line = lineNo;
      section = Section::PassHeader;
      stage = nullptr;
      continue;
    }
    if (directive == "#common") {
      if (!file.passes.empty()) return fail("#common must come before the first #pass");
      if (file.common.present()) return fail("a second #common section");
      startStage(file.common);
      section = Section::Common;
      continue;
    }
    if (directive == "#vertex" || directive == "#fragment") {
      if (file.passes.empty()) return fail(std::string(directive) + " outside a #pass");
      ShaderPassSource& pass = file.passes.back();
      ShaderStageSource& target = directive == "#vertex" ? pass.vertex : pass.fragment;
      if (target.present()) return fail("a second " + std::string(directive) + " in this pass");
      startStage(target);
      section = directive == "#vertex" ? Section::Vertex : Section::Fragment;
      continue;
    }
    if (directive == "#blend" || directive == "#ztest" || directive == "#zwrite" || directive == "#cull") {
      if (section != Section::PassHeader) return fail(std::string(directive) + " must follow #pass, before its stages");
      if (words.size() != 2) return fail(std::string(directive) + " takes one value");
      PassState& st = file.passes.back().state;
      const std::string_view v = words[1];
      if (directive == "#blend") {
        if (v == "off") st.blend = BlendMode::Off;
        else if (v == "alpha") st.blend = BlendMode::Alpha;
        else if (v == "premultiplied") st.blend = BlendMode::Premultiplied;
        else if (v == "additive") st.blend = BlendMode::Additive;
        else return fail("unknown #blend value \"" + std::string(v) + "\" (off, alpha, premultiplied, additive)");
      } else if (directive == "#ztest") {
        if (v == "off") st.ztest = DepthTest::Off;
        else if (v == "less") st.ztest = DepthTest::Less;
        else if (v == "lequal") st.ztest = DepthTest::LessEqual;
        else if (v == "always") st.ztest = DepthTest::Always;
        else return fail("unknown #ztest value \"" + std::string(v) + "\" (off, less, lequal, always)");
      } else if (directive == "#zwrite") {
        if (v != "on" && v != "off") return fail("#zwrite takes on or off");
        st.zwrite = v == "on";
      } else {
        if (v == "off") st.cull = CullMode::Off;
        else if (v == "back") st.cull = CullMode::Back;
        else if (v == "front") st.cull = CullMode::Front;
        else return fail("unknown #cull value \"" + std::string(v) + "\" (off, back, front)");
      }
      continue;
    }
    if (directive == "#property") {
      if (section != Section::Header) return fail("#property must come before #common and the passes");
      if (words.size() < 3) return fail("#property needs a name and a type");
      ShaderProperty prop;
      prop.name = std::string(words[1]);
      const std::string_view type = words[2];
      std::size_t wanted = 0;
      if (type == "float") {
        prop.type = PropertyType::Float;
        wanted = 1;
      } else if (type == "vector") {
        prop.type = PropertyType::Vector;
        wanted = 4;
      } else if (type == "texture") {
        prop.type = PropertyType::Texture;
        if (words.size() > 4) return fail("#property texture takes at most one default");
        if (words.size() == 4) {
          if (words[3] != "white" && words[3] != "black" && words[3] != "clear")
            return fail("texture default must be white, black or clear");
          prop.texture = std::string(words[3]);
        }
      } else {
        return fail("unknown property type \"" + std::string(type) + "\" (float, vector, texture)");
      }
      if (prop.type != PropertyType::Texture) {
        if (words.size() != 3 && words.size() != 3 + wanted)
          return fail("#property " + std::string(type) + " takes " + std::to_string(wanted) + " default value(s)");
        float v[4] = {0, 0, 0, 0};
        for (std::size_t i = 3; i < words.size(); ++i)
          if (!ParseFloat(words[i], v[i - 3])) return fail("not a number: \"" + std::string(words[i]) + "\"");
        prop.value = {v[0], v[1], v[2], v[3]};
      }
      for (const auto& p : file.properties)
        if (p.name == prop.name) return fail("property " + prop.name + " declared twice");
      file.properties.push_back(std::move(prop));
      continue;
    }

    if (stage) {
      // Takes the untrimmed line, blank and comment lines included, so the stage keeps one line of
      // text per line of the file and its numbering holds.
      stage->text.append(line);
      stage->text.push_back('\n');
      continue;
    }
    if (trimmed.empty() || trimmed.starts_with("//")) continue;
    return fail("GLSL outside a #common, #vertex or #fragment section");
  }

  if (file.passes.empty()) {
    lineNo = 1;
    return fail("no #pass in the file");
  }
  // Runs in ascending order so that a borrowed vertex stage carries on: if passes 1 and 2 have
  // none, pass 1 takes pass 0's and pass 2 then takes it from pass 1. The copy keeps its
  // firstLine, so messages still point at the original text.
  for (std::size_t i = 0; i < file.passes.size(); ++i) {
    ShaderPassSource& pass = file.passes[i];
    lineNo = pass.line;
    if (!pass.fragment.present()) return fail("pass " + std::to_string(i) + " has no #fragment section");
    if (!pass.vertex.present()) {
      if (i == 0) return fail("pass 0 has no #vertex section");
      pass.vertex = file.passes[i - 1].vertex;
    }
  }
  return file;
}

std::string ComposeStage(const ShaderStageSource& common, const ShaderStageSource& stage) {
  // GLSL ES requires #version ahead of any other code, and its fragment stage has no default float
  // precision.
  std::string out =
      "#version 300 es\n"
      "precision highp float;\n"
      "precision highp int;\n"
      "precision highp sampler2D;\n";
  // "#line N" makes the next line number N.
  if (common.present()) out += "#line " + std::to_string(common.firstLine) + "\n" + common.text;
  // A # directive must begin a line; the parser ends each stored line with a newline, so this one
  // does even after the common text.
  out += "#line " + std::to_string(stage.firstLine) + "\n" + stage.text;
  return out;
}

std::string LocateCompilerLog(std::string_view log, std::string_view file) {
  std::string out;
  std::size_t at = 0;
  while (at < log.size()) {
    std::size_t nl = log.find('\n', at);
    if (nl == std::string_view::npos) nl = log.size();
    std::string_view line = log.substr(at, nl - at);
    at = nl + 1;
    if (Trim(line).empty()) continue;
    std::string_view rest = Trim(line);
    if (rest.starts_with("ERROR:")) rest = Trim(rest.substr(6));
    // <source>:<line> followed by "(col):" or ":".
    std::size_t i = 0;
    while (i < rest.size() && std::isdigit(static_cast<unsigned char>(rest[i]))) ++i;
    // For "0:12(5): error: x", i stops at 1 and j at 4, so number is "12"; dropping "(5)" and the
    // colon leaves "error: x". With digits alone, j passes the end, but the test on i fails before
    // j is used.
    std::size_t j = i + 1;
    while (j < rest.size() && std::isdigit(static_cast<unsigned char>(rest[j]))) ++j;
    if (i > 0 && i < rest.size() && rest[i] == ':' && j > i + 1) {
      std::string_view number = rest.substr(i + 1, j - i - 1);
      std::string_view tail = rest.substr(j);
      if (!tail.empty() && tail[0] == '(') {
        const std::size_t close = tail.find(')');
        if (close != std::string_view::npos) tail = tail.substr(close + 1);
      }
      if (!tail.empty() && tail[0] == ':') tail = tail.substr(1);
      out += std::string(file) + ":" + std::string(number) + ": " + std::string(Trim(tail)) + "\n";
    } else {
      // A line without a position still gets the file name.
      out += std::string(file) + ": " + std::string(rest) + "\n";
    }
  }
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace platform
