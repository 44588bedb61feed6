/*
 * Feeds short command texts to ParseScript and checks the variant it returns: a vector of
 * ScriptCommand when the whole text parses, or one ScriptError carrying a line number and a
 * reason. Each test first asserts which alternative is held, because the std::get that follows
 * throws on the other one. Commands come back in text order, so the checks address them by index,
 * and inserting a command in a text shifts the indices after it. The script is only parsed here,
 * never played against an engine.
 */
#include <gtest/gtest.h>

#include "app/script.h"

namespace {

using tintora::ParseScript;
using tintora::ScriptCommand;
using tintora::ScriptError;
using tintora::ScriptPos;
using Op = ScriptCommand::Op;

TEST(Script, ParsesEveryCommand) {
  const char* text = R"(# a comment line
wait 30
down 270 480   # trailing comment
move 50% 40%
up
tap @PaintPanel/TopBar/Finish
pinch 50% 50% -120
key back
screenshot shot.png
expect-file "My Art/*.png"
quit
wait-for @Canvas/MainPanel/Play
wait-for @Canvas/GroupImagePanel/Back 90
screenshot "thumb 3.png" @Canvas/GroupImagePanel/Scroll/Viewport/Content/Item3
)";
  auto r = ParseScript(text);
  // The failure message reads the ScriptError, which is fine because gtest evaluates the streamed
  // part only when the assertion fails.
  ASSERT_TRUE(std::holds_alternative<std::vector<ScriptCommand>>(r)) << std::get<ScriptError>(r).reason;
  const auto& c = std::get<std::vector<ScriptCommand>>(r);
  ASSERT_EQ(c.size(), 13u);
  EXPECT_EQ(c[0].op, Op::Wait);
  EXPECT_EQ(c[0].frames, 30);
  EXPECT_EQ(c[0].line, 2);
  EXPECT_EQ(c[1].pos->kind, ScriptPos::Kind::Pixels);
  EXPECT_EQ(c[1].pos->y, 480);
  EXPECT_EQ(c[2].pos->kind, ScriptPos::Kind::Percent);
  EXPECT_EQ(c[2].pos->x, 50);
  // A bare "up" leaves the position empty; the command is valid without one.
  EXPECT_FALSE(c[3].pos);
  EXPECT_EQ(c[4].pos->kind, ScriptPos::Kind::Object);
  EXPECT_EQ(c[4].pos->path, "PaintPanel/TopBar/Finish");
  EXPECT_EQ(c[5].op, Op::Pinch);
  EXPECT_EQ(c[5].distance, -120);
  EXPECT_EQ(c[6].op, Op::Key);
  EXPECT_EQ(c[7].text, "shot.png");
  EXPECT_EQ(c[8].text, "My Art/*.png");
  EXPECT_EQ(c[9].op, Op::Quit);
  EXPECT_EQ(c[10].op, Op::WaitFor);
  EXPECT_EQ(c[10].pos->path, "Canvas/MainPanel/Play");
  // With no count in the text, the default kWaitForFrames fills in; the next command's explicit 90
  // replaces it.
  EXPECT_EQ(c[10].frames, tintora::kWaitForFrames);
  EXPECT_EQ(c[11].frames, 90);
  EXPECT_EQ(c[12].op, Op::Screenshot);
  EXPECT_EQ(c[12].text, "thumb 3.png");
  EXPECT_EQ(c[12].pos->path, "Canvas/GroupImagePanel/Scroll/Viewport/Content/Item3");
  EXPECT_FALSE(c[7].pos) << "a plain screenshot is the whole window";
}

TEST(Script, ParsesTheQuickTapAndTheMouseCommands) {
  auto r = ParseScript("quick-tap 50% 45%\nmouse-down 10 20\nmouse-move @A/B\nmouse-up\nmouse-up 3 4\n");
  ASSERT_TRUE(std::holds_alternative<std::vector<ScriptCommand>>(r)) << std::get<ScriptError>(r).reason;
  const auto& c = std::get<std::vector<ScriptCommand>>(r);
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0].op, Op::QuickTap);
  EXPECT_EQ(c[0].pos->kind, ScriptPos::Kind::Percent);
  EXPECT_EQ(c[1].op, Op::MouseDown);
  EXPECT_EQ(c[1].pos->x, 10);
  EXPECT_EQ(c[2].op, Op::MouseMove);
  EXPECT_EQ(c[2].pos->path, "A/B");
  EXPECT_EQ(c[3].op, Op::MouseUp);
  // The position of "mouse-up" is optional: absent here, and read as 3 4 in the next command.
  EXPECT_FALSE(c[3].pos);
  EXPECT_EQ(c[4].pos->y, 4);
}

