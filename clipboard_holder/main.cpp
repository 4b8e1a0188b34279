/*
 * Runs the holder with no beforeClaim hook; its result becomes the exit status.
 */
#include "clipboard_holder/clipboard_holder.h"

int main(int argc, char *argv[]) { return RunClipboardHolder(argc, argv, nullptr); }
