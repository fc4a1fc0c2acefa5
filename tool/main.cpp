// tarnek-tool: maps and tile groups on the command line, as pictures and as Tiled files.
// Exit status 0 done, 1 input refused (one line on stderr: the file and the reason),
// 2 usage.
#include <CLI/CLI.hpp>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/hostfs/printable.h"
#include "tool/colours.h"
#include "tool/import.h"
#include "tool/info.h"
#include "tool/refusal.h"
#include "tool/render.h"
#include "tool/sheet.h"
#include "tool/tmx.h"

namespace {

// The tile group of a map: --tiles, else the one it names beside it.
TileData MapTiles(const std::string& map_path, const MapData& map, const std::string& tiles_path,
                  std::string* found = nullptr) {
  // A path given with --tiles skips both this test and the lookup, so it may lie anywhere. The
  // test stands before the lookup to give the more exact reason.
  if (tiles_path.empty() && TileGroupOutside(map) && !OutsideNamesAllowed)
    Refuse(map_path, "its tile group name " + Printable(TileGroupName(map.header)) +
                         " is absolute or leaves its folder (give --tiles, or --allow-outside)");
  const std::string path = tiles_path.empty() ? TileGroupBeside(map_path, map) : tiles_path;
  if (path.empty())
    Refuse(map_path,
           "its tile group " + TileGroupName(map.header) + " is not beside it (give --tiles)");
  // Lets the caller know which file was chosen; ToTmx names the tileset after its stem.
  if (found) *found = path;
  return LoadTiles(path);
}

// A whole number of the option's text, in low..high; else a usage error naming it.
int NumberIn(const std::string& text, const char* option, long low, long high) {
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would refuse
  // a good number.
  errno = 0;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // Empty text needs its own test, because strtoll gives 0 for it with end at the terminating NUL.
  // For "12x" end stops at the x, so trailing characters are refused. The bounds callers pass lie
  // within int, which makes the cast below lossless.
  if (text.empty() || *end != 0 || errno == ERANGE || value < low || value > high)
    throw CLI::ValidationError(option, "\"" + text + "\" is not a number in " +
                                           std::to_string(low) + ".." + std::to_string(high));
  return int(value);
}

// Splits "A<sep>B<sep>..." into exactly n parts; else a usage error.
std::vector<std::string> Parts(const std::string& text, char sep, size_t n, const char* option,
                               const char* form) {
  // Starts with one part, so each separator adds exactly one more: "1,,3" gives three parts with
  // an empty middle. Empty parts are kept here and refused later by NumberIn.
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == sep) parts.emplace_back();
    else parts.back().push_back(c);
  }
  if (parts.size() != n) throw CLI::ValidationError(option, std::string("takes ") + form);
  return parts;
}

// An empty view returns the options untouched, leaving the default view of RenderOptions in place.
RenderOptions ViewOption(const std::string& view, RenderOptions options) {
  if (view.empty()) return options;
  const auto v = Parts(view, ',', 4, "--view", "X,Y,W,H");
  // Any int is taken here; one that does not put the view inside the map is refused.
  options.x = NumberIn(v[0], "--view", INT_MIN, INT_MAX);
  options.y = NumberIn(v[1], "--view", INT_MIN, INT_MAX);
  options.w = NumberIn(v[2], "--view", INT_MIN, INT_MAX);
  options.h = NumberIn(v[3], "--view", INT_MIN, INT_MAX);
  // Either size below 1 is turned into a width of -1: "0,0,5,0" ends with w = -1 and h = 0.
  if (options.w < 1 || options.h < 1) options.w = -1;  // refused as outside the map
  return options;
}

