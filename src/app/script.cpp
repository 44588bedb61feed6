/*
 * Compiles the text of a script into a list of ScriptCommand values, before any of them is played.
 * ParseScript reads line by line, Words cuts a line into words, and the command's branch checks
 * its arguments with Number and Position. The first bad line ends the parse with its number and
 * reason, so a script with a mistake yields no commands at all. Checks made here matter later,
 * because the player reads fields such as pos without testing them again for commands that require
 * them.
 */
#include "app/script.h"
#include "platform/core/parse_number.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace tintora {
namespace {

// Splits a line into words; double quotes group words with spaces.
std::optional<std::vector<std::string>> Words(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  // have records that a word has begun, even an empty one: a pair of quotes with nothing between
  // them still yields a word. Quotes may also open inside a word, so ab"c d"e is the single word
  // abc de.
  bool inQuotes = false, have = false;
  for (char c : line) {
    if (inQuotes) {
      if (c == '"') inQuotes = false;
      else cur += c;
    } else if (c == '"') {
      inQuotes = have = true;
    } else if (c == '#') {
      // Ends the line even in the middle of a word, and the part before it is kept as a word
      // below. Inside quotes "#" is an ordinary character.
      break;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      // "\r" counts as a space so that files with Windows line ends parse the same.
      if (have) out.push_back(cur);
      cur.clear();
      have = false;
    } else {
      cur += c;
      have = true;
    }
  }
  if (inQuotes) return std::nullopt;
  if (have) out.push_back(cur);
  return out;
}

// Strips one trailing "%" and reports it through percent, so "50%" gives 50 and true. Callers that
// take no percentages must test the flag themselves.
std::optional<float> Number(std::string s, bool& percent) {
  percent = !s.empty() && s.back() == '%';
  if (percent) s.pop_back();
  const std::optional<float> v = platform::ParseFloat(s);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

// Reads a position at words[i] (one "@Path" word or two numbers); advances i.
std::optional<ScriptPos> Position(const std::vector<std::string>& w, std::size_t& i, std::string& why) {
  if (i >= w.size()) {
    why = "needs a position";
    return std::nullopt;
  }
  // A quoted empty word is possible here; index 0 of an empty string reads as the null character,
  // so it falls through to the number check.
  if (w[i][0] == '@') {
    if (w[i].size() < 2) {
      why = "\"@\" needs an object path";
      return std::nullopt;
    }
    return ScriptPos{ScriptPos::Kind::Object, 0, 0, w[i++].substr(1)};
  }
  if (i + 1 >= w.size()) {
    why = "a position is X Y or @Path";
    return std::nullopt;
  }
  bool px = false, py = false;
  auto x = Number(w[i], px), y = Number(w[i + 1], py);
  // Both numbers must be of the same kind: "50% 40%" passes, "50% 40" does not. Pixels have no
  // upper limit here, since the window's size is not known while parsing.
  if (!x || !y || px != py || *x < 0 || *y < 0 || (px && (*x > 100 || *y > 100))) {
    why = "a position is two numbers of pixels, or two percentages from 0% to 100%";
    return std::nullopt;
  }
  i += 2;
  return ScriptPos{px ? ScriptPos::Kind::Percent : ScriptPos::Kind::Pixels, *x, *y, {}};
}

}  // namespace

// The one table of key names: ParseScript uses it to check a name, and the player calls it again
// to turn the stored text into a key.
std::optional<platform::Key> ScriptKey(const std::string& name) {
  using platform::Key;
  static constexpr std::pair<std::string_view, Key> kKeys[] = {
      {"back", Key::Escape}, {"undo", Key::Undo}, {"zoom-in", Key::ZoomIn}, {"zoom-out", Key::ZoomOut},
      {"full-screen", Key::FullScreen}, {"redo", Key::Redo}};
  for (const auto& [n, k] : kKeys)
    if (n == name) return k;
  return std::nullopt;
}

std::variant<std::vector<ScriptCommand>, ScriptError> ParseScript(const std::string& text) {
  std::vector<ScriptCommand> out;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    // Blank and comment lines are counted too, so reported numbers match the file.
    ++lineNo;
    auto words = Words(raw);
    if (!words) return ScriptError{lineNo, "unclosed quote"};
    const auto& w = *words;
    if (w.empty()) continue;
    auto fail = [&](const std::string& why) { return ScriptError{lineNo, w[0] + ": " + why}; };
    // Op has no default value, so Quit stands in until the branch sets the real one.
    ScriptCommand c{ScriptCommand::Op::Quit};
    c.line = lineNo;
    // i is the first word not yet used. Each branch moves it past what it has read, and the check
    // after the branches refuses whatever is left.
    std::size_t i = 1;
    std::string why;
    const std::string& op = w[0];
    if (op == "wait") {
      bool pct = false;
      auto n = w.size() == 2 ? Number(w[1], pct) : std::nullopt;
      // The floor test refuses 1.5. Up to 1e7 a float holds every whole number exactly, so the
      // cast to int loses nothing.
      if (!n || pct || *n < 1 || *n > 1e7 || std::floor(*n) != *n) return fail("needs a whole number of frames");
      c.op = ScriptCommand::Op::Wait;
      c.frames = static_cast<int>(*n);
      i = 2;
    } else if (op == "sleep") {
      bool pct = false;
      auto n = w.size() == 2 ? Number(w[1], pct) : std::nullopt;
      if (!n || pct || *n <= 0 || *n > 3600) return fail("needs the seconds to sleep, more than 0 and at most 3600");
      c.op = ScriptCommand::Op::Sleep;
      c.seconds = *n;
      i = 2;
    } else if (op == "down" || op == "move" || op == "tap" || op == "quick-tap" || op == "mouse-down" ||
               op == "mouse-move" || op == "pinch") {
      // The last arm catches whatever is left, so a name added to the condition above needs its
      // own arm or it becomes a Pinch.
      c.op = op == "down"         ? ScriptCommand::Op::Down
             : op == "move"       ? ScriptCommand::Op::Move
             : op == "tap"        ? ScriptCommand::Op::Tap
             : op == "quick-tap"  ? ScriptCommand::Op::QuickTap
             : op == "mouse-down" ? ScriptCommand::Op::MouseDown
             : op == "mouse-move" ? ScriptCommand::Op::MouseMove
                                  : ScriptCommand::Op::Pinch;
      c.pos = Position(w, i, why);
      if (!c.pos) return fail(why);
      if (c.op == ScriptCommand::Op::Pinch) {
        bool pct = false;
        // Position has moved i past one word or two. In "pinch 50% 40% 80" it goes from 1 to 3, so
        // w[3] is the distance. A negative distance is accepted.
        auto d = i < w.size() ? Number(w[i], pct) : std::nullopt;
        if (!d || pct) return fail("needs a distance in pixels after the position");
        c.distance = *d;
        ++i;
      }
    } else if (op == "up" || op == "mouse-up") {
      c.op = op == "up" ? ScriptCommand::Op::Up : ScriptCommand::Op::MouseUp;
      // Without a position pos stays empty, and the player releases at the current mouse position.
      if (w.size() > 1) {
        c.pos = Position(w, i, why);
        if (!c.pos) return fail(why);
      }
    } else if (op == "key") {
      if (w.size() != 2 || !ScriptKey(w[1]))
        return fail("the keys are back, undo, zoom-in, zoom-out and full-screen");
      c.op = ScriptCommand::Op::Key;
      c.text = w[1];
      i = 2;
    } else if (op == "resize") {
      bool pw = false, ph = false;
      auto width = w.size() == 3 ? Number(w[1], pw) : std::nullopt;
      auto height = w.size() == 3 ? Number(w[2], ph) : std::nullopt;
      if (!width || !height || pw || ph || *width < 1 || *height < 1 || *width > 8192 || *height > 8192 ||
          std::floor(*width) != *width || std::floor(*height) != *height)
        return fail("needs a width and a height in whole points, 1 to 8192");
      c.op = ScriptCommand::Op::Resize;
      c.width = static_cast<int>(*width);
      c.height = static_cast<int>(*height);
      i = 3;
    } else if (op == "wait-for") {
      c.op = ScriptCommand::Op::WaitFor;
      // Position would also accept coordinates, but the player looks the object up by pos->path,
      // so only the "@" form may pass.
      if (w.size() < 2 || w[1][0] != '@') return fail("needs an object, @Path/To/Object");
      c.pos = Position(w, i, why);
      if (!c.pos) return fail(why);
      c.frames = kWaitForFrames;
      if (i < w.size()) {
        bool pct = false;
        auto n = Number(w[i], pct);
        if (!n || pct || *n < 1 || *n > 1e7 || std::floor(*n) != *n) return fail("the frames to wait are a whole number");
        c.frames = static_cast<int>(*n);
        ++i;
      }
    } else if (op == "screenshot") {
      if (w.size() < 2 || w[1].empty()) return fail("needs one file name (quote it if it has spaces)");
      c.op = ScriptCommand::Op::Screenshot;
      c.text = w[1];
      i = 2;
      if (i < w.size()) {
        // Same rule as for wait-for: the picture is cut to a named object, never to a point.
        if (w[i][0] != '@') return fail("after the file comes only an object, @Path/To/Object");
        c.pos = Position(w, i, why);
        if (!c.pos) return fail(why);
      }
    } else if (op == "wait-file") {
      if (w.size() < 2 || w.size() > 3 || w[1].empty()) return fail("needs one file name (quote it if it has spaces)");
      c.op = ScriptCommand::Op::WaitFile;
      c.text = w[1];
      c.frames = kWaitForFrames;
      if (w.size() == 3) {
        bool pct = false;
        auto n = Number(w[2], pct);
        if (!n || pct || *n < 1 || *n > 1e7 || std::floor(*n) != *n) return fail("the frames to wait are a whole number");
        c.frames = static_cast<int>(*n);
      }
      // The size was checked to be 2 or 3 and both forms are read in full, so no word is left
      // over.
      i = w.size();
    } else if (op == "expect-file") {
      if (w.size() != 2 || w[1].empty()) return fail("needs one file name (quote it if it has spaces)");
      c.op = ScriptCommand::Op::ExpectFile;
      c.text = w[1];
      i = 2;
    } else if (op == "frame-times") {
      if (w.size() != 2 || w[1].empty()) return fail("needs one name for the figures");
      c.op = ScriptCommand::Op::FrameTimes;
      c.text = w[1];
      i = 2;
    } else if (op == "gate-answer") {
      // Takes no arguments: i stays at 1, so any further word is refused below.
      c.op = ScriptCommand::Op::GateAnswer;
    } else if (op == "quit") {
      c.op = ScriptCommand::Op::Quit;
    } else {
      return ScriptError{lineNo, "unknown command \"" + op + "\""};
    }
    // For example, "tap 10 20 30" leaves i at 3 and fails with: tap: unexpected "30".
    if (i < w.size()) return fail("unexpected \"" + w[i] + "\"");
    out.push_back(std::move(c));
  }
  // Text with no commands gives an empty list, not an error.
  return out;
}

}  // namespace tintora
