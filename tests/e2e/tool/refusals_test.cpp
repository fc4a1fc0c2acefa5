// What from-tmx and the other commands refuse: exit status 1, one line on stderr naming
// the file and the reason, nothing written. And the command line itself.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "tests/e2e/tool/tool_run.h"
#include "tests/tool_corpus.h"

namespace {

void Replace(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// Layer `name`'s data as CSV of the given gids (the rest 257, tile 0).
void CsvLayer(std::string& tmx, const std::string& name, std::vector<uint32_t> first) {
  const size_t layer = tmx.find("name=\"" + name + "\"");
  ASSERT_NE(layer, std::string::npos);
  const size_t begin = tmx.find("<data", layer), end = tmx.find("</data>", layer) + 7;
  std::string csv;
  for (size_t i = 0; i < 40 * 30; i++)
    csv += (i ? "," : "") + std::to_string(i < first.size() ? first[i] : 257);
  tmx.replace(begin, end - begin, "<data encoding=\"csv\">" + csv + "</data>");
}

struct Refusal {
  const char* what;
  std::function<void(std::string& tmx, ToolDir& d)> change;
  const char* args;    // after "from-tmx IN.tmx OUT.MAP"
  const char* reason;  // part of the line on stderr
};

class ToolRefusals : public ::testing::Test {
 protected:
  ToolDir d{"refusals"};
  void SetUp() override {
    const corpus::Case c = corpus::Cases()[6];  // 40 x 30, 150 tiles, events
    d.Write("EDIT.MAP", c.map.bytes);
    d.Write("T150.TIL", c.tiles.bytes);
    d.CopyData("STAND.PAL");
    ASSERT_EQ(d.Tool("to-tmx EDIT.MAP tmx").status, 0);
  }
  void ExpectRefused(const ProgramRun& run, const std::string& file, const char* reason,
                     const char* what) {
    EXPECT_EQ(run.status, 1) << what << ": " << run.err;
    EXPECT_EQ(Lines(run.err), 1) << what << ": " << run.err;
    EXPECT_EQ(run.err.rfind(file, 0), 0u) << what << ": " << run.err;
    EXPECT_NE(run.err.find(reason), std::string::npos) << what << ": " << run.err;
  }
};

TEST_F(ToolRefusals, ImportsAMapFileCannotHold) {
  const Refusal cases[] = {
      {"flipped tile",
       [](std::string& t, ToolDir&) {
         CsvLayer(t, "layer0", {257, 0x80000000u | 258});
       },
       "", "flipped or rotated"},
      {"rotated tile", [](std::string& t, ToolDir&) { CsvLayer(t, "layer1", {0x20000000u | 260}); },
       "", "flipped or rotated"},
      {"attribute tileset on layer0", [](std::string& t, ToolDir&) { CsvLayer(t, "layer0", {5}); },
       "", "attribute tileset"},
      {"two tilesets on a layer",
       [](std::string& t, ToolDir& d) {
         std::filesystem::copy_file(d.Path("tmx/T150.tsx"), d.Path("tmx/OTHER.tsx"));
         Replace(t, "<layer", "<tileset firstgid=\"2000\" source=\"OTHER.tsx\"/>\n <layer");
         CsvLayer(t, "layer0", {257, 2001});
       },
       "", "more than one tileset"},
      {"tile number above 65535",
       [](std::string& t, ToolDir&) { CsvLayer(t, "layer0", {257 + 65536}); }, "", "above 65535"},
      {"tiles of 32 pixels",
       [](std::string& t, ToolDir&) { Replace(t, "tilewidth=\"16\"", "tilewidth=\"32\""); }, "",
       "16x16"},
      {"infinite", [](std::string& t, ToolDir&) { Replace(t, "infinite=\"0\"", "infinite=\"1\""); },
       "", "infinite"},
      {"isometric", [](std::string& t, ToolDir&) { Replace(t, "\"orthogonal\"", "\"isometric\""); },
       "", "not orthogonal"},
      {"width 151", [](std::string& t, ToolDir&) { Replace(t, "width=\"40\"", "width=\"151\""); },
       "", "outside 1..150"},
      {"height 0", [](std::string& t, ToolDir&) { Replace(t, "height=\"30\"", "height=\"0\""); },
       "", "outside 1..150"},
      {"no width", [](std::string& t, ToolDir&) { Replace(t, "width=\"40\"", "wide=\"40\""); }, "",
       "map has no width"},
      {"two events in a cell",
       [](std::string& t, ToolDir&) {
         const size_t begin = t.find("<object "), end = t.find("</object>", begin) + 9;
         std::string copy = t.substr(begin, end - begin);
         Replace(copy, "id=\"1\"", "id=\"999\"");
         t.insert(end, "\n" + copy);
       },
       "", "two events"},
      {"event beyond 32 bits",
       [](std::string& t, ToolDir&) {
         Replace(t, "type=\"int\" value=\"", "type=\"int\" value=\"9");
       },
       "", "32-bit"},
      {"more than 1000 tiles",
       [](std::string&, ToolDir& d) {
         std::string tsx = d.Text("tmx/T150.tsx");
         Replace(tsx, "value=\"150\"", "value=\"1001\"");
         d.WriteText("tmx/T150.tsx", tsx);
       },
       " --tiles-out OUT.TIL", "more than the 1000"},
      {"not XML", [](std::string& t, ToolDir&) { t.resize(t.size() / 2); }, "", "not XML"},
  };
  const std::string original = d.Text("tmx/EDIT.tmx"), tsx = d.Text("tmx/T150.tsx");
  for (const Refusal& c : cases) {
    std::string tmx = original;
    c.change(tmx, d);
    d.WriteText("tmx/IN.tmx", tmx);
    const ProgramRun run = d.Tool(std::string("from-tmx tmx/IN.tmx OUT.MAP") + c.args);
    ExpectRefused(run, "tmx/", c.reason, c.what);
    EXPECT_FALSE(d.Exists("OUT.MAP")) << c.what;
    EXPECT_FALSE(d.Exists("OUT.TIL")) << c.what;
    d.WriteText("tmx/T150.tsx", tsx);
    std::filesystem::remove(d.Path("tmx/OTHER.tsx"));
  }
}

TEST_F(ToolRefusals, OtherCommandsRefuseTheirInput) {
  const Bytes map = ReadBytes(d.Path("EDIT.MAP"));
  d.Write("CUT.MAP", Bytes(map.begin(), map.begin() + 12000));
  d.WriteText("note.png", "not a picture");
  std::filesystem::copy_file(d.Path("T150.TIL"), d.Path("T150.BIN"));
  Bytes noname = map;
  std::memcpy(&noname[440], "GONE.TIL", 9);
  d.Write("NONAME.MAP", noname);
  struct Case {
    const char* args;
    const char* file;
    const char* reason;
    const char* written;
  } cases[] = {
      {"render CUT.MAP out.png", "CUT.MAP", "shorter than its cells", "out.png"},
      {"render EDIT.MAP out.png --view 1,1,40,30", "EDIT.MAP", "does not lie inside", "out.png"},
      {"info MISSING.MAP", "MISSING.MAP", "No such file", ""},
      {"check CUT.MAP", "CUT.MAP", "맵 파일이 아닙니다", ""},
      {"tiles-from-png note.png N.TIL", "note.png", "not a usable PNG", "N.TIL"},
      {"tiles-to-png EDIT.MAP out.png", "EDIT.MAP", "more than 1000 tiles", "out.png"},
      {"render T150.TIL out.png", "T150.TIL", "is a tile group, not a map", "out.png"},
      {"render T150.BIN out.png", "T150.BIN", "is a tile group, not a map", "out.png"},
      {"to-tmx EDIT.MAP T150.TIL", "T150.TIL", "is a file, not a folder", ""},
      {"to-tmx CUT.MAP outdir", "CUT.MAP", "shorter than its cells", "outdir"},
      {"to-tmx NONAME.MAP outdir", "NONAME.MAP", "not beside it", "outdir"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = d.Tool(c.args);
    ExpectRefused(run, c.file, c.reason, c.args);
    if (*c.written) {
      EXPECT_FALSE(d.Exists(c.written)) << c.args;
    }
  }
}

TEST_F(ToolRefusals, UsageAndHelp) {
  for (const char* command :
       {"info", "check", "render", "tiles-to-png", "tiles-from-png", "to-tmx", "from-tmx"}) {
    const ProgramRun help = d.Tool(std::string(command) + " --help");
    EXPECT_EQ(help.status, 0) << command;
    EXPECT_NE(help.out.find("Usage"), std::string::npos) << command;
    EXPECT_EQ(d.Tool(command).status, 2) << command << " without its arguments";
  }
  EXPECT_EQ(d.Tool("").status, 2);
  EXPECT_EQ(d.Tool("frobnicate").status, 2);
  EXPECT_EQ(d.Tool("render EDIT.MAP o.png --layer 2").status, 2);
  EXPECT_EQ(d.Tool("render EDIT.MAP o.png --view 1,2").status, 2);
}

TEST_F(ToolRefusals, InfoAndCheckTellWhatTheEditorSees) {
  ProgramRun run = d.Tool("info --json EDIT.MAP");
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* key :
       {"\"MaxX\": 40", "\"MaxY\": 30", "\"tile_group\": \"T150.TIL\"", "\"length\": 12056",
        "\"expected_length\": 12056", "\"tiles_used\"", "\"highest_tile\"", "\"attributes\"",
        "\"events\": ", "\"EneryFile\"", "\"bytes_after\": 0"})
    EXPECT_NE(run.out.find(key), std::string::npos) << key << "\n" << run.out;
  run = d.Tool("info --json T150.TIL");
  EXPECT_NE(run.out.find("\"MaxTile\": 150"), std::string::npos) << run.out;
  run = d.Tool("check EDIT.MAP");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("loads"), std::string::npos);
  EXPECT_NE(run.err.find("above 255"), std::string::npos) << run.err;
  // A tile group where a map is expected is shown as what it is.
  std::filesystem::copy_file(d.Path("T150.TIL"), d.Path("T150.BIN"));
  run = d.Tool("info --json T150.BIN");
  EXPECT_NE(run.out.find("\"kind\": \"tiles\""), std::string::npos) << run.out;
  // Without its tile group the editor's load refuses the map.
  std::filesystem::remove(d.Path("T150.TIL"));
  run = d.Tool("check EDIT.MAP");
  ExpectRefused(run, "EDIT.MAP", "타일 그룹 오류", "check without the tile group");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(d.Tool("check EDIT.MAP --tiles T150.BIN").status, 0);
  // Nor does it follow a tile group name out of the map's folder.
  Bytes up = ReadBytes(d.Path("EDIT.MAP"));
  std::memcpy(&up[440], "../T150.BIN", 12);
  std::filesystem::create_directories(d.Path("maps"));
  d.Write("maps/UP.MAP", up);
  run = d.Tool("check maps/UP.MAP");
  ExpectRefused(run, "maps/UP.MAP", "leaves the map's folder",
                "check of a name leaving the folder");
}

}  // namespace
