// Tiled extension: the editor's map files (.map) and tile group files (.til), opened and
// saved through tarnek-tool and a temporary TMX or TSX file that Tiled's own formats read
// and write. The tool is found as $TARNEK_TOOL, else as tarnek-tool on the PATH.

// Runs tarnek-tool; a refusal becomes an error whose message is the tool's own line.
function runTool(args) {
  const process = new Process();
  try {
    const status = process.exec("sh", ["-c", 'exec "${TARNEK_TOOL:-tarnek-tool}" "$@"', "tarnek-tool"].concat(args));
    if (status !== 0) throw new Error("tarnek-tool " + args[0] + " failed with exit status " + status);
  } catch (error) {
    // Tiled's exec throws with a text that ends in the program's stderr.
    const text = String(error.message || error);
    const marker = "The standard error output was:";
    const at = text.indexOf(marker);
    const reason = at >= 0 ? text.slice(at + marker.length).trim() : text;
    // Tiled's command line says only that the export failed; the reason goes to stderr.
    console.error(reason);
    throw new Error(reason);
  } finally {
    process.close();
  }
}

// A new folder for the temporary files. Folders of files that were opened stay, since
// the tilesets Tiled keeps refer to them.
function temporaryFolder() {
  const process = new Process();
  const status = process.exec("mktemp", ["-d", "-t", "tarnek-tiled.XXXXXX"]);
  const folder = process.readStdOut().trim();
  process.close();
  if (status !== 0 || folder === "") throw new Error("cannot make a temporary folder");
  return folder;
}

function removeFolder(folder) {
  const process = new Process();
  process.exec("rm", ["-rf", "--", folder]);
  process.close();
}

function check(error) {
  if (error) throw new Error(error);
}

// Reads our file through the TMX or TSX the tool makes of it, with Tiled's own `format`.
// The folder stays once read: the tilesets Tiled keeps refer to it.
function readThrough(format, extension, fileName, what) {
  const folder = temporaryFolder();
  let asset = null;
  try {
    runTool(["to-tmx", fileName, folder]);
    asset = format.read(folder + "/" + FileInfo.completeBaseName(fileName) + extension);
    check(asset ? "" : "cannot read the converted " + what);
  } catch (error) {
    removeFolder(folder);
    throw error;
  }
  return asset;
}

// Writes `asset` with Tiled's own `format` to a temporary file, which the tool turns into
// our file. Returns "" or the reason it failed.
function writeThrough(format, extension, asset, fileName) {
  const folder = temporaryFolder();
  try {
    const temporary = folder + "/" + FileInfo.completeBaseName(fileName) + extension;
    check(format.write(asset, temporary));
    // The temporary file names the user's own tilesets and pictures where they lie.
    runTool(["from-tmx", temporary, fileName, "--allow-outside"]);
    return "";
  } catch (error) {
    return String(error.message || error);
  } finally {
    removeFolder(folder);
  }
}

tiled.registerMapFormat("tarnek", {
  name: "Tarnek map files (*.map)",
  extension: "map",
  read: (fileName) => readThrough(tiled.mapFormat("tmx"), ".tmx", fileName, "map"),
  write: (map, fileName) => writeThrough(tiled.mapFormat("tmx"), ".tmx", map, fileName),
});

tiled.registerTilesetFormat("tarnek-tiles", {
  name: "Tarnek tile group files (*.til)",
  extension: "til",
  read: (fileName) => readThrough(tiled.tilesetFormat("tsx"), ".tsx", fileName, "tile group"),
  write: (tileset, fileName) => writeThrough(tiled.tilesetFormat("tsx"), ".tsx", tileset, fileName),
});
