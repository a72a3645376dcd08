#pragma once

namespace tempolog {

// The switch a desktop launcher passes: start in $XDG_DATA_HOME/Tempolog
// (~/.local/share/Tempolog by default) instead of the current directory, which
// a launcher sets to the home folder. A first start uses the directory it
// starts in as its data directory, so the launcher's first start keeps its
// database and reports there; a start from a terminal keeps the directory the
// user chose.
inline constexpr char kDataHomeSwitch[] = "--data-home";

// Takes the switch out of argv, creates the directory when missing and makes
// it current. False, with one line on stderr, when it cannot.
bool enterDataHomeIfAsked(int &argc, char *argv[]);

} // namespace tempolog
