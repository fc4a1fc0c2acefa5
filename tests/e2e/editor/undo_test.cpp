// Undo and redo through the script's host commands: after every tool with both buttons
// on both layers, after size changes that cleared cells, after a drag that also resized
// the map; one step per press; a load starts a new history. Checked in saved files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session.h"

namespace {

// Whatever the environment of the test run says, these runs have the additions on.
constexpr const char* kAdditions = "TARNEK_CLASSIC=0";

std::string Cell(int i, int j) {
  return std::to_string(16 * i + 8) + " " + std::to_string(16 * j + 8);
}

struct Steps {
  std::vector<std::string> lines;
  Steps& L(const std::string& line) {
    lines.push_back(line);
    return *this;
  }
  Steps& Click(const char* button, int x, int y) {
    return L(std::string("click ") + button + " " + std::to_string(x) + " " + std::to_string(y));
  }
  Steps& Pick(const char* button, int n) {
    return Click(button, 6 + 16 * (n % 10) + 8, 342 + 16 * (n / 10) + 8);
  }
  Steps& Tool(int times) {
    for (int k = 0; k < times; k++) Click("left", 40, 450);
    return *this;
  }
  Steps& Layer() { return Click("left", 320, 383); }
  Steps& Paint(const char* button, int i, int j) { return Click(button, 16 * i + 8, 16 * j + 8); }
  Steps& Drag(const char* button, int i1, int j1, int x2, int y2) {
    L("move " + Cell(i1, j1)).L("wait 1").L(std::string("down ") + button).L("wait 1");
    L("move " + std::to_string(x2) + " " + std::to_string(y2)).L("wait 1");
    return L(std::string("up ") + button).L("wait 1");
  }
  Steps& Stroke(const char* button, int j, int i1, int i2) {
    L("move " + Cell(i1, j)).L("wait 1").L(std::string("down ") + button).L("wait 1");
    for (int i = i1 + 1; i <= i2; i++) L("move " + Cell(i, j)).L("wait 1");
    return L(std::string("up ") + button).L("wait 1");
  }
  Steps& Load(const char* name) {
    return Click("left", 300, 365).L(std::string("type ") + name + "\\r").L("wait 2");
  }
};

void SaveAs(Session& s, const char* name) {
  s.Click("left", 300, 345).Line(std::string("type ") + name + "\\r").Line("wait 2");
}

// What one undo after the change gives.
enum class Undone { Before, Unchanged, Own };

struct UndoCase {
  const char* name;
  Steps before;  // what the map holds already
  Steps change;  // the press (or what is no step at all)
  Undone undone;
};

std::vector<UndoCase> Cases() {
  std::vector<UndoCase> c;
  // Something in the map first, so an undo that goes one step too far shows.
  const Steps base = Steps().Pick("left", 5).Pick("right", 12).Paint("left", 0, 0);
  c.push_back({"PointLeftLayer0", base, Steps().Paint("left", 3, 3), Undone::Before});
  c.push_back(
      {"PointRightLayer1", Steps(base).Layer(), Steps().Paint("right", 3, 3), Undone::Before});
  c.push_back({"StrokeIsOneStep", base, Steps().Stroke("left", 4, 1, 6), Undone::Before});
  c.push_back({"BothButtonsOneStep", base,
               Steps()
                   .L("move " + Cell(2, 2))
                   .L("wait 1")
                   .L("down left")
                   .L("wait 1")
                   .L("down right")
                   .L("wait 1")
                   .L("move " + Cell(3, 2))
                   .L("wait 1")
                   .L("up left")
                   .L("wait 1")
                   .L("up right")
                   .L("wait 1"),
               Undone::Before});
  c.push_back({"LineLeft", Steps(base).Tool(1), Steps().Drag("left", 1, 5, 16 * 9 + 8, 16 * 5 + 8),
               Undone::Before});
  c.push_back({"LineRightLayer1", Steps(base).Tool(1).Layer(),
               Steps().Drag("right", 2, 1, 16 * 2 + 8, 16 * 9 + 8), Undone::Before});
  c.push_back({"BoxRight", Steps(base).Tool(2), Steps().Drag("right", 1, 1, 16 * 6 + 8, 16 * 7 + 8),
               Undone::Before});
  c.push_back({"BoxLeftLayer1", Steps(base).Tool(2).Layer(),
               Steps().Drag("left", 0, 0, 16 * 3 + 8, 16 * 3 + 8), Undone::Before});
  c.push_back({"FilledBoxLeft", Steps(base).Tool(3),
               Steps().Drag("left", 5, 2, 16 * 12 + 8, 16 * 9 + 8), Undone::Before});
  c.push_back({"FilledBoxRightLayer1", Steps(base).Tool(3).Layer(),
               Steps().Drag("right", 5, 2, 16 * 1 + 8, 16 * 1 + 8), Undone::Before});
  c.push_back(
      {"AttributeSetRight", Steps(base).Tool(5), Steps().Paint("right", 7, 7), Undone::Before});
  c.push_back({"AttributeClearLeft", Steps(base).Tool(5).Paint("right", 7, 7),
               Steps().Paint("left", 7, 7), Undone::Before});
  // The filled box released over "X++" grows the map in the same press: one step.
  c.push_back({"DragEndingOnGrow", Steps(base).Tool(3), Steps().Drag("left", 30, 10, 190, 440),
               Undone::Before});
  c.push_back({"GrowRight", base, Steps().Click("right", 195, 440), Undone::Before});
  // Rows 30..39 painted on layer 0, then Y-- by 10 clears them with the size.
  c.push_back({"ShrinkClearsRows",
               Steps(base)
                   .Click("right", 245, 440)
                   .Click("right", 220, 415)
                   .Click("right", 220, 415)
                   .Paint("left", 4, 15)
                   .Paint("left", 39, 19),
               Steps().Click("right", 245, 465), Undone::Before});
  c.push_back({"ShrinkClearsColumnsLayer1",
               Steps(base)
                   .Layer()
                   .Click("right", 195, 440)
                   .Click("right", 255, 405)
                   .Paint("right", 39, 3)
                   .Paint("right", 38, 0),
               Steps().Click("left", 195, 465).Click("left", 195, 465), Undone::Own});
  // No steps: a scroll (undo takes back the paint before it), a tool change and a pick
  // (likewise); and a load, which starts a new history.
  c.push_back({"ScrollIsNoStep", base, Steps().Click("right", 220, 415), Undone::Own});
  c.push_back({"ToolAndPickAreNoSteps", base, Steps().Tool(4).Paint("left", 0, 0), Undone::Own});
  c.push_back({"LoadStartsANewHistory", base, Steps().Load("SAMPLE.MAP"), Undone::Unchanged});
  return c;
}

class Undo : public testing::TestWithParam<UndoCase> {};

// BEFORE, then the change and AFTER, then undo and UNDONE, then redo and REDONE.
TEST_P(Undo, UndoneAndRedoneByteForByte) {
  const UndoCase& u = GetParam();
  Session s(std::string("undo-") + u.name);
  s.StartWith();
  for (const std::string& l : u.before.lines) s.Line(l);
  SaveAs(s, "BEFORE.MAP");
  for (const std::string& l : u.change.lines) s.Line(l);
  SaveAs(s, "AFTER.MAP");
  s.Line("host undo").Line("wait 1");
  SaveAs(s, "UNDONE.MAP");
  s.Line("host redo").Line("wait 1");
  SaveAs(s, "REDONE.MAP");
  s.Exit();
  ASSERT_EQ(s.Run(kAdditions), 0) << s.err;
  const Bytes before = s.File("BEFORE.MAP"), after = s.File("AFTER.MAP");
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(s.File("REDONE.MAP"), after);
  if (u.undone == Undone::Before) {
    ASSERT_NE(after, before) << "the change changed nothing";
    EXPECT_EQ(s.File("UNDONE.MAP"), before);
  } else if (u.undone == Undone::Unchanged) {
    EXPECT_EQ(s.File("UNDONE.MAP"), after) << "undo must change nothing here";
  } else if (std::string(u.name) == "ShrinkClearsColumnsLayer1") {
    // Two presses, two steps: one undo brings back column 48 only, and its size.
    MapImage undone{s.File("UNDONE.MAP")};
    ASSERT_EQ(undone.bytes.size(), 1256 + 9u * 49 * 30);
    EXPECT_EQ(undone.Tile(48, 0, 1), 12);
    EXPECT_EQ(MapImage{s.File("BEFORE.MAP")}.Tile(49, 3, 1), 12);
  } else {
    // The step before: the map as it was before the first paint.
    EXPECT_EQ(after, before);
    EXPECT_EQ(s.File("UNDONE.MAP"), NewMap(40, 30).bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryTool, Undo, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<UndoCase>& i) {
                           return std::string(i.param.name);
                         });

TEST(UndoHistory, StepsBackAndForthAndANewStepDropsTheRedo) {
  Session s("undo-history");
  s.StartWith().Click("left", 94, 350);                             // tile 5
  s.Click("left", 8, 8).Click("left", 24, 8).Click("left", 40, 8);  // (0,0) (1,0) (2,0)
  s.Line("host undo")
      .Line("host undo")
      .Line("host undo")
      .Line("host undo")
      .Line("wait 1");                 // one too many
  s.Line("host redo").Line("wait 1");  // (0,0) again
  s.Click("left", 8, 40);              // (0,2): the redo of (1,0) is gone
  s.Line("host redo").Line("host redo").Line("wait 1");
  SaveAs(s, "OUT.MAP");
  s.Exit();
  ASSERT_EQ(s.Run(kAdditions), 0) << s.err;
  MapImage want = NewMap(40, 30);
  want.SetTile(0, 0, 0, 5);
  want.SetTile(0, 2, 0, 5);
  EXPECT_EQ(s.File("OUT.MAP"), want.bytes);
}

TEST(UndoHistory, TheViewFollowsAChangeOutOfSight) {
  Session s("undo-view");
  s.StartWith().Click("left", 94, 350);
  s.Click("right", 195, 440);          // 50 wide
  s.Click("left", 24, 24);             // (1,1)
  s.Click("right", 255, 405);          // view from column 10: (1,1) out of sight
  s.Line("host undo").Line("wait 1");  // the view goes back to column 1
  s.Click("left", 8, 40);              // so this lands on (1,2)
  s.Click("left", 255, 405);           // R by 1: column 2, (1,2) out of sight
  s.Click("left", 24, 40);             // (3,2), in view
  s.Line("host undo").Line("wait 1");  // (3,2) in view: the view stays
  s.Click("left", 8, 56);              // (2,3)
  SaveAs(s, "OUT.MAP");
  s.Exit();
  ASSERT_EQ(s.Run(kAdditions), 0) << s.err;
  MapImage want = NewMap(50, 30);
  want.SetTile(1, 2, 0, 5);
  want.SetTile(2, 3, 0, 5);
  EXPECT_EQ(s.File("OUT.MAP"), want.bytes);
}

TEST(UndoHistory, ClassicHasNone) {
  Session s("undo-classic");
  s.StartWith().Click("left", 94, 350).Click("left", 24, 24).Line("host undo").Line("wait 1");
  SaveAs(s, "OUT.MAP");
  s.Exit();
  ASSERT_EQ(s.Run("TARNEK_CLASSIC=1"), 0) << s.err;
  MapImage want = NewMap(40, 30);
  want.SetTile(1, 1, 0, 5);
  EXPECT_EQ(s.File("OUT.MAP"), want.bytes);
}

}  // namespace
