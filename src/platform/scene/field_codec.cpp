/*
 * Turns C++ type ids into short names for messages, and JSON into colours, number arrays and event
 * bindings. Problems are reported to the ReadContext, and callers learn of them from a false or
 * null return or from its error count. ReadCall finds the method first, then the target, then
 * checks the argument, because the later steps need the type name and argument kind found before.
 * It yields only a description of the target, which the header's codecs hand to Defer to be
 * resolved later.
 */
#include "platform/scene/field_codec.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/scene/component_registry.h"

namespace platform {

// Falls back to the raw type.name() when demangling fails. Template names stay whole, since
// cutting after the last "::" would turn "List<a::B>" into "B>".
std::string ReadableTypeName(std::type_index type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  // __cxa_demangle allocates its result with malloc, so it is freed here, once name holds its own
  // copy. A null from a failed call is fine for free.
  std::free(demangled);
  // Drop the namespaces of plain class names: "tintora::DrawManager" -> "DrawManager".
  if (name.find('<') == std::string::npos)
    if (const auto at = name.rfind("::"); at != std::string::npos) name.erase(0, at + 2);
  return name;
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// Assigns out only after the whole value has passed, so a bad colour leaves the field as it was.
void FieldCodec<Color>::Read(const nlohmann::json& j, Color& out, ReadContext& ctx) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float c[4] = {0, 0, 0, 1};
      bool ok = true;
      // Each step reads the two digits after position i: i = 2 takes characters 3 and 4 into c[1].
      // "#FF8000" gives 255, 128 and 0, so 1, about 0.502 and 0, while alpha keeps its preset 1.
      for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = HexDigit(s[i + 1]), lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) ok = false;
        else c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
      }
      if (ok) {
        out = {c[0], c[1], c[2], c[3]};
        return;
      }
    }
    return ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float c[4] = {0, 0, 0, 1};
    // The array's own size is passed as the expected count, so only an element can fail here.
    // Three numbers leave alpha at 1.
    if (!scene_detail::ReadNumberArray(j, c, j.size(), "Color", ctx)) return;
    for (float v : c)
      if (v < 0 || v > 1) return ctx.Fail("colour channels are in 0..1");
    out = {c[0], c[1], c[2], c[3]};
    return;
  }
  ctx.Fail(std::string("expected a colour ([r, g, b, a] in 0..1 or \"#RRGGBB\"), got ") + JsonTypeName(j));
}

