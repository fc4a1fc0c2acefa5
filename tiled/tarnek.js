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

tiled.registerMapFormat("tarnek", {
  name: "Tarnek map files (*.map)",
  extension: "map",
  read: function (fileName) {
    const folder = temporaryFolder();
    runTool(["to-tmx", fileName, folder]);
    const map = tiled.mapFormat("tmx").read(folder + "/" + FileInfo.completeBaseName(fileName) + ".tmx");
    check(map ? "" : "cannot read the converted map");
    return map;
  },
  write: function (map, fileName) {
    const folder = temporaryFolder();
    try {
      const tmx = folder + "/" + FileInfo.completeBaseName(fileName) + ".tmx";
      check(tiled.mapFormat("tmx").write(map, tmx));
      runTool(["from-tmx", tmx, fileName]);
    } catch (error) {
      removeFolder(folder);
      return String(error.message || error);
    }
    removeFolder(folder);
    return "";
  },
});

tiled.registerTilesetFormat("tarnek-tiles", {
  name: "Tarnek tile group files (*.til)",
  extension: "til",
  read: function (fileName) {
    const folder = temporaryFolder();
    runTool(["to-tmx", fileName, folder]);
    const tileset = tiled.tilesetFormat("tsx").read(folder + "/" + FileInfo.completeBaseName(fileName) + ".tsx");
    check(tileset ? "" : "cannot read the converted tile group");
    return tileset;
  },
  write: function (tileset, fileName) {
    const folder = temporaryFolder();
    try {
      const tsx = folder + "/" + FileInfo.completeBaseName(fileName) + ".tsx";
      check(tiled.tilesetFormat("tsx").write(tileset, tsx));
      runTool(["from-tmx", tsx, fileName]);
    } catch (error) {
      removeFolder(folder);
      return String(error.message || error);
    }
    removeFolder(folder);
    return "";
  },
});