void Render(const std::string& in, const std::string& out, const std::string& tiles_path,
            const std::string& layer, bool grid, bool attr, const std::string& view) {
  const MapData map = LoadMap(in);
  std::string found;
  const TileData tiles = MapTiles(in, map, tiles_path, &found);
  RenderOptions options;
  // Anything but "both" and "1" falls to layer 0; the IsMember check in main lets only "0" through
  // besides those.
  options.layer = layer == "both" ? 2 : layer == "1" ? 1 : 0;
  options.grid = grid;
  options.attr = attr;
  // The view is parsed only after the map and its tiles have loaded, so a file that is refused is
  // reported before a malformed --view.
  options = ViewOption(view, options);
  Progress("drawing " + in);
  const Palette256 palette = PicturePalette(&tiles.header.PaletteData[0][0], StandPalette(in));
  // RenderMap finishes before WritePng is entered, so a view or map it refuses leaves an existing
  // output file as it was.
  WritePng(out, RenderMap(in, map, tiles, palette, options));
}

// The output folder of to-tmx, made when missing; true when it was made.
bool MakeFolder(const std::string& folder) {
  // With an error_code these calls report failure instead of throwing, so the refusals below can
  // name the folder.
  std::error_code error;
  // False tells ToTmx that the folder was there before, and so must not be removed if writing
  // fails.
  if (std::filesystem::is_directory(folder, error)) return false;
  if (std::filesystem::exists(folder, error))
    Refuse(folder, "is a file, not a folder to write into");
  // Missing parent folders are made too; the true returned below is about the folder itself.
  std::filesystem::create_directories(folder, error);
  if (error) Refuse(folder, "cannot be made: " + error.message());
  return true;
}

// Everything is read and checked before the folder is made; a folder made for a write
// that fails is removed again.
void ToTmx(const std::string& in, const std::string& folder, const std::string& tiles_path) {
  const bool group = HasExtension(in, ".til");
  MapData map;
  TileData tiles;
  // Stays empty for a tile group, where no other file is looked up; only the WriteTmx branch uses
  // it.
  std::string found;
  if (group) {
    tiles = LoadTiles(in);
  } else {
    map = LoadMap(in);
    tiles = MapTiles(in, map, tiles_path, &found);
  }
  const Palette256 stand = StandPalette(in);
  const bool made = MakeFolder(folder);
  try {
    if (group) WriteTileset(folder, StemOf(in), tiles, stand);
    else WriteTmx(folder, StemOf(in), map, tiles, StemOf(found), stand);
  } catch (...) {
    // The removal takes an error_code so that its own failure cannot replace the exception being
    // passed on. A folder that already existed is kept, along with whatever was written into it
    // before the failure.
    std::error_code ignored;
    if (made) std::filesystem::remove_all(folder, ignored);
    throw;
  }
}

void FromTmx(const std::string& in, const std::string& out, const std::string& tiles_out,
             const std::string& name) {
  const bool allow_outside = OutsideNamesAllowed;
  // A TSX holds only a tile group, so OUT receives that group, and --tiles-out and
  // --tilegroup-name have no effect.
  if (HasExtension(in, ".tsx")) {
    WriteFileBytes(out, TileBytes(ReadTsx(in, allow_outside)));
    return;
  }
  // A Tiled user's own map (or any JSON map) is imported; one to-tmx wrote comes back.
  if (!HasExtension(in, ".tmx") || !WrittenByUs(in)) {
    ImportTiledFile(in, out, tiles_out, name, allow_outside);
    return;
  }
  if (name.size() > 14) Refuse(in, "the tile group name \"" + name + "\" is longer than 14 bytes");
  std::string upper = name;  // stored as the editor's prompt would have it
  // toupper is defined only for unsigned char values and EOF, so a byte above 127 must be cast
  // before the call. "town.til" becomes "TOWN.TIL".
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  const TmxImport imported = ReadTmx(in, {upper, tiles_out, allow_outside});
  if (!tiles_out.empty() && !imported.has_tiles)
    Refuse(in, "has no tile group tileset for --tiles-out");
  // Both files are turned into bytes before either is written, so a refusal while building the
  // tile group cannot leave a map without it.
  const Bytes map = MapBytes(imported.map);
  const Bytes tiles = tiles_out.empty() ? Bytes() : TileBytes(imported.tiles);
  WriteFileBytes(out, map);
  if (!tiles_out.empty()) WriteFileBytes(tiles_out, tiles);
}