namespace scene_detail {

// Stops at the first bad element, by which time earlier ones are already in out; callers read into
// a local buffer and use it only on true.
bool ReadNumberArray(const nlohmann::json& j, float* out, std::size_t n, const char* what, ReadContext& ctx) {
  bool ok = j.is_array() && j.size() == n;
  for (std::size_t i = 0; ok && i < n; ++i) {
    // The type test must come first, as get<double>() throws on a non-number. The range is checked
    // as a double before narrowing: 1e39 is finite but does not fit a float.
    ok = j[i].is_number() && std::isfinite(j[i].get<double>()) && std::fabs(j[i].get<double>()) <= FLT_MAX;
    if (ok) out[i] = j[i].get<float>();
  }
  if (!ok)
    ctx.Fail(std::string("expected ") + what + ", an array of " + std::to_string(n) + " numbers, got " +
             (j.is_array() ? "an array of " + std::to_string(j.size()) + " values" : std::string(JsonTypeName(j))));
  return ok;
}

// The codecs' Read returns nothing, so each case compares the error count before and after to tell
// success. On failure out still receives the default value.
bool ReadArg(const nlohmann::json& j, ArgKind kind, ArgValue& out, ReadContext& ctx) {
  switch (kind) {
    case ArgKind::None: return false;
    case ArgKind::Bool: {
      bool v = false;
      const std::size_t before = ctx.errors().size();
      FieldCodec<bool>::Read(j, v, ctx);
      out = v;
      return ctx.errors().size() == before;
    }
    case ArgKind::Int: {
      int v = 0;
      const std::size_t before = ctx.errors().size();
      FieldCodec<int>::Read(j, v, ctx);
      out = v;
      return ctx.errors().size() == before;
    }
    case ArgKind::Float: {
      float v = 0;
      const std::size_t before = ctx.errors().size();
      FieldCodec<float>::Read(j, v, ctx);
      out = v;
      return ctx.errors().size() == before;
    }
    case ArgKind::String: {
      std::string v;
      const std::size_t before = ctx.errors().size();
      FieldCodec<std::string>::Read(j, v, ctx);
      out = v;
      return ctx.errors().size() == before;
    }
  }
  return false;
}

// Returns null after reporting an error, and the outputs may then be partly filled. useConstant is
// only ever set to true, so the caller must start it as false.
const MethodInfo* ReadCall(const nlohmann::json& j, ArgKind eventArg, ReferenceDesc& target, ArgValue& constant,
                           bool& useConstant, ReadContext& ctx) {
  if (!j.is_object() || !j.contains("call") || !j.contains("target")) {
    ctx.Fail("an event is {\"target\": \"@Path\", \"call\": \"Type.Method\"} with an optional \"arg\"");
    return nullptr;
  }
  for (const auto& [key, value] : j.items())
    if (key != "call" && key != "target" && key != "arg") {
      ReadContext::Scope scope(ctx, key);
      ctx.Fail("unknown key \"" + key + "\" in an event");
      return nullptr;
    }
  const MethodInfo* method = nullptr;
  std::string typeName;
  {
    ReadContext::Scope scope(ctx, "call");
    const nlohmann::json& call = j["call"];
    const std::string text = call.is_string() ? call.get<std::string>() : std::string();
    // Splits at the first dot: "Door.Open" gives type "Door" and method "Open", and "A.B.C" looks
    // for a method "B.C" on "A".
    const auto dot = text.find('.');
    if (dot == std::string::npos) {
      ctx.Fail("\"call\" is \"Type.Method\"");
      return nullptr;
    }
    typeName = text.substr(0, dot);
    const ComponentType* type = ctx.FindComponent(typeName);
    if (!type) {
      ctx.Fail("unknown component type \"" + typeName + "\"");
      return nullptr;
    }
    method = type->FindMethod(text.substr(dot + 1));
    if (!method) {
      std::string names;
      for (const auto& m : type->methods) names += (names.empty() ? "" : ", ") + m->name;
      ctx.Fail("component type \"" + typeName + "\" has no method \"" + text.substr(dot + 1) + "\"" +
               (names.empty() ? std::string(" (it registers none)") : " (it has " + names + ")"));
      return nullptr;
    }
  }
  {
    ReadContext::Scope scope(ctx, "target");
    auto desc = ctx.ReadReference(j["target"]);
    if (!desc) return nullptr;
    if (desc->isNull) {
      ctx.Fail("an event needs a target");
      return nullptr;
    }
    if (!desc->componentType.empty() && desc->componentType != typeName) {
      ctx.Fail("the target names \"" + desc->componentType + "\" but the call is on \"" + typeName + "\"");
      return nullptr;
    }
    // Filled in even when the file names just an object, so that the reference asks for the
    // component type that has the method.
    desc->componentType = typeName;
    target = *desc;
  }
  const std::string what = typeName + "." + method->name;
  // A constant replaces whatever the event passes, so its kind is checked against the method
  // alone. Without one the kinds must match, except that an int may feed a float method, a
  // conversion ToArg makes at call time.
  if (j.contains("arg")) {
    ReadContext::Scope scope(ctx, "arg");
    if (method->arg == ArgKind::None) {
      ctx.Fail(what + " takes no argument");
      return nullptr;
    }
    if (!ReadArg(j["arg"], method->arg, constant, ctx)) return nullptr;
    useConstant = true;
  } else if (method->arg != ArgKind::None && method->arg != eventArg &&
             !(eventArg == ArgKind::Int && method->arg == ArgKind::Float)) {
    ctx.Fail(what + " takes " + ArgKindName(method->arg) + " but this event passes " + ArgKindName(eventArg) +
             (eventArg == ArgKind::None ? "; give it an \"arg\"" : ""));
    return nullptr;
  }
  return method;
}

}  // namespace scene_detail
}  // namespace platform
