// tarnek-play end to end: scripted walks on maps made for the test. After every step the
// screen is what `tarnek-tool render` shows of the cells in view with the walker over it;
// walls and edges stop the walker; an event cell shows `EVENT n` as it is entered.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "play/play.h"
#include "tests/e2e/play/play_run.h"

namespace {

enum class Key { Arrow, Keypad };
struct Op {
  int dx, dy;
  int hold_frames;  // 0: a tap
  Key key = Key::Arrow;
};

uint8_t ScanOf(int dx, int dy) { return dx < 0 ? 0x4B : dx > 0 ? 0x4D : dy < 0 ? 0x48 : 0x50; }

std::string Byte(uint8_t b) {
  char text[16];
  std::snprintf(text, sizeof text, "scan %02X\n", b);
  return text;
}

std::string ScriptOf(const std::vector<Op>& ops) {
  std::string s = "wait 250\nshot 0.raw\n";
  for (size_t i = 0; i < ops.size(); i++) {
    const Op& op = ops[i];
    const std::string prefix = op.key == Key::Arrow ? Byte(0xE0) : "";
    const uint8_t code = ScanOf(op.dx, op.dy);
    s += prefix + Byte(code) + "wait " + std::to_string(op.hold_frames ? op.hold_frames : 1) + "\n";
    s += prefix + Byte(code | 0x80) + (op.hold_frames ? "wait 12\n" : "wait 10\n");
    s += "shot " + std::to_string(i + 1) + ".raw\n";
  }
  return s + Byte(0x01) + "wait 1\n" + Byte(0x81) + "wait 200\n";
}

// What each shot must show: the walker's cell, and the status line's text ("" blank, null
// not known: only the rows above it are compared).
struct Expect {
  int x, y;
  const char* status_known;
  std::string status;
};

// The rules, kept apart from the player's code: a tap is one step unless a wall or the
// edge is in the way; a long hold walks until one is. An event shows for two seconds.
std::vector<Expect> Model(const TestMap& map, int x, int y, const std::vector<Op>& ops) {
  std::vector<Expect> out{{x, y, "", ""}};
  int since_event = 1 << 20;  // frames since an event cell was entered
  bool known = true;
  auto enterable = [&](int i, int j) {
    return i >= 0 && j >= 0 && i < map.width && j < map.height && !map.Wall(i, j);
  };
  for (const Op& op : ops) {
    std::string status;
    int steps = 0;
    while (enterable(x + op.dx, y + op.dy) && (op.hold_frames || steps == 0)) {
      x += op.dx;
      y += op.dy;
      steps++;
      if (const uint32_t e = map.At(x, y).ExecuteEvent) {
        status = "EVENT " + std::to_string(int32_t(e));
        known = op.hold_frames == 0;
        since_event = 0;
      }
    }
    if (op.hold_frames) {
      EXPECT_GT(op.hold_frames * 70 / 60 / 8, steps) << "hold too short";
    }
    const int frames = op.hold_frames ? op.hold_frames + 12 : 11;
    if (since_event > 0) since_event += frames;
    const bool blank = known && since_event >= 130;
    const bool shown = known && since_event == 0;
    if (blank) out.push_back({x, y, "", ""});
    else if (shown) out.push_back({x, y, "", status});
    else out.push_back({x, y, nullptr, ""});
    if (since_event == 0) since_event = frames;
  }
  return out;
}

Bytes StandardDac() {
  const Bytes stand = ReadBytes(std::string(TARNEK_DATA_DIR) + "/STAND.PAL");
  Bytes dac(768);
  for (int i = 0; i < 256; i++) {
    uint8_t rgb[3] = {stand[3 * i], stand[3 * i + 1], stand[3 * i + 2]};
    if (i < 132) TestColour(i, rgb);
    for (int c = 0; c < 3; c++) dac[3 * i + c] = rgb[c] / 4;
  }
  return dac;
}

// Runs the walk and checks every shot against the model.
void CheckWalk(const PlayDir& d, const std::string& name, const TestMap& map,
               const std::string& args, int x, int y, const std::vector<Op>& ops,
               const uint8_t* walker) {
  d.Write(name, MapFileOf(map, "T.TIL"));
  const ProgramRun run = d.Play(name + args, ScriptOf(ops));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<Expect> expected = Model(map, x, y, ops);
  for (size_t i = 0; i < expected.size(); i++) {
    const Expect& e = expected[i];
    SCOPED_TRACE("shot " + std::to_string(i) + ", walker on " + std::to_string(e.x) + "," +
                 std::to_string(e.y));
    const Screen shot = d.Shot(std::to_string(i) + ".raw");
    ASSERT_EQ(shot.indices.size(), size_t(kScreen));
    if (i == 0) {
      EXPECT_EQ(shot.dac, StandardDac()) << "the fade-in ends on the palette";
    }
    const Bytes want = ExpectedScreen(d, name, map, e.x, e.y, walker);
    EXPECT_EQ(FirstDifferentRow(shot.indices, want, 0, kStatusTop), -1);
    if (!e.status_known) continue;
    if (e.status.empty()) {
      EXPECT_EQ(FirstDifferentRow(shot.indices, want, kStatusTop, kH), -1) << "status shown";
    } else {
      const Bytes rows(shot.indices.begin() + kStatusTop * kW, shot.indices.end());
      EXPECT_EQ(FirstDifferentRow(rows, ExpectedStatus(e.status), 0, 16), -1) << e.status;
    }
  }
}

Bytes DiamondWalker() {
  Bytes image(256, 255);
  for (int j = 0; j < 16; j++)
    for (int i = 0; i < 16; i++)
      if (std::abs(i - 7) + std::abs(j - 7) <= 6) image[j * 16 + i] = (i + j) % 2 ? 200 : 201;
  return image;
}

TEST(PlayWalk, LargeMapWallsEdgesEventsAndHeldKeys) {
  PlayDir d("large");
  TestMap map = MakeTestMap(60, 45);
  map.At(0, 0).Galsu = 1;  // the start is the first cell that is not a wall: (1, 0)
  map.At(2, 3).Galsu = 1;
  for (int y = 0; y <= 20; y++) map.At(25, y).Galsu = 1;
  map.At(1, 2).ExecuteEvent = uint32_t(-7);
  map.At(2, 2).ExecuteEvent = 42;
  map.At(2, 1).ExecuteEvent = 0x80000000u;
  map.At(30, 30).TileNum[0] = 1200;  // past the tile buffers: the checker
  map.At(31, 30).TileNum[1] = 9;     // a tile the group lacks: nothing over layer 0
  map.At(30, 30).Galsu = 2;          // an attribute other than 1 is no wall
  const Bytes walker = DiamondWalker();
  d.Write("PLAYER.CUR", walker);
  const std::vector<Op> ops = {
      {-1, 0, 0},
      {0, -1, 0},
      {0, 1, 0, Key::Keypad},
      {0, 1, 0},
      {1, 0, 0, Key::Keypad},
      {0, -1, 0},
      {0, 1, 0},
      {0, 1, 0},
      {1, 0, 600},
      {0, 1, 600},
      {1, 0, 500},
      {1, 0, 0},
      {0, -1, 600},
      {0, 1, 0},
      {-1, 0, 400},
  };
  CheckWalk(d, "BIG.MAP", map, "", 1, 0, ops, walker.data());
}

TEST(PlayWalk, SmallMapIsCentredAndItsEdgesHold) {
  PlayDir d("small");
  TestMap map = MakeTestMap(10, 6);
  map.At(4, 3).ExecuteEvent = 5;
  const std::vector<Op> ops = {{1, 0, 200},  {1, 0, 0},    {0, 1, 200}, {0, 1, 0},
                               {-1, 0, 200}, {0, -1, 200}, {0, -1, 0},  {-1, 0, 0}};
  CheckWalk(d, "SMALL.MAP", map, " --at 4,3", 4, 3, ops, PLAY_WALKER);
}

// Night remaps every colour through one table toward dark blue; N again gives the day.
TEST(PlayWalk, NightRemapsTheScreenAndDayComesBack) {
  PlayDir d("night");
  d.Write("N.MAP", MapFileOf(MakeTestMap(50, 40), "T.TIL"));
  const ProgramRun run = d.Play("N.MAP",
                                "wait 250\nshot day.raw\nscan 31\nscan B1\nwait 3\n"
                                "shot night.raw\nscan 31\nscan B1\nwait 3\nshot again.raw\n"
                                "scan 01\nwait 200\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const Screen day = d.Shot("day.raw"), night = d.Shot("night.raw"), again = d.Shot("again.raw");
  ASSERT_EQ(day.indices.size(), size_t(kScreen));
  ASSERT_EQ(night.indices.size(), size_t(kScreen));
  EXPECT_EQ(again.indices, day.indices);
  EXPECT_EQ(night.dac, day.dac) << "night changes the pixels, not the palette";
  int table[256];
  std::fill(std::begin(table), std::end(table), -1);
  long day_light = 0, night_light = 0, night_blue_excess = 0;
  for (int p = 0; p < kScreen; p++) {
    const uint8_t a = day.indices[p], b = night.indices[p];
    if (table[a] < 0) table[a] = b;
    ASSERT_EQ(table[a], b) << "colour " << int(a) << " goes to two colours at night";
    const uint8_t* da = &day.dac[3 * a];
    const uint8_t* nb = &night.dac[3 * b];
    day_light += da[0] + da[1] + da[2];
    night_light += nb[0] + nb[1] + nb[2];
    night_blue_excess += nb[2] - (nb[0] + nb[1]) / 2;
  }
  EXPECT_LT(night_light * 10, day_light * 8) << "night is darker";
  EXPECT_GT(night_blue_excess, 0) << "night is blue";
}

struct Refusal {
  const char* args;
  int status;
  const char* message;  // the start of what stderr says
};

TEST(PlayWalk, RefusalsNameTheProblem) {
  PlayDir d("refusals");
  TestMap walls = MakeTestMap(3, 2);
  for (_MAP& c : walls.cells) c.Galsu = 1;
  d.Write("WALLS.MAP", MapFileOf(walls, "T.TIL"));
  d.Write("OPEN.MAP", MapFileOf(MakeTestMap(3, 2), "T.TIL"));
  d.Write("LOST.MAP", MapFileOf(MakeTestMap(3, 2), "NONE.TIL"));
  const Refusal cases[] = {
      {"NOPE.MAP", 1, "tarnek-play: cannot use NOPE.MAP: no such map file"},
      {"T.TIL", 1, "tarnek-play: cannot use T.TIL: not a map file"},
      {"LOST.MAP", 1, "tarnek-play: cannot use LOST.MAP: its tile group is missing or unusable"},
      {"WALLS.MAP", 1, "tarnek-play: cannot use WALLS.MAP: every cell is a wall"},
      {"OPEN.MAP --at 3,0", 1, "tarnek-play: cell 3,0 of OPEN.MAP is a wall or outside the map"},
      {"OPEN.MAP --at 1", 2, "tarnek-play: --at wants X,Y"},
      {"OPEN.MAP -C nowhere", 2, "tarnek-play: cannot work in nowhere"},
      {"", 2, "tarnek-play: no map given"},
      {"A.MAP B.MAP", 2, "tarnek-play: more than one map: B.MAP"},
  };
  for (const Refusal& c : cases) {
    const ProgramRun run = d.Play(c.args, "scan 01\nwait 200\n");
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.err;
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << c.args << "\n" << run.err;
  }
  const ProgramRun help = RunProgram(d.dir, "", std::string("'") + TARNEK_PLAY + "' --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: tarnek-play MAP", 0), 0u);
}

// -C and a map in another folder work there, with the tiles and PLAYER.CUR found beside it.
TEST(PlayWalk, WorkingFolderOfTheMap) {
  PlayDir d("folder");
  std::filesystem::create_directories(d.Path("maps"));
  d.Write("maps/T.TIL", TestTileGroup());
  const TestMap map = MakeTestMap(40, 30);
  d.Write("maps/ROOM.MAP", MapFileOf(map, "T.TIL"));
  const ProgramRun run = d.Play("-C maps ROOM.MAP", "wait 250\nshot ../a.raw\nscan 01\nwait 200\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const Screen shot = d.Shot("a.raw");
  std::filesystem::copy_file(d.Path("maps/ROOM.MAP"), d.Path("ROOM.MAP"));
  EXPECT_EQ(
      FirstDifferentRow(shot.indices, ExpectedScreen(d, "ROOM.MAP", map, 0, 0, PLAY_WALKER), 0, kH),
      -1);
}

}  // namespace