void TilesFromPng(const std::string& in, const std::string& out, SheetOptions options,
                  const std::string& tile_size) {
  // Checked before the PNG is read, so a usage error comes first. The separator is a small x:
  // "32X32" is one part and is refused.
  if (!tile_size.empty()) {
    const auto wh = Parts(tile_size, 'x', 2, "--tile-size", "WxH, multiples of 16");
    options.tile_width = NumberIn(wh[0], "--tile-size", 16, 65536);
    options.tile_height = NumberIn(wh[1], "--tile-size", 16, 65536);
    // The range alone would let 24 through. "32x48" passes, and each such sheet tile holds 2 x 3 =
    // 6 tiles of 16x16.
    if (options.tile_width % 16 || options.tile_height % 16)
      throw CLI::ValidationError("--tile-size", "takes WxH, multiples of 16");
  }
  const Picture sheet = ReadPng(in);
  WriteFileBytes(out, TileBytes(TilesFromSheet(in, sheet, options)));
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"tarnek-tool: map and tile group files as pictures and as Tiled maps"};
  app.require_subcommand(1);
  // Subcommands copy this setting from the app when they are added, so it must stay above the
  // add_subcommand calls.
  app.fallthrough();  // the options of every command may follow the command's name
  // Bound to the shared flag itself, not a local: the tile group lookups above and CheckMap read
  // it directly, so it must be set before any command runs.
  app.add_flag("--allow-outside", OutsideNamesAllowed,
               "follow names of tile groups, tilesets and pictures that are absolute or leave "
               "the folder of the file naming them");
  // The commands share these variables, which works because exactly one command is parsed in a
  // run. A default set here, like layer "0", holds when the option is not given.
  std::string in, out, tiles, layer = "0", view, tiles_out, name;
  bool json = false, grid = false, attr = false;
  std::string tile_size;
  // Options bind straight to the fields, so one that is not given keeps the default of
  // SheetOptions.
  SheetOptions sheet;

  // The app owns the subcommands; these pointers are kept to ask parsed() after parsing, which
  // picks the command to run.
  CLI::App* info =
      app.add_subcommand("info", "header fields, size and contents of a map or tile group (.TIL)");
  info->add_option("FILE", in, "map or tile group file")->required();
  info->add_flag("--json", json, "JSON for scripts");
  CLI::App* check =
      app.add_subcommand("check", "what the editor's load would refuse, and warnings");
  check->add_option("MAP", in, "map (or tile group) file")->required();
  check->add_option("--tiles", tiles,
                    "tile group to check the map with (default: the one it names, beside it)");
  CLI::App* render = app.add_subcommand("render", "the map as an indexed PNG, 16 pixels a cell");
  render->add_option("MAP", in)->required();
  render->add_option("OUT", out, "PNG to write")->required();
  render->add_option("--tiles", tiles, "tile group (default: the one the map names, beside it)");
  // A wrong value is caught while parsing and so ends as a usage error, before any file is opened.
  render->add_option("--layer", layer, "0, 1 or both")->check(CLI::IsMember({"0", "1", "both"}));
  render->add_flag("--grid", grid, "the editor's grid");
  render->add_flag("--attr", attr, "marks on cells whose attribute is 1");
  render->add_option("--view", view, "X,Y,W,H: W x H cells from cell X,Y");
  CLI::App* to_png =
      app.add_subcommand("tiles-to-png", "a tile group as an indexed PNG sheet, 10 tiles a row");
  to_png->add_option("TIL", in)->required();
  to_png->add_option("OUT", out, "PNG to write")->required();
  CLI::App* from_png =
      app.add_subcommand("tiles-from-png", "a tile group from a PNG sheet of 16x16 cells");
  from_png->add_option("PNG", in)->required();
  from_png->add_option("OUT", out, "tile group file to write")->required();
  from_png->add_option("--count", sheet.count, "sheet tiles to take (default: every whole one)")
      ->check(CLI::Range(1, 1000));
  from_png->add_option("--margin", sheet.margin, "pixels around the tiles")
      ->check(CLI::Range(0, 65535));
  from_png->add_option("--spacing", sheet.spacing, "pixels between the tiles")
      ->check(CLI::Range(0, 65535));
  // Kept as text here, since the two numbers are split and checked in TilesFromPng.
  from_png->add_option("--tile-size", tile_size,
                       "WxH: the sheet's tiles, multiples of 16, each cut into 16x16 tiles");
  CLI::App* to_tmx =
      app.add_subcommand("to-tmx", "a map (or tile group) as Tiled TMX (TSX) files in a folder");
  to_tmx->add_option("FILE", in, "map or tile group (.TIL)")->required();
  to_tmx->add_option("OUTDIR", out)->required();
  to_tmx->add_option("--tiles", tiles, "tile group (default: the one the map names, beside it)");
  CLI::App* from_tmx = app.add_subcommand(
      "from-tmx", "a map from a Tiled map (TMX or JSON), or a tile group from a TSX file");
  from_tmx->add_option("IN", in, "TMX, JSON (.tmj, .json) or TSX")->required();
  from_tmx->add_option("OUT", out, "map (or tile group) file to write")->required();
  from_tmx->add_option("--tiles-out", tiles_out,
                       "also write the map's tile group (an imported map: always, by default "
                       "STEM.TIL beside OUT)");
  from_tmx->add_option("--tilegroup-name", name, "tile group name for a map that names none");

  // A usage error is one line.
  app.failure_message(
      [](const CLI::App*, const CLI::Error& e) { return std::string(e.what()) + "\n"; });
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A request for help also arrives as a ParseError. exit prints the help or the error line and
    // returns 0 for help; the library's various other codes are all folded into 2.
    const int status = app.exit(e);
    return status == 0 ? 0 : 2;
  }
  try {
    if (info->parsed()) {
      const auto facts = FileInfo(in);
      if (json) std::printf("%s\n", facts.dump(2).c_str());
      else PrintInfo(facts);
    } else if (check->parsed()) {
      // The verdict goes to stdout and the warnings to stderr, so a script can read the verdict
      // alone. Warnings do not change the exit status.
      std::printf("%s\n", CheckFile(in, tiles).c_str());
    } else if (render->parsed()) {
      Render(in, out, tiles, layer, grid, attr, view);
    } else if (to_png->parsed()) {
      const TileData group = LoadTiles(in);
      WritePng(out, SheetOfTiles(
                        group, PicturePalette(&group.header.PaletteData[0][0], StandPalette(in))));
    } else if (from_png->parsed()) {
      TilesFromPng(in, out, sheet, tile_size);
    } else if (to_tmx->parsed()) {
      ToTmx(in, out, tiles);
    } else if (from_tmx->parsed()) {
      FromTmx(in, out, tiles_out, name);
    }
  } catch (const Refused& refused) {
    // The refused file need not be the input: it can be the tile group the map names, for example.
    std::fprintf(stderr, "%s: %s\n", Printable(refused.file).c_str(), refused.reason.c_str());
    return 1;
  } catch (const CLI::ValidationError& e) {
    // NumberIn and Parts throw this after parsing has ended, so the handler above does not see it.
    // It must stand before the std::exception handler, which would also match and return 1 instead
    // of 2.
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    // Other exceptions carry no file name, so the command's input is named instead.
    std::fprintf(stderr, "%s: %s\n", Printable(in).c_str(), e.what());
    return 1;
  }
  return 0;
}