TEST(Script, ParsesTheDesktopKeysAndResize) {
  auto r = ParseScript(
      "key undo\nkey zoom-in\nkey zoom-out\nkey full-screen\nkey back\nresize 1000 700\nwait-file \"sync/go 1\"\n"
      "wait-file x 90\nsleep 2.5\nframe-times finish\n");
  ASSERT_TRUE(std::holds_alternative<std::vector<ScriptCommand>>(r)) << std::get<ScriptError>(r).reason;
  const auto& c = std::get<std::vector<ScriptCommand>>(r);
  ASSERT_EQ(c.size(), 10u);
  EXPECT_EQ(c[9].op, Op::FrameTimes);
  EXPECT_EQ(c[9].text, "finish");
  EXPECT_EQ(c[8].op, Op::Sleep);
  EXPECT_DOUBLE_EQ(c[8].seconds, 2.5);
  EXPECT_EQ(c[6].op, Op::WaitFile);
  EXPECT_EQ(c[6].text, "sync/go 1");
  EXPECT_EQ(c[6].frames, tintora::kWaitForFrames);
  EXPECT_EQ(c[7].frames, 90);
  // In the order of the first five script lines, since the loop pairs them by index. The command
  // keeps the key's name as text and ScriptKey translates it; "back" becomes Escape.
  const platform::Key keys[] = {platform::Key::Undo, platform::Key::ZoomIn, platform::Key::ZoomOut,
                                platform::Key::FullScreen, platform::Key::Escape};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(c[k].op, Op::Key);
    EXPECT_EQ(tintora::ScriptKey(c[k].text), keys[k]) << c[k].text;
  }
  EXPECT_EQ(c[5].op, Op::Resize);
  EXPECT_EQ(c[5].width, 1000);
  EXPECT_EQ(c[5].height, 700);
}

TEST(Script, ParsesTheGateAnswer) {
  // The trailing comment must not count as an argument: "gate-answer 2" is refused in the table of
  // bad lines below.
  auto r = ParseScript("wait 2\ngate-answer   # the right one\n");
  ASSERT_TRUE(std::holds_alternative<std::vector<ScriptCommand>>(r)) << std::get<ScriptError>(r).reason;
  const auto& c = std::get<std::vector<ScriptCommand>>(r);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[1].op, Op::GateAnswer);
  EXPECT_EQ(c[1].line, 2);
}

TEST(Script, BadLinesReportTheirNumber) {
  struct Case {
    const char* text;
    int line;
  };
  const Case cases[] = {
      {"fly 1 2", 1},
      {"wait 1\nwait", 2},
      {"wait 1.5", 1},
      {"wait 0", 1},
      {"down 10", 1},
      {"down 10 x", 1},
      {"down 10% 20", 1},
      {"down 150% 20%", 1},
      {"tap @", 1},
      {"pinch 1 2", 1},
      {"\n\nkey home", 3},
      {"screenshot", 1},
      {"expect-file \"My Art/*.png", 1},
      {"quit now", 1},
      {"up 1 2 3", 1},
      {"wait-for", 1},
      {"wait-for 10 20", 1},
      {"wait-for @A 0", 1},
      {"wait-for @A 2.5", 1},
      {"wait-for @A 10 more", 1},
      {"screenshot a.png 10 20", 1},
      {"screenshot a.png @", 1},
      {"quick-tap", 1},
      {"wait 1\ngate-answer 2", 2},
      {"quick-tap 1 2 3", 1},
      {"mouse-down", 1},
      {"mouse-move 5", 1},
      {"mouse-up 1 2 3", 1},
      {"key ctrl+z", 1},
      {"key", 1},
      {"resize 100", 1},
      {"resize 0 100", 1},
      {"resize 100 9000", 1},
      {"resize 10.5 100", 1},
      {"resize 50% 50%", 1},
      {"resize 100 100 100", 1},
      {"wait-file", 1},
      {"sleep", 1},
      {"frame-times", 1},
      {"frame-times a b", 1},
      {"sleep 0", 1},
      {"sleep -1", 1},
      {"sleep 5%", 1},
      {"sleep 1 2", 1},
      {"wait-file a 0", 1},
      {"wait-file a 10 b", 1},
  };
  for (const Case& c : cases) {
    auto r = ParseScript(c.text);
    // A text that parses after all ends the test here, so later rows go unchecked until it is
    // mended; a wrong line number below lets the loop go on.
    ASSERT_TRUE(std::holds_alternative<ScriptError>(r)) << c.text;
    EXPECT_EQ(std::get<ScriptError>(r).line, c.line) << c.text;
  }
}

}  // namespace
