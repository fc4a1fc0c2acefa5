// Where the programs find the data files they need but a folder of maps need not hold
// (STAND.PAL, the fonts): a first folder (the working folder, or a map's), then data/
// beside the running binary, then share/tarnek beside an installed one, then the folder
// the build installs to.
#pragma once
#include <initializer_list>
#include <string>

// The first of those folders that holds any of `names` (each found as names are, with
// its case twins), so that a set found together is used together. `first` null stands
// for the working folder. Returned with a trailing '/', or "" for the working folder;
// the working folder too when none holds any.
std::string DataFolder(const char* first, std::initializer_list<const char*> names);
