#pragma once

// The holder's whole run, as its main() makes it: the arguments are the program's own.
// beforeClaim, when given, runs after the holder has detached and before it connects and
// takes the clipboard; the installed holder gives none.
int RunClipboardHolder(int argc, char *argv[], void (*beforeClaim)());
