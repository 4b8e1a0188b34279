#pragma once

// Lets SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C in the terminal, a closed terminal) end
// the event loop the way the Exit command does, so that what runs after the loop still
// runs. A signal ignored when the program started (nohup, a background job) stays ignored,
// and a second one of the same kind ends the program at once. Call after the application
// object exists.
void endLoopOnTerminationSignals();
