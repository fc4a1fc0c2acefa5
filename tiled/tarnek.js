// Tiled extension: the editor's map files (.map) and tile group files (.til), opened and
// saved through tarnek-tool and the TMX or TSX files that Tiled's own formats read and
// write. The tool is found as $TARNEK_TOOL, else as tarnek-tool on the PATH.
//
// The TSX and PNG files Tiled needs for an opened or saved file are kept beside it, in
// NAME-tiles/, so that the tilesets of an open map, and Tiled's own exports of it, never
// point into a temporary folder. Only a save uses one, removed before the save returns.

// Runs tarnek-tool; gives its exit status and the lines it wrote on stderr.
function runTool(args) {
  const process = new Process();
  // The shell always exits 0 and prints the tool's status, so Tiled's exec does not
  // throw and stderr is read whole.
  const script = '"${TARNEK_TOOL:-tarnek-tool}" "$@"; echo "$?"';
  try {
    process.exec("sh", ["-c", script, "tarnek-tool"].concat(args));
    const status = parseInt(process.readStdOut().trim().split("\n").pop(), 10);
    const lines = process.readStdErr().split("\n").filter((line) => line.trim() !== "");
    return { status: isNaN(status) ? 127 : status, lines: lines };
  } catch (error) {
    return { status: 127, lines: ["cannot run tarnek-tool: " + String(error.message || error)] };
  } finally {
    process.close();
  }
}

// The tool's line as a Tiled user reads it: the temporary file named as the user's own,
// and the command line's hints said in Tiled's terms.
const HINTS = [
  [/ \(give --tiles\)$/, ": put that tile group file in the map's folder"],
  [/: give --tilegroup-name$/, ": add a tileset of 16x16 tiles to the map"],
  [/ for --tiles-out$/, ": add a tileset of 16x16 tiles to the map"],
  [/ \(give --tiles, or --[a-z-]+\)$/, ": put that tile group file in the map's folder and name it there"],
  [/ \(give --[^)]*\)$/, ""],
];
function tidy(line, temporary, fileName) {
  let text = temporary ? line.split(temporary).join(fileName) : line;
  for (const [pattern, replacement] of HINTS) text = text.replace(pattern, replacement);
  return text;
}

// Warnings reach Tiled's Issues view and the console (stderr on the command line).
function report(result, temporary, fileName) {
  for (const line of result.lines) {
    const text = tidy(line, temporary, fileName);
    console.warn(text);
    tiled.warn(text, null);
  }
}

// Runs the tool; a refusal becomes an Error whose message is its tidied line.
function mustRun(args, temporary, fileName) {
  const result = runTool(args);
  if (result.status !== 0) {
    const lines = result.lines.length ? result.lines : ["tarnek-tool " + args[0] + " failed"];
    const message = lines.map((line) => tidy(line, temporary, fileName)).join("\n");
    console.error(message);
    throw new Error(message);
  }
  report(result, temporary, fileName);
}

function shell(program, args) {
  const process = new Process();
  try {
    return process.exec(program, args);
  } catch (error) {
    return -1;
  } finally {
    process.close();
  }
}

// NAME-tiles/ beside the file: where its TSX and PNG files live.
function tilesFolder(fileName) {
  return FileInfo.joinPaths(FileInfo.path(fileName), FileInfo.completeBaseName(fileName) + "-tiles");
}

// Writes the file's TSX and PNG files into NAME-tiles/; gives the folder. The map's own
// TMX that to-tmx writes there too is only for reading and is removed.
function writeTilesFolder(fileName, readTmx) {
  const folder = tilesFolder(fileName);
  mustRun(["to-tmx", fileName, folder], "", fileName);
  const tmx = FileInfo.joinPaths(folder, FileInfo.completeBaseName(fileName) + ".tmx");
  if (!readTmx) {
    shell("rm", ["-f", "--", tmx]);
    return null;
  }
  try {
    const map = tiled.mapFormat("tmx").read(tmx);
    if (!map) throw new Error(fileName + ": Tiled cannot read the converted map");
    return map;
  } finally {
    shell("rm", ["-f", "--", tmx]);
  }
}

// After a save, NAME-tiles/ brought up to date; a problem there is only a warning.
function refreshTilesFolder(fileName) {
  try {
    writeTilesFolder(fileName, false);
  } catch (error) {
    tiled.warn(String(error.message || error), null);
  }
}

function temporaryFolder() {
  const process = new Process();
  let folder = "";
  try {
    if (process.exec("mktemp", ["-d", "-t", "tarnek-tiled.XXXXXX"]) === 0)
      folder = process.readStdOut().trim();
  } catch (error) {
    folder = "";
  } finally {
    process.close();
  }
  if (folder === "") throw new Error("cannot make a temporary folder");
  return folder;
}

// The tile group file made for a map that has none: the map's DOS name, + .TIL.
function tileGroupFor(fileName) {
  const stem = FileInfo.completeBaseName(fileName).replace(/[^A-Za-z0-9_-]/g, "").slice(0, 8);
  return (stem === "" ? "TILES" : stem.toUpperCase()) + ".TIL";
}

function hasTileGroup(map) {
  return map.tilesets.some((tileset) => tileset.property("tarnek.kind") === "tiles");
}

// Writes the asset with Tiled's own format to a temporary file that the tool turns into
// our file; "" or the reason it failed.
function writeThrough(format, extension, asset, fileName, extra) {
  let folder = "";
  try {
    folder = temporaryFolder();
    const temporary = FileInfo.joinPaths(folder, FileInfo.completeBaseName(fileName) + extension);
    const error = format.write(asset, temporary);
    if (error) throw new Error(fileName + ": " + error);
    // The temporary file names the user's own tilesets and pictures where they lie.
    const args = ["from-tmx", temporary, fileName, "--allow-outside"].concat(extra);
    mustRun(args, temporary, fileName);
    refreshTilesFolder(fileName);
    return "";
  } catch (error) {
    return String(error.message || error);
  } finally {
    if (folder !== "") shell("rm", ["-rf", "--", folder]);
  }
}

tiled.registerMapFormat("tarnek", {
  name: "Tarnek map files (*.map)",
  extension: "map",
  read: (fileName) => writeTilesFolder(fileName, true),
  write: (map, fileName) => {
    // A map without a tile group of ours gets one made from its tilesets, beside it.
    const group = tileGroupFor(fileName);
    const extra = hasTileGroup(map) ? [] :
      ["--tiles-out", FileInfo.joinPaths(FileInfo.path(fileName), group), "--tilegroup-name", group];
    return writeThrough(tiled.mapFormat("tmx"), ".tmx", map, fileName, extra);
  },
});

tiled.registerTilesetFormat("tarnek-tiles", {
  name: "Tarnek tile group files (*.til)",
  extension: "til",
  read: (fileName) => {
    writeTilesFolder(fileName, false);
    const tsx = FileInfo.joinPaths(tilesFolder(fileName), FileInfo.completeBaseName(fileName) + ".tsx");
    const tileset = tiled.tilesetFormat("tsx").read(tsx);
    if (!tileset) throw new Error(fileName + ": Tiled cannot read the converted tile group");
    return tileset;
  },
  write: (tileset, fileName) => writeThrough(tiled.tilesetFormat("tsx"), ".tsx", tileset, fileName, []),
});
